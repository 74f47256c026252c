// Contact sheets of the generated DATA, for people to look at: every picture as the show
// loads it, labelled with its key (textures.png), and frames of each .3ds scene seen
// through its cameras with the show's projection and its scenes' GL settings
// (scenes.png), in <build>/datagen-sheets/. The frames are checked too: each camera
// sees its scene, and the star keeps to the side of the street the poem leaves free.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "assets/texture_archive.h"
#include "scene3d/mesh_scene.h"
#include "tests/tools/datagen_fixture.h"
#include "tools/datagen/contact_sheet.h"

namespace {

using ScenePointer = std::unique_ptr<MeshScene, void (*)(MeshScene*)>;

ScenePointer loadScene(const std::string& file) {
    ScenePointer scene(MeshScene::create(), [](MeshScene* s) { s->destroy(); });
    scene->setOptions(3);
    EXPECT_EQ(scene->load("DATA\\" + file), SceneError::Ok) << file;
    scene->frame = 0;
    return scene;
}

Picture frameBuffer() {
    Pixels pixels = readBackBuffer();
    return {pixels.width, pixels.height, pixels.rgb};
}

// What a frame shows: the share of pixels that differ from the background, and where
// their middle lies (0..1 across and down).
struct Coverage {
    double share = 0;
    double centreX = 0;
    double centreY = 0;
};

Coverage coverage(const Picture& picture, int background, int tolerance) {
    Coverage c;
    double count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
            if (std::abs((p[0] + p[1] + p[2]) / 3 - background) <= tolerance) continue;
            ++count;
            c.centreX += x;
            c.centreY += y;
        }
    }
    if (count > 0) {
        c.centreX /= count * picture.width;
        c.centreY /= count * picture.height;
    }
    c.share = count / (double(picture.width) * picture.height);
    return c;
}

void prepareFrame(float grey) {
    glClearColor(grey, grey, grey, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glColor4f(1, 1, 1, 1);
}

void enableSceneLights(const MeshScene& scene, float attenuation) {
    for (int i = 0; scene.light(i); ++i) scene.light(i)->attenuation = attenuation;
    for (int i = 0; i < 8; ++i) scene.enableLight(i);
}

// The stairs scene: both files lit, the gimbal drawn over the staircase.
Picture stairsFrame(MeshScene& stairs, MeshScene& object, float frame) {
    prepareFrame(0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    stairs.frame = frame;
    stairs.update();
    stairs.render(0, 0, 0);
    glClear(GL_DEPTH_BUFFER_BIT);
    object.frame = frame;
    if (frame <= 100) {
        object.update();
        object.render(0, 0, 0);
    }
    return frameBuffer();
}

// The street scene draws the star unlit by lights of its own, without depth testing.
Picture starFrame(MeshScene& star, float frame) {
    prepareFrame(0);
    glEnable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    star.frame = frame;
    star.update();
    star.render(0, 0, 1);
    return frameBuffer();
}

// The fog scene: unlit, in grey exponential-squared fog.
Picture fogFrame(MeshScene& fog, int camera, float frame) {
    prepareFrame(0.5f);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0};
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, grey);
    glFogf(GL_FOG_DENSITY, 0.01f);
    glEnable(GL_FOG);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glColor4f(0.75f, 0.75f, 0.75f, 1);
    fog.frame = frame;
    fog.update();
    fog.render(camera, 1.0f, 0);
    glDisable(GL_FOG);
    return frameBuffer();
}

std::string sheetFolder() {
    const std::string folder = std::string(VANTLE_BINARY_DIR) + "/datagen-sheets";
    std::filesystem::create_directories(folder);
    return folder;
}

class GeneratedSheets : public testing::Test {
protected:
    void SetUp() override {
        const GeneratedData& data = generatedData("sheets");
        ASSERT_TRUE(data.written);
        ASSERT_TRUE(data.windowOpen) << "no GL window (run under Xvfb)";
        ASSERT_TRUE(data.scriptAccepted);
    }
};

TEST_F(GeneratedSheets, TextureSheetShowsEveryPictureUnderItsKey) {
    std::vector<SheetItem> items;
    for (const NamedTexture& entry : generatedData("sheets").loaded) {
        Picture picture{entry.width, entry.height, {}};
        for (std::size_t i = 0; i < entry.pixels.size(); i += 4)
            picture.rgb.insert(picture.rgb.end(), {entry.pixels[i], entry.pixels[i + 1], entry.pixels[i + 2]});
        items.push_back({entry.key + "  " + std::to_string(entry.width) + "x" + std::to_string(entry.height), picture});
    }
    Picture mask;
    ASSERT_EQ(loadArchiveImage("tex.zip", "woman4_a.jpg", mask.rgb, mask.width, mask.height), 1);
    items.push_back({"woman4_a.jpg (mask of WOMAN)", mask});
    EXPECT_TRUE(writeContactSheet(sheetFolder() + "/textures.png", items, 6, 256));
}

TEST_F(GeneratedSheets, EveryCameraSeesItsSceneAndTheSceneSheetIsWritten) {
    std::vector<SheetItem> items;
    auto add = [&](const std::string& label, const Picture& frame) { items.push_back({label, frame}); };

    ScenePointer stairs = loadScene("treppe.3ds");
    ScenePointer object = loadScene("objekt.3ds");
    enableSceneLights(*stairs, 0.9f);
    for (float frame : {0.0f, 30.0f, 60.0f, 90.0f, 108.0f}) {
        const Picture picture = stairsFrame(*stairs, *object, frame);
        EXPECT_GT(coverage(picture, 0, 6).share, 0.5) << "treppe.3ds at " << frame;
        add("treppe + objekt, camera 0, key " + std::to_string(int(frame)), picture);
    }
    // The gimbal alone, while the camera circles it: above the notes band at the foot of
    // the picture.
    {
        prepareFrame(0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        object->frame = 70;
        object->update();
        object->render(0, 0, 0);
        const Picture picture = frameBuffer();
        const Coverage seen = coverage(picture, 0, 6);
        EXPECT_GT(seen.share, 0.02);
        EXPECT_LT(seen.centreY, 0.6);
        add("objekt alone, camera 0, key 70", picture);
    }

    ScenePointer star = loadScene("stern.3ds");
    for (int i = 0; i < 8; ++i) star->enableLight(i);
    for (float frame : {20.0f, 50.0f, 90.0f, 128.0f}) {
        const Picture picture = starFrame(*star, frame);
        const Coverage seen = coverage(picture, 0, 6);
        EXPECT_GT(seen.share, 0.02) << "stern.3ds at " << frame;
        // The poem's lines reach x 0.55 from the left; the star keeps to the right of them.
        EXPECT_GT(seen.centreX, 0.65) << "stern.3ds at " << frame;
        add("stern, camera 0, key " + std::to_string(int(frame)), picture);
    }

    ScenePointer fog = loadScene("g.3ds");
    for (int camera = 0; camera < 3; ++camera) {
        for (float frame : {0.0f, 18.0f, 36.0f}) {
            const Picture picture = fogFrame(*fog, camera, frame);
            EXPECT_GT(coverage(picture, 127, 10).share, 0.15) << "g.3ds camera " << camera << " at " << frame;
            add("g, camera " + std::to_string(camera) + ", key " + std::to_string(int(frame)), picture);
        }
    }
    EXPECT_TRUE(writeContactSheet(sheetFolder() + "/scenes.png", items, 4, 400));
}

}  // namespace
