// The credits scene: flashes and sliding groups over sequences of frames, the surface
// grid, and its drawing read back from the show running offline.
#include "scenes/credits_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/frame_clock.h"
#include "tests/scenes/scene_run.h"

namespace {

float stepOf(int deltaMs) { return static_cast<float>(deltaMs) * FrameClock::kStepPerMs; }

TEST(CreditsSceneUpdate, FlashesFireOnePerFrameFromTheFirstFramePastTheirTimes) {
    CreditsScene::State s;
    // Frames of 500 ms (40 steps) from 19000: the frame that reaches 19500 has passed
    // 19250 and 19450 but fires one flash; the next fires the other, the third 19650.
    // After the eleventh nothing fires, and the level falls to exactly 0.
    s.sceneMs = 19000;
    s.flashIndex = 8;
    s.fadeLevel = 0.0f;
    const struct {
        int index;
        float level;
    } frames[] = {{9, 1.0f}, {10, 1.0f}, {11, 1.0f}, {11, 0.5f}, {11, 0.0f}, {11, 0.0f}, {11, 0.0f}};
    for (const auto& f : frames) {
        CreditsScene::update(s, 500, stepOf(500));
        EXPECT_EQ(s.flashIndex, f.index) << s.sceneMs;
        EXPECT_EQ(s.fadeLevel, f.level) << s.sceneMs;
    }
}

TEST(CreditsSceneUpdate, OpeningFlashFadesOverEightySteps) {
    CreditsScene::State s;
    const struct {
        int deltaMs;
        float level;
    } frames[] = {{25, 0.975f}, {500, 0.475f}, {500, -0.025f}, {25, 0.0f}};  // one frame below 0
    for (const auto& f : frames) {
        CreditsScene::update(s, f.deltaMs, stepOf(f.deltaMs));
        EXPECT_NEAR(s.fadeLevel, f.level, 1e-6f) << s.sceneMs;
    }
    EXPECT_EQ(s.flashIndex, 0);
}

TEST(CreditsSceneUpdate, GroupsSlowWaitAndLeaveWithOneFrameOfOvershootAtEachEnd) {
    // 100 ms frames (8 steps): every speed passes its limit by less than one frame's
    // change, moves its group backwards (or faster) for that frame, and is set to the
    // limit in the next.
    CreditsScene::State s;
    const float rate[3] = {0.016666668f, 0.025f, 0.025f};
    int slowOvershoots[3] = {0, 0, 0}, fastOvershoots[3] = {0, 0, 0};
    bool wasBelow[3] = {false, false, false}, wasAbove[3] = {false, false, false};
    float restPos[3] = {0, 0, 0};
    while (s.sceneMs < 8000) {
        const CreditsScene::State before = s;
        CreditsScene::update(s, 100, stepOf(100));
        for (int g = 0; g < 3; ++g) {
            const float moved = before.slidePos[g] - s.slidePos[g];
            if (s.sceneMs >= 7000) {
                EXPECT_EQ(moved, 0.0f) << "group " << g << " at " << s.sceneMs;
                continue;
            }
            EXPECT_NEAR(moved, 8.0f * rate[g] * s.slideSpeed[g], 1e-6f);
            if (s.slideSpeed[g] < 0.0f) {
                ++slowOvershoots[g];
                EXPECT_LT(moved, 0.0f);  // backwards for one frame
            }
            if (wasBelow[g]) {
                EXPECT_EQ(s.slideSpeed[g], 0.0f) << "group " << g << " at " << s.sceneMs;
            }
            wasBelow[g] = s.slideSpeed[g] < 0.0f;
            if (s.slideSpeed[g] > 1.0f) {
                ++fastOvershoots[g];
                EXPECT_GT(moved, 8.0f * rate[g]);
            }
            if (wasAbove[g]) {
                EXPECT_EQ(s.slideSpeed[g], 1.0f) << "group " << g << " at " << s.sceneMs;
            }
            wasAbove[g] = s.slideSpeed[g] > 1.0f;
            if (s.sceneMs >= 3000 && s.sceneMs <= 4500) {
                EXPECT_EQ(moved, 0.0f) << "group " << g << " waits";
            }
            if (s.sceneMs == 3500) restPos[g] = s.slidePos[g];
        }
    }
    for (int g = 0; g < 3; ++g) {
        EXPECT_LE(slowOvershoots[g], 1) << g;
        EXPECT_EQ(fastOvershoots[g], 1) << g;
    }
    // Where they wait: about 1.25, 2.25 and 2.0 units on from 1.4 (a little less in
    // frames as long as these, which slow down before they move).
    EXPECT_NEAR(restPos[0], 1.4f - 1.25f, 0.12f);
    EXPECT_NEAR(restPos[1], 1.4f - 2.25f, 0.12f);
    EXPECT_NEAR(restPos[2], 1.4f - 2.0f, 0.12f);
}

TEST(CreditsSceneUpdate, SurfaceGridBulgesThreeUnitsAwayInItsMiddle) {
    CreditsScene::State s;
    CreditsScene::buildSurfaceGrid(s);
    ASSERT_EQ(s.surfaceGrid.size(), 900u);
    const struct {
        int i, j;
        float x, y, z, u, v;
    } cases[] = {
        {0, 0, -0.5f, 0.5f, 0.0f, 0.0f, 0.0f},
        {29, 0, 0.5f, 0.5f, 0.0f, 1.0f, 0.0f},
        {0, 29, -0.5f, -0.5f, 0.0f, 0.0f, 1.0f},
        {29, 29, 0.5f, -0.5f, 0.0f, 1.0f, 1.0f},
        {14, 15, -0.0172414f, -0.0172414f, -2.9912069f, 0.4827586f, 0.5172414f},
    };
    for (const auto& c : cases) {
        const CreditsScene::GridVertex& v = s.surfaceGrid[30 * c.j + c.i];
        EXPECT_NEAR(v.x, c.x, 1e-6f) << c.i << "," << c.j;
        EXPECT_NEAR(v.y, c.y, 1e-6f) << c.i << "," << c.j;
        EXPECT_NEAR(v.z, c.z, 1e-5f) << c.i << "," << c.j;
        EXPECT_NEAR(v.u, c.u, 1e-6f) << c.i << "," << c.j;
        EXPECT_NEAR(v.v, c.v, 1e-6f) << c.i << "," << c.j;
    }
}

// Pixels of a rectangle given in fractions of the window (0..1 from the top left).
template <typename Visit>
void forEachPixel(const Pixels& p, float x0, float x1, float y0, float y1, Visit visit) {
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) visit(x, y);
}

TEST(CreditsSceneDrawing, FlashesCoverThePictureBandInWhite) {
    SceneRun run;
    ASSERT_TRUE(run.start(4, 30, 160, 120)) << "no GL window or no DATA in the build folder";
    auto bandRange = [](const Pixels& p, int& darkest, int& brightestBar) {
        darkest = 255;
        brightestBar = 0;
        forEachPixel(p, 0.0f, 1.0f, 0.0f, 1.0f, [&](int x, int y) {
            const bool inBar = y < overlayRow(p, Overlay2D::kTopBarEnd) || y > overlayRow(p, Overlay2D::kBottomBarStart);
            if (inBar)
                brightestBar = std::max(brightestBar, brightness(p, x, y));
            else if (y > overlayRow(p, Overlay2D::kTopBarEnd) + 1 && y < overlayRow(p, Overlay2D::kBottomBarStart) - 1)
                darkest = std::min(darkest, brightness(p, x, y));
        });
    };
    int darkest = 0, brightestBar = 0;
    // The scene's first frame: the opening flash, one frame into its fade.
    ASSERT_EQ(run.runTo(91633), 4);
    bandRange(run.show.pixels(), darkest, brightestBar);
    EXPECT_GE(darkest, 245);
    EXPECT_EQ(brightestBar, 0);
    // The first frame whose scene time is past 12000 ms: full white.
    run.runTo(103600);
    EXPECT_EQ(CreditsScene::state().flashIndex, 0);
    run.runTo(103633);
    EXPECT_EQ(CreditsScene::state().flashIndex, 1);
    EXPECT_EQ(CreditsScene::state().fadeLevel, 1.0f);
    bandRange(run.show.pixels(), darkest, brightestBar);
    EXPECT_EQ(darkest, 255);
    EXPECT_EQ(brightestBar, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));  // left off for the street scene
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(CreditsSceneDrawing, BarsHalveTheBrightnessBehindThem) {
    SceneRun run;
    ASSERT_TRUE(run.start(4, 30, 320, 240)) << "no GL window or no DATA in the build folder";
    // The groups wait between 3000 and 4500 ms of scene time; the flash is long gone.
    run.runTo(95000);
    const Pixels withGroups = run.show.pixels();
    ASSERT_EQ(CreditsScene::state().fadeLevel, 0.0f);
    // The same state without the groups, after a frame that left the same blend function.
    CreditsScene::State without = CreditsScene::state();
    without.sceneMs = 7000;
    const Pixels bare = drawnFrame(run.show, [&] {
        glBlendFunc(GL_ONE, GL_ONE);
        CreditsScene::draw(without);
    });

    // Inside the lowest bar (its credit picture adds light only where it has text).
    int pixels = 0, halved = 0, darker = 0;
    double behind = 0;
    forEachPixel(withGroups, 0.42f, 0.68f, 0.74f, 0.79f, [&](int x, int y) {
        const int b = brightness(bare, x, y), w = brightness(withGroups, x, y);
        ++pixels;
        behind += b;
        if (std::abs(2 * w - b) <= 4) ++halved;
        if (2 * w < b - 4) ++darker;
    });
    ASSERT_GT(pixels, 0);
    EXPECT_GT(behind / pixels, 20.0) << "the surface should light the bar's place";
    EXPECT_GT(halved, pixels * 6 / 10);
    EXPECT_EQ(darker, 0);
    // Where no group lies nothing changes.
    int changed = 0;
    forEachPixel(withGroups, 0.9f, 0.98f, 0.7f, 0.9f, [&](int x, int y) {
        if (!(withGroups.at(x, y) == bare.at(x, y))) ++changed;
    });
    EXPECT_EQ(changed, 0);
}

}  // namespace
