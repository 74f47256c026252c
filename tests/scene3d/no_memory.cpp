// An allocation that fails while a scene loads gives the loader's NoMemory, never
// std::terminate. This program replaces the global operator new so that
// the n-th allocation of a load can be made to fail, and fails each allocation of a
// small scene's load in turn; after each, the scene is sound and loads again.
#include <cstdlib>
#include <new>

#include "tests/scene3d/scene_fixtures.h"

namespace {
// Allocations left before one fails; negative: none fails.
long allocationsLeft = -1;
}  // namespace

void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Every operator new above takes its memory from malloc, so free gives it back (the
// compiler cannot see that pairing and would warn).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

Scene3ds everyKind() {
    Scene3ds scene;
    scene.materials.push_back(plainMaterial("RED", {1, 0, 0}));
    scene.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, "RED"));
    scene.meshes.push_back(squareMesh("Other", {3, 0, 0}, 1, "RED"));
    addFrontCamera(scene);
    Node3ds node = objectNode("Square");
    node.position.keys = {{0, {0, 0, 0}, {}}, {10, {1, 0, 0}, {}}, {20, {0, 1, 0}, {}}};
    node.rotation.keys = {{0, 0, {0, 0, 1}, {}}, {10, 7, {0, 0, 1}, {}}};
    node.hide.keys = {{3}, {6}};
    scene.nodes.push_back(node);
    Node3ds other = objectNode("Other", 0);
    other.pivot = Float3{1, 0, 0};
    scene.nodes.push_back(other);
    return scene;
}

TEST(NoMemory, EachFailedAllocationOfALoadGivesNoMemory) {
    const std::vector<std::uint8_t> bytes = write3ds(everyKind());
    MeshScene reference;
    ASSERT_EQ(reference.loadFromMemory(bytes.data(), bytes.size()), SceneError::Ok);
    int noMemory = 0;
    for (long failing = 0;; ++failing) {
        MeshScene scene;
        scene.setOptions(3);
        allocationsLeft = failing;
        const SceneError result = scene.loadFromMemory(bytes.data(), bytes.size());
        const bool failed = allocationsLeft == -1;
        allocationsLeft = -1;
        if (!failed) {
            EXPECT_EQ(result, SceneError::Ok);
            break;
        }
        ASSERT_EQ(result, SceneError::NoMemory) << failing;
        ++noMemory;
        // A failed editor pass leaves no objects; a later failure leaves no nodes.
        EXPECT_TRUE(scene.objects.first == nullptr || scene.nodes.first == nullptr) << failing;
        scene.frame = 5;
        scene.update();
        EXPECT_EQ(scene.loadFromMemory(bytes.data(), bytes.size()), SceneError::Ok) << failing;
        EXPECT_EQ(nodeCount(scene), nodeCount(reference)) << failing;
    }
    EXPECT_GT(noMemory, 20);
}

TEST(NoMemory, ReadingTheFileFailsWithNoMemoryToo) {
    const std::vector<std::uint8_t> bytes = write3ds(everyKind());
    const std::string path = freshFolder() + "/scene.3ds";
    ASSERT_TRUE(writeFileBytes(path, bytes));
    MeshScene scene;
    allocationsLeft = 0;
    const SceneError result = scene.load(path);
    allocationsLeft = -1;
    EXPECT_EQ(result, SceneError::NoMemory);
}

}  // namespace
