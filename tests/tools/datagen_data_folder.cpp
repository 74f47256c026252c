// The generated DATA folder read back through the show's own readers: the script is
// accepted, every key the scenes use is loaded in a shape its use needs, the scenes
// load with the cameras, lights and maps their scenes need, and every run writes the
// same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/platform.h"
#include "scene3d/mesh_scene.h"
#include "tests/tools/datagen_fixture.h"
#include "tools/datagen/scenes/stairwell.h"
#include "tools/datagen/show_music.h"
#include "tools/datagen/texture_list.h"

namespace {

class GeneratedFolder : public testing::Test {
protected:
    static void SetUpTestSuite() { generatedData("folder"); }

    void SetUp() override {
        const GeneratedData& data = generatedData("folder");
        ASSERT_TRUE(data.written);
        ASSERT_TRUE(data.windowOpen) << "no GL window (run under Xvfb)";
    }

    static const NamedTexture* loaded(const std::string& key) {
        for (const NamedTexture& entry : generatedData("folder").loaded)
            if (entry.key == key) return &entry;
        return nullptr;
    }

    static std::unique_ptr<MeshScene, void (*)(MeshScene*)> loadScene(const std::string& file, SceneError& result) {
        std::unique_ptr<MeshScene, void (*)(MeshScene*)> scene(MeshScene::create(), [](MeshScene* s) { s->destroy(); });
        scene->setOptions(3);
        result = scene->load("DATA\\" + file);
        return scene;
    }

    static int count(const MeshScene& scene, ObjectKind kind) {
        int n = 0;
        for (ObjectEntry* e = scene.firstOfKind(kindMask(kind)); e; e = scene.nextOfKind(kindMask(kind), e)) ++n;
        return n;
    }

    static Camera* camera(const MeshScene& scene, int index) {
        ObjectEntry* e = scene.firstOfKind(kindMask(ObjectKind::Camera));
        for (int i = 0; e && i < index; ++i) e = scene.nextOfKind(kindMask(ObjectKind::Camera), e);
        return e ? e->camera() : nullptr;
    }
};

// Every key a scene binds or prepares, and how it is used.
const struct KeyUse {
    const char* key;
    bool prepared;  // re-uploaded without mipmaps by the scene preparation
} kShowKeys[] = {
    {"KARTE", false},   {"NOISE", true},    {"SYMBOLS", false}, {"SCROLL1", true},  {"FLARE", true},
    {"ZEL", true},      {"GRAPE", false},   {"BEER", false},    {"FAHRRAD", false}, {"FAHRRAD1", false},
    {"FEUER", true},    {"NOTEN", true},    {"PRAHA", false},   {"KANTEN", true},   {"BAUM", true},
    {"ENVI.JPG", false}, {"TALVA", true},   {"CREDITS", true},  {"STRASSE", false}, {"POEM", true},
    {"WOMAN", true},    {"ENDTEXT", true},  {"GREETS", true},
};

TEST_F(GeneratedFolder, ScriptIsAcceptedAndItsMusicFileIsFound) {
    const GeneratedData& data = generatedData("folder");
    ASSERT_TRUE(data.scriptAccepted);
    std::string expected = std::string("DATA\\") + kShowMusicFile;
    std::transform(expected.begin(), expected.end(), expected.begin(), ::toupper);
    EXPECT_EQ(data.musicName, expected);
    // The player opens the name relative to the working directory, as the script gives it.
    EXPECT_TRUE(std::filesystem::exists(platform::resolvePath(data.musicName))) << data.musicName;
}

TEST_F(GeneratedFolder, EveryShowKeyIsLoadedOnceWithPowerOfTwoSidesWhereUploadedPlain) {
    for (const KeyUse& use : kShowKeys) {
        const NamedTexture* entry = loaded(use.key);
        ASSERT_NE(entry, nullptr) << use.key;
        EXPECT_GT(entry->width, 0) << use.key;
        if (use.prepared) {
            EXPECT_TRUE(isPowerOfTwo(entry->width) && isPowerOfTwo(entry->height)) << use.key;
        }
    }
    // Every script line without mipmaps is uploaded plain, so it needs power-of-two sides too.
    for (const TextureEntry& entry : textureList()) {
        if (!entry.key || entry.mipmap) continue;
        const NamedTexture* texture = loaded(entry.key);
        ASSERT_NE(texture, nullptr) << entry.key;
        EXPECT_TRUE(isPowerOfTwo(texture->width) && isPowerOfTwo(texture->height)) << entry.key;
    }
    const auto& bank = generatedData("folder").loaded;
    for (std::size_t i = 0; i < bank.size(); ++i)
        for (std::size_t j = i + 1; j < bank.size(); ++j) EXPECT_NE(bank[i].key, bank[j].key);
}

TEST_F(GeneratedFolder, EditedPicturesHaveTheSizesTheirEditsCover) {
    // The preparation blackens 32768 pixels of KANTEN and inverts 65536 of POEM.
    const struct {
        const char* key;
        int width, height;
    } sizes[] = {{"KANTEN", 256, 128}, {"POEM", 256, 256}};
    for (const auto& size : sizes) {
        const NamedTexture* entry = loaded(size.key);
        ASSERT_NE(entry, nullptr) << size.key;
        EXPECT_EQ(entry->width, size.width) << size.key;
        EXPECT_EQ(entry->height, size.height) << size.key;
    }
}

TEST_F(GeneratedFolder, PortraitTakesItsSilhouetteFromTheMask) {
    prepareSceneTextures();
    const NamedTexture* woman = textureBank().find("WOMAN");
    ASSERT_NE(woman, nullptr);
    auto alphaAt = [&](int x, int y) { return woman->pixels[(std::size_t(y) * woman->width + x) * 4 + 3]; };
    EXPECT_LT(alphaAt(4, 4), 8);  // outside the figure: clear
    EXPECT_GT(alphaAt(woman->width / 2, woman->height / 2), 240);  // the face: solid
}

// Sprites, glows and the tree are drawn as quads with their black as see-through; a
// bright edge would show the quad's square outline.
TEST_F(GeneratedFolder, LightOnBlackPicturesFadeToBlackAtTheirEdges) {
    for (const char* key :
         {"FLARE", "FEUER", "GRAPE", "BEER", "FAHRRAD", "FAHRRAD1", "ZEL", "TALVA", "ENDTEXT", "BAUM"}) {
        const NamedTexture* entry = loaded(key);
        ASSERT_NE(entry, nullptr) << key;
        int brightest = 0;
        for (int y = 0; y < entry->height; ++y) {
            for (int x = 0; x < entry->width; ++x) {
                if (x > 1 && y > 1 && x < entry->width - 2 && y < entry->height - 2) continue;
                const unsigned char* p = &entry->pixels[(std::size_t(y) * entry->width + x) * 4];
                brightest = std::max(brightest, (p[0] + p[1] + p[2]) / 3);
            }
        }
        EXPECT_LT(brightest, 24) << key;
    }
}

// Pictures that scroll or repeat must join at their edges: the step from the last
// column back to the first is no larger than the steps inside the picture.
TEST_F(GeneratedFolder, RepeatingPicturesJoinWithoutASeam) {
    for (const char* key : {"SCROLL1", "NOTEN", "ENVI.JPG"}) {
        const NamedTexture* entry = loaded(key);
        ASSERT_NE(entry, nullptr) << key;
        auto columnStep = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < entry->height; ++y)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(entry->pixels[(std::size_t(y) * entry->width + a) * 4 + c] -
                                    entry->pixels[(std::size_t(y) * entry->width + b) * 4 + c]);
            return sum / entry->height;
        };
        double inside = 0;
        for (int x = 0; x + 1 < entry->width; ++x) inside += columnStep(x, x + 1);
        inside /= entry->width - 1;
        EXPECT_LT(columnStep(entry->width - 1, 0), 2.5 * inside + 1) << key;
    }
}

TEST_F(GeneratedFolder, ScenesLoadWithTheCamerasLightsAndMapsTheirScenesUse) {
    const struct {
        const char* file;
        int cameras;
        int minLights;
    } files[] = {{"treppe.3ds", 1, 1}, {"objekt.3ds", 1, 0}, {"stern.3ds", 1, 1}, {"g.3ds", 3, 0}};
    for (const auto& file : files) {
        SceneError result = SceneError::Ok;
        auto scene = loadScene(file.file, result);
        ASSERT_EQ(result, SceneError::Ok) << file.file;
        EXPECT_GE(count(*scene, ObjectKind::Camera), file.cameras) << file.file;
        EXPECT_GE(count(*scene, ObjectKind::Light), file.minLights) << file.file;
        EXPECT_NE(scene->nodes.first, nullptr) << file.file;
        for (ObjectEntry* e = scene->firstOfKind(kindMask(ObjectKind::Material)); e;
             e = scene->nextOfKind(kindMask(ObjectKind::Material), e)) {
            for (const MapInfo* map : {&e->material()->textureMap, &e->material()->reflectionMap}) {
                if (map->name.empty()) continue;
                EXPECT_NE(loaded(map->name), nullptr) << file.file << ": " << map->name;
            }
        }
        // Every drawn mesh has a material on its first face (the renderer uses it).
        for (ObjectEntry* e = scene->firstOfKind(kindMask(ObjectKind::Mesh)); e;
             e = scene->nextOfKind(kindMask(ObjectKind::Mesh), e)) {
            const Mesh* mesh = e->mesh();
            if (mesh->flags & MeshDummy) continue;
            ASSERT_GT(mesh->faceCount, 0) << file.file << ": " << mesh->name;
            EXPECT_NE(mesh->faces[0].material, nullptr) << file.file << ": " << mesh->name;
        }
    }
}

TEST_F(GeneratedFolder, StarSceneHasAReflectiveTexturedStern01AndLightsForEveryStairLight) {
    SceneError result = SceneError::Ok;
    auto star = loadScene("stern.3ds", result);
    ASSERT_EQ(result, SceneError::Ok);
    ObjectEntry* found = star->findObject("Stern01");
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->mesh(), nullptr);
    const Mesh* mesh = found->mesh();
    ASSERT_GT(mesh->faceCount, 0);
    ASSERT_NE(mesh->faces[0].material, nullptr);
    EXPECT_FALSE(mesh->faces[0].material->textureMap.name.empty());
    EXPECT_FALSE(mesh->faces[0].material->reflectionMap.name.empty());
    // The street scene enables no lights of its own: it relies on the stairs' lights,
    // whose parameters only this scene's own lights rewrite.
    auto stairs = loadScene("treppe.3ds", result);
    ASSERT_EQ(result, SceneError::Ok);
    EXPECT_GE(count(*star, ObjectKind::Light), count(*stairs, ObjectKind::Light));
    // The outline uses the matrix the renderer leaves: Stern01 must be the last object
    // node, and a root, so that matrix is its own.
    const KeyNode* lastObject = nullptr;
    for (const KeyNode* node = star->nodes.first; node; node = node->next)
        if (node->kind == NodeKind::ObjectNode) lastObject = node;
    ASSERT_NE(lastObject, nullptr);
    EXPECT_EQ(lastObject->record, static_cast<SceneObject*>(found->record.get()));
    EXPECT_EQ(lastObject->parent, nullptr);
}

// A face whose plane passes through a light is lit or left dark by rounding alone (the
// specular term needs n.L > 0), so renderers disagree there: no face of the stairwell may
// stand edge-on to its skylight, which hangs over the well's axis where every tread's end
// face has its plane.
TEST_F(GeneratedFolder, NoStairwellFaceLiesInAPlaneThroughTheSkylight) {
    SceneError result = SceneError::Ok;
    auto stairs = loadScene("treppe.3ds", result);
    ASSERT_EQ(result, SceneError::Ok);
    stairs->frame = 0;
    stairs->update();
    const Light* skylight = nullptr;
    for (ObjectEntry* e = stairs->firstOfKind(kindMask(ObjectKind::Light)); e;
         e = stairs->nextOfKind(kindMask(ObjectKind::Light), e))
        if (e->light()->name == "Oberlicht") skylight = e->light();
    ASSERT_NE(skylight, nullptr);
    const Vec3 light = skylight->position;
    for (const char* name : {"Stufen", "Boden", "Wand", "Handlauf", "Gelaender"}) {
        ObjectEntry* entry = stairs->findObject(name);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_NE(entry->mesh(), nullptr) << name;
        const Mesh& mesh = *entry->mesh();
        int edgeOn = 0;
        for (const Face& face : mesh.faces) {
            const Vec3 a = mesh.vertices[face.a].position, b = mesh.vertices[face.b].position,
                       c = mesh.vertices[face.c].position;
            const Vec3 n = cross(subtract(b, a), subtract(c, a));
            if (n.x == 0 && n.y == 0 && n.z == 0) continue;
            // Distance of the light from the face's plane, in metres; a millimetre is far more
            // than positions some 30 m from the origin round by.
            const Vec3 d = subtract(light, a);
            if (std::fabs(n.x * d.x + n.y * d.y + n.z * d.z) / length(n) < 0.001f) ++edgeOn;
        }
        EXPECT_EQ(edgeOn, 0) << name << ": faces within 1 mm of a plane through the skylight";
    }
}

// The cameras keep moving for as long as their scenes show them.
TEST_F(GeneratedFolder, CamerasTravelForTheTimeTheirScenesShowThem) {
    const struct {
        const char* file;
        int camera;
        float lastFrame;  // keyframe time reached when the scene leaves the file
    } shots[] = {{"treppe.3ds", 0, 108}, {"stern.3ds", 0, 128}, {"g.3ds", 0, 32}, {"g.3ds", 1, 32}, {"g.3ds", 2, 36}};
    for (const auto& shot : shots) {
        SceneError result = SceneError::Ok;
        auto scene = loadScene(shot.file, result);
        ASSERT_EQ(result, SceneError::Ok) << shot.file;
        Camera* camera = GeneratedFolder::camera(*scene, shot.camera);
        ASSERT_NE(camera, nullptr) << shot.file;
        auto eyeAt = [&](float frame) {
            scene->frame = frame;
            scene->update();
            return camera->position;
        };
        const Vec3 late = eyeAt(shot.lastFrame - 4);
        const Vec3 last = eyeAt(shot.lastFrame);
        const float moved = std::fabs(last.x - late.x) + std::fabs(last.y - late.y) + std::fabs(last.z - late.z);
        EXPECT_GT(moved, 0.01f) << shot.file << " camera " << shot.camera;
    }
}

// The stairs camera turns on the music's bars: the stairs section begins with the scene
// (keyframe 0) and ends with it, where the city section starts at 50 s (keyframe 108).
TEST(StairsJourneyTiming, BarsOfTheStairsSectionFallOnTheScenesKeyframes) {
    EXPECT_NEAR(stairwell::frameOfStairsBar(0), 0, 1);
    EXPECT_NEAR(stairwell::frameOfStairsBar(14), 108, 1);
    int previous = -1;
    for (int bar = 0; bar <= 14; bar += 2) {
        const int frame = stairwell::frameOfStairsBar(bar);
        EXPECT_GT(frame, previous) << bar;
        previous = frame;
    }
    // The camera has a key on every phrase boundary, where its moves change.
    const std::vector<stairwell::CameraKey> keys = stairwell::journey();
    for (int bar = 2; bar <= 12; bar += 2) {
        const int frame = stairwell::frameOfStairsBar(bar);
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const auto& key) { return key.frame == frame; }))
            << "bar " << bar << " at keyframe " << frame;
    }
}

TEST_F(GeneratedFolder, ObjectSceneHasATransparentMaterialAndIsAnimatedWithinItsHundredFrames) {
    SceneError result = SceneError::Ok;
    auto scene = loadScene("objekt.3ds", result);
    ASSERT_EQ(result, SceneError::Ok);
    EXPECT_NE(scene->options & optionTransparent, 0);
    EXPECT_LE(scene->frameEnd, 100.0f);
}

TEST(GeneratedFolderBytes, TwoRunsWriteTheSameBytes) {
    const std::string base = std::string(VANTLE_BINARY_DIR) + "/datagen-tests/twice-" + std::to_string(getpid());
    std::filesystem::remove_all(base);
    ASSERT_TRUE(writeDataFolder(base + "/a"));
    ASSERT_TRUE(writeDataFolder(base + "/b"));
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(base + "/a")) {
        const std::string name = item.path().filename().string();
        std::ifstream a(item.path(), std::ios::binary);
        std::ifstream b(base + "/b/" + name, std::ios::binary);
        const std::string bytesA((std::istreambuf_iterator<char>(a)), {});
        const std::string bytesB((std::istreambuf_iterator<char>(b)), {});
        EXPECT_FALSE(bytesA.empty()) << name;
        EXPECT_EQ(bytesA, bytesB) << name;
        ++files;
    }
    EXPECT_GE(files, 8);  // script, archive, PCX pictures, four scenes
    std::filesystem::remove_all(base);
}

}  // namespace
