// A load holds at most about 16 times its file's size: a file made only of the smallest
// chunks that each make a whole record is refused with NoMemory once its records pass
// the load's budget, while the same kind of file at a modest size, and real content at
// the largest size, load; a refused load leaves no nodes, and the scene loads again.
#include "scene3d/load_budget.h"

#include "tests/scene3d/scene_fixtures.h"

namespace {

CraftedFile craftedNamed(const std::string& name, std::size_t size) {
    for (std::size_t i = 0; i < craftedAmplifierCount(); ++i) {
        CraftedFile crafted = craftedAmplifier(i, size);
        if (crafted.name == name) return crafted;
    }
    ADD_FAILURE() << "no crafted file " << name;
    return {};
}

constexpr std::size_t kSmall = 64 * 1024;
constexpr std::size_t kLarge = 3 * 1024 * 1024;

TEST(LoadBudget, FilesOfTheSmallestRecordsLoadUpToTheirBudget) {
    struct Case {
        const char* file;
        SceneError small, large;
    };
    const Case cases[] = {
        {"bare_materials", SceneError::Ok, SceneError::NoMemory},
        {"bare_meshes", SceneError::Ok, SceneError::NoMemory},
        {"unnamed_meshes", SceneError::Ok, SceneError::NoMemory},
        {"named_meshes", SceneError::Ok, SceneError::NoMemory},
        {"dummy_nodes", SceneError::Ok, SceneError::NoMemory},
        // Real content and the bounded amplifiers take less than their budget.
        {"face_content", SceneError::Ok, SceneError::Ok},
        {"hide_keys", SceneError::Ok, SceneError::Ok},
    };
    const std::vector<std::uint8_t> ordinary = write3ds(Scene3ds{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const auto& [size, expected] : {std::pair{kSmall, c.small}, std::pair{kLarge, c.large}}) {
            SCOPED_TRACE(size);
            const CraftedFile crafted = craftedNamed(c.file, size);
            MeshScene scene;
            scene.setOptions(3);
            EXPECT_EQ(scene.loadFromMemory(crafted.bytes.data(), crafted.bytes.size()), expected);
            if (expected != SceneError::Ok) {
                EXPECT_EQ(scene.nodes.first, nullptr);  // nothing half-made is drawn
            }
        }
    }
}

TEST(LoadBudget, ARefusedLoadLeavesASceneThatLoadsAgain) {
    Scene3ds description;
    description.materials.push_back(plainMaterial("RED", {1, 0, 0}));
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, "RED"));
    addFrontCamera(description);
    description.nodes.push_back(objectNode("Square"));
    const CraftedFile crafted = craftedNamed("bare_materials", kLarge);
    MeshScene scene;
    scene.setOptions(3);
    ASSERT_EQ(scene.loadFromMemory(crafted.bytes.data(), crafted.bytes.size()), SceneError::NoMemory);
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    ASSERT_NE(scene.findObject("Square"), nullptr);
    EXPECT_EQ(scene.findObject("Square")->mesh()->faceCount, 2);
}

TEST(LoadBudget, ChargesWhatItHoldsAndRefusesPastIt) {
    LoadBudget budget(1000);
    const std::size_t all = LoadBudget::kBase + LoadBudget::kPerFileByte * 1000;
    budget.spend(all - LoadBudget::kPerAllocation, 1);  // all of it, with the allocator's share
    budget.spendName("short");                          // kept in the string itself: nothing spent
    EXPECT_THROW(budget.spend(1, 0), std::bad_alloc);
    EXPECT_THROW(budget.spendName(std::string(40, 'n')), std::bad_alloc);
}

}  // namespace
