// The stairs scene: its arithmetic over frame sequences (flash and fade levels with their
// clamps, the notes offset, the object dropped after keyframe 100), and its frames read
// back while the show runs: the white flash, the lights it leaves on, and the notes band
// still running when its scene files are missing or unreadable.
#include "scenes/stairs_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scene3d/mesh_scene.h"
#include "tests/scenes/data_variant.h"
#include "tests/scenes/scene_show.h"

namespace {

using StairsScene::Fade;

// `frames` frames of `deltaMs` each from the scene's first frame.
StairsScene::State afterFrames(int frames, int deltaMs) {
    StairsScene::State scene;
    for (int i = 0; i < frames; ++i) StairsScene::advance(scene, deltaMs, static_cast<float>(deltaMs) * 0.08f);
    return scene;
}

TEST(StairsSceneUpdate, FlashFadesOutThenTheBlackFadeRisesAndHolds) {
    struct Case {
        int frames, deltaMs;
        float fadeLevel;
        Fade fade;
    };
    // 20 ms frames are 1.6 steps: the flash passes 0 in its 144th frame (230 steps) and is
    // 0 from the next frame on; the black fade starts after 23000 ms, passes 1 in its 113th
    // frame (180 steps) and is held at exactly 1 from the next.
    const Case cases[] = {
        {1, 20, 1.0f - 0.004347826f * 1.6f, Fade::White},
        {100, 20, 1.0f - 0.004347826f * 160.0f, Fade::White},
        {144, 20, 1.0f - 0.004347826f * 230.4f, Fade::None},  // just below 0: not drawn
        {145, 20, 0.0f, Fade::None},
        {1150, 20, 0.0f, Fade::None},                         // 23000 ms: not yet
        {1151, 20, 0.0055555557f * 1.6f, Fade::Black},
        {1151 + 111, 20, 0.0055555557f * 1.6f * 112.0f, Fade::Black},  // just below 1
        {1151 + 112, 20, 0.0055555557f * 1.6f * 113.0f, Fade::Black},  // just above 1
        {1151 + 113, 20, 1.0f, Fade::Black},
        {1151 + 500, 20, 1.0f, Fade::Black},
        // One long frame straight past 23000 ms: the level is still 1 and held there.
        {1, 30000, 1.0f, Fade::Black},
        // A long first frame still in the flash window overshoots below 0.
        {1, 4000, 1.0f - 0.004347826f * 320.0f, Fade::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.deltaMs << " ms");
        const StairsScene::State scene = afterFrames(c.frames, c.deltaMs);
        EXPECT_EQ(scene.sceneMs, c.frames * c.deltaMs);
        EXPECT_NEAR(scene.fadeLevel, c.fadeLevel, 2e-4f);
        if (c.fadeLevel == 0.0f || c.fadeLevel == 1.0f) {
            EXPECT_EQ(scene.fadeLevel, c.fadeLevel);
        }
        EXPECT_EQ(StairsScene::fadeOf(scene), c.fade);
    }
}

TEST(StairsSceneUpdate, NotesAndKeyframesMoveWithTheStepAndTheObjectStopsAfter100) {
    struct Case {
        int frames, deltaMs;
        bool drawsObject;
    };
    // 0.05 keyframe units a step: 2000 steps to keyframe 100.
    const Case cases[] = {
        {1, 20, true}, {1240, 20, true}, {1260, 20, false}, {3000, 20, false}, {1, 26000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.deltaMs << " ms");
        const StairsScene::State scene = afterFrames(c.frames, c.deltaMs);
        const float steps = static_cast<float>(c.frames) * static_cast<float>(c.deltaMs) * 0.08f;
        EXPECT_NEAR(scene.notesOffset, 0.005f * steps, 1e-3f * steps * 0.005f + 1e-6f);
        EXPECT_NEAR(scene.stairsFrame, 0.05f * steps, 1e-3f * steps * 0.05f + 1e-6f);
        EXPECT_EQ(scene.objectFrame, scene.stairsFrame);
        EXPECT_EQ(StairsScene::drawsObject(scene), c.drawsObject);
    }
}

TEST(StairsSceneShow, OpensOnAWhiteFlashAndSwitchesOnTheStaircaseLights) {
    OfflineShow show;
    ASSERT_TRUE(show.start(160, 120)) << "no GL window or no DATA in the build folder";
    runUpToSwitch(show, 23000);
    glDepthMask(GL_FALSE);  // as the intro leaves it
    ASSERT_EQ(show.frameAt(23020), 2);
    const Pixels frame = show.pixels();
    EXPECT_GE(brightest(frame.at(80, 60)), 250) << "the picture is nearly white";
    EXPECT_GE(frame.at(80, 60).b, 250);
    EXPECT_EQ(frame.at(80, 2), (Rgb{0, 0, 0})) << "the letterbox stays black";

    const MeshScene* stairs = StairsScene::state().stairsMesh;
    ASSERT_NE(stairs, nullptr);
    ASSERT_NE(stairs->light(0), nullptr) << "the generated staircase has lights";
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Light* light = stairs->light(i);
        EXPECT_EQ(glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i)), light ? GL_TRUE : GL_FALSE);
        if (light) {
            EXPECT_EQ(light->attenuation, 0.9f);
        }
    }
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);

    show.runTo(50500, 2);
    EXPECT_EQ(timeline().state, 3);
    EXPECT_FALSE(StairsScene::drawsObject(StairsScene::state()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(StairsSceneShow, WithoutReadableSceneFilesTheNotesBandStillRuns) {
    DataVariant data;
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(data.remove("treppe.3ds"));
    ASSERT_TRUE(data.replace("objekt.3ds", {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'e', 'n', 'e'}));
    OfflineShow show;
    ASSERT_TRUE(show.start(160, 120, 1, data.path()));
    runUpToSwitch(show, 23000);
    show.runTo(30000, 20);  // scene time 7000: no fade
    const Pixels frame = show.pixels();
    // Nothing but the notes: black down to the band at y 0.55, notes in it, at most as
    // bright as their colour 0.8, and the bar below.
    EXPECT_EQ(brightestInRows(frame, overlayRow(frame, 0.04f) + 1, overlayRow(frame, 0.55f) - 1), 0);
    const int notes = brightestInRows(frame, overlayRow(frame, 0.55f) + 1, overlayRow(frame, 0.71f) - 1);
    EXPECT_GT(notes, 60);
    EXPECT_LE(notes, 206);
    EXPECT_EQ(brightestInRows(frame, overlayRow(frame, 0.71f) + 1, frame.height - 1), 0);

    show.runTo(52000, 2);
    EXPECT_EQ(timeline().state, 3) << "the show runs on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
