// The fog scene: the camera cuts in order (also both in one long frame), the fade windows
// and flashLevel dropping to 0 outside them, the line phases; and frames read back while
// the show runs: the fog GL is given, the grey clear, a black fade, a cut to a camera the
// scene does not have, and three different views through the generated scene's cameras.
#include "scenes/fog_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/scene3d/scene_fixtures.h"
#include "tests/scenes/data_variant.h"
#include "tests/scenes/scene_show.h"

namespace {

float stepOf(int deltaMs) { return static_cast<float>(deltaMs) * 0.08f; }

TEST(FogSceneUpdate, CutsComeInOrderAndRestartTheKeyframeTime) {
    struct Case {
        std::vector<int> deltas;
        int cameraIndex;
        float meshFrame;
    };
    const Case cases[] = {
        {{2000}, 0, 0.2f * stepOf(2000)},                 // not after 2000 yet
        {{2001}, 1, 0.2f * stepOf(2001)},                 // cut, then advanced in the same frame
        {{1999, 2}, 1, 0.2f * stepOf(2)},
        {{1000, 1001, 1000}, 1, 0.2f * (stepOf(1001) + stepOf(1000))},
        {{1000, 1001, 1000, 999}, 1, 0.2f * (stepOf(1001) + stepOf(1000) + stepOf(999))},
        {{1000, 1001, 1000, 1000}, 2, 0.2f * stepOf(1000)},
        {{4001}, 2, 0.2f * stepOf(4001)},                 // one long frame makes both cuts
        {{1999, 3000}, 2, 0.2f * stepOf(3000)},
        {{4001, 5000}, 2, 0.2f * (stepOf(4001) + stepOf(5000))},  // no further cut
    };
    for (const Case& c : cases) {
        FogScene::State scene;
        for (int delta : c.deltas) FogScene::advance(scene, delta, stepOf(delta));
        SCOPED_TRACE(scene.sceneMs);
        EXPECT_EQ(scene.cameraIndex, c.cameraIndex);
        EXPECT_NEAR(scene.meshFrame, c.meshFrame, 1e-3f);
    }
}

TEST(FogSceneUpdate, TheFadeGrowsInItsWindowsAndDropsToZeroOutside) {
    struct Case {
        int sceneMs;
        bool inFade;
    };
    const Case windows[] = {{0, false},    {1300, false}, {1301, true},  {1999, true},  {2000, false},
                            {3300, false}, {3301, true},  {3999, true},  {4000, false}, {6000, false},
                            {6001, true},  {6999, true},  {7000, false}, {9000, false}};
    for (const Case& c : windows) EXPECT_EQ(FogScene::inFade(c.sceneMs), c.inFade) << c.sceneMs;

    // 50 ms frames are 4 steps: 0.16 a frame, at 1 from the seventh frame in a window.
    struct Level {
        int sceneMs;
        float flashLevel;
    };
    const Level levels[] = {{1300, 0}, {1350, 0.16f}, {1450, 0.48f}, {1600, 0.96f}, {1650, 1}, {1950, 1},
                            {2000, 0}, {3350, 0.16f}, {3950, 1},     {4000, 0},     {6050, 0.16f},
                            {6950, 1}, {7000, 0}};
    FogScene::State scene;
    for (const Level& level : levels) {
        while (scene.sceneMs < level.sceneMs) FogScene::advance(scene, 50, stepOf(50));
        SCOPED_TRACE(scene.sceneMs);
        EXPECT_NEAR(scene.flashLevel, level.flashLevel, 1e-5f);
        if (level.flashLevel == 0.0f || level.flashLevel == 1.0f) {
            EXPECT_EQ(scene.flashLevel, level.flashLevel);
        }
    }
}

TEST(FogSceneUpdate, LinesSwayAtTheirOwnRates) {
    FogScene::State scene;
    for (int frame = 0; frame < 100; ++frame) FogScene::advance(scene, 25, stepOf(25));
    for (int i = 0; i < FogScene::kLineCount; ++i) {
        SCOPED_TRACE(i);
        // 200 steps of 0.01 × (i + 1) / 2.2 each.
        const float phase = FogScene::kStartPhases[i] + 2.0f * (i + 1) / 2.2f;
        EXPECT_NEAR(scene.linePhase[i], phase, 1e-4f);
        EXPECT_NEAR(FogScene::verticalLineX(scene, i), std::sin(phase * 0.75f) * 0.055f + 0.1f, 1e-5f);
    }
    EXPECT_NEAR(FogScene::horizontalLineY(scene, 0), std::sin(scene.linePhase[7]) * 0.02f + 0.075f, 1e-6f);
}

// A fog scene with one camera ten units in front of a big untextured square.
std::vector<std::uint8_t> oneCameraFogScene() {
    Scene3ds scene;
    scene.materials.push_back(plainMaterial("Grau", {0.3f, 0.3f, 0.3f}));
    scene.meshes.push_back(squareMesh("Wand", {0, 0, 0}, 6, "Grau"));
    scene.nodes.push_back(objectNode("Wand"));
    addFrontCamera(scene);
    return write3ds(scene);
}

TEST(FogSceneShow, GreyClearFadesAndACutToAMissingCameraKeepTheLinesAndTheShow) {
    DataVariant data;
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(data.replace("g.3ds", oneCameraFogScene()));
    OfflineShow show;
    ASSERT_TRUE(show.start(160, 120, 1, data.path()));
    runUpToSwitch(show, 135700);

    // Scene time 500: the square, unlit in the scene's grey 0.75 and barely fogged at
    // ten units, fills the centre; the grey clear shows around it.
    show.runTo(136200, 20);
    Pixels frame = show.pixels();
    EXPECT_NEAR(frame.at(80, 60).r, 190, 3);
    EXPECT_EQ(frame.at(80, 60).r, frame.at(80, 60).b);
    EXPECT_NEAR(frame.at(150, 100).g, 128, 2) << "the grey clear";
    EXPECT_EQ(frame.at(80, 2), (Rgb{0, 0, 0})) << "the letterbox";
    int darkestNearLines = 255;
    for (int x = 0; x < overlayColumn(frame, 0.16f); ++x) darkestNearLines = std::min(darkestNearLines, brightest(frame.at(x, 100)));
    EXPECT_LE(darkestNearLines, 5) << "a swaying vertical line";
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_TRUE);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_EXP2);
    GLfloat density = 0;
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_EQ(density, 0.01f);
    EXPECT_EQ(FogScene::state().fog.end, 600.0f);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE) << "the letterbox switches it off again";

    // Scene time 1950: the fade before the first cut is black.
    show.runTo(137650, 20);
    frame = show.pixels();
    EXPECT_EQ(frame.at(80, 60), (Rgb{0, 0, 0}));
    EXPECT_EQ(frame.at(150, 100), (Rgb{0, 0, 0}));

    // Scene time 2500: camera 1 does not exist; the clear and the lines remain.
    show.runTo(138200, 20);
    frame = show.pixels();
    EXPECT_EQ(FogScene::state().cameraIndex, 1);
    EXPECT_NEAR(frame.at(80, 60).r, 128, 2);
    EXPECT_NEAR(frame.at(150, 100).r, 128, 2);

    show.runTo(143000, 5);
    EXPECT_EQ(timeline().state, 7) << "the show runs on";
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_TRUE) << "the fog stays on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

double meanDifference(const Pixels& a, const Pixels& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

TEST(FogSceneShow, TheThreeCamerasOfTheGeneratedSceneShowThreeDifferentViews) {
    OfflineShow show;
    ASSERT_TRUE(show.start(160, 120)) << "no GL window or no DATA in the build folder";
    runUpToSwitch(show, 135700);
    std::vector<Pixels> views;
    for (int ms : {136900, 138900, 140900}) {
        show.runTo(ms, 20);
        views.push_back(show.pixels());
    }
    EXPECT_EQ(FogScene::state().cameraIndex, 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(meanDifference(views[static_cast<std::size_t>(i)], views[static_cast<std::size_t>((i + 1) % 3)]), 8.0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
