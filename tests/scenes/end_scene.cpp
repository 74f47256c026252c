// The end scene: its levels and noise jumps over sequences of frames, the ring heights of
// its disc, and its drawing read back from the show running offline.
#include "scenes/end_scene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scenes/random.h"
#include "shell/frame_clock.h"
#include "tests/scenes/scene_run.h"

namespace {

float stepOf(int deltaMs) { return static_cast<float>(deltaMs) * FrameClock::kStepPerMs; }

TEST(EndSceneUpdate, LevelsStartAtTheirTimesAndAreClampedInTheFrameThatPassesTheLimit) {
    // 100 ms frames (8 steps) up to each listed scene time.
    const struct {
        int sceneMs;
        float woman, endText, noise, greets, fade;
    } cases[] = {
        {1900, 1.52f, 0.76f, 0.0f, 0.0f, 0.0f},
        {2000, 1.571f, 0.8f, 0.0f, 0.0f, 0.0f},  // 1.6 clamped at once
        {8000, 1.571f, 1.0f, 0.0f, 0.0f, 0.0f},  // "after 8000": not yet
        {8100, 1.571f, 1.0f, 0.02f, 0.0f, 0.0f},
        {12100, 1.571f, 1.0f, 0.82f, 0.05333334f, 0.0f},
        {13900, 1.571f, 1.0f, 1.0f, 1.0f, 0.0f},  // greets 1.0133 clamped at once
        {19100, 1.571f, 1.0f, 1.0f, 1.0f, 0.04f},
        {21600, 1.571f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EndScene::State s;
        RandomGenerator random;
        for (int n = 0; n < c.sceneMs / 100; ++n) EndScene::update(s, 100, stepOf(100), random);
        ASSERT_EQ(s.sceneMs, c.sceneMs);
        EXPECT_NEAR(s.womanAngle, c.woman, 1e-5f) << c.sceneMs;
        EXPECT_NEAR(s.endTextLevel, c.endText, 1e-5f) << c.sceneMs;
        EXPECT_NEAR(s.noiseLevel, c.noise, 1e-5f) << c.sceneMs;
        EXPECT_NEAR(s.greetsLevel, c.greets, 1e-5f) << c.sceneMs;
        EXPECT_NEAR(s.fadeLevel, c.fade, 1e-5f) << c.sceneMs;
        for (float level : {s.endTextLevel, s.noiseLevel, s.greetsLevel, s.fadeLevel}) EXPECT_LE(level, 1.0f);
        EXPECT_LE(s.womanAngle, 1.571f);
    }
}

TEST(EndSceneUpdate, NoiseJumpsInTheFirstFrameAfter8000AndThenEveryTenSteps) {
    const struct {
        int deltaMs;
        std::vector<int> jumpTimes;  // scene ms of the frames that jump, up to 8500
    } cases[] = {
        {100, {8100, 8300, 8500}},              // 8 steps a frame: every second frame
        {125, {8125, 8250, 8375, 8500}},        // exactly 10 steps: every frame
        {50, {8050, 8200, 8350, 8500}},         // 4 steps: every third frame
    };
    for (const auto& c : cases) {
        EndScene::State s;
        RandomGenerator random;
        random.seed(99);
        std::vector<int> jumps;
        while (s.sceneMs < 8500) {
            RandomGenerator expected = random;
            EndScene::update(s, c.deltaMs, stepOf(c.deltaMs), random);
            if (random.state == expected.state) continue;
            jumps.push_back(s.sceneMs);
            EXPECT_EQ(s.stepAccumulator, 0.0f);
            EXPECT_EQ(s.noiseJitter[0], expected.unit() * 0.5f - 0.2f);
            EXPECT_EQ(s.noiseJitter[1], expected.unit() * 0.5f - 0.2f);
            EXPECT_EQ(random.state, expected.state) << "two draws a jump";
        }
        EXPECT_EQ(jumps, c.jumpTimes) << c.deltaMs;
    }
}

TEST(EndSceneUpdate, RingHeightsShrinkTowardsTheRimAndTurnOverPastRing48) {
    // The last factor, 0.3 - 0.000125 j², is 0.3 at ring 0, 0.012 at 48 and below 0 at
    // 49 and 50.
    EndScene::State start;  // the phases set while loading: 0, 0.5, 0.25
    EndScene::State later;
    later.waveA = 1.0f;
    later.waveB = 2.0f;
    later.wavePhase = -1.5f;
    const struct {
        const EndScene::State* state;
        int ring;
        double height;
    } cases[] = {
        {&start, 0, 0.2157974121039207},    {&start, 1, 0.19624336569813777},
        {&start, 48, -0.0023584228932824786}, {&start, 49, 3.330994305359618e-05},
        {&start, 50, 0.004203595303351177},  {&later, 0, -0.01334087665388506},
        {&later, 48, 0.01397169278251125},   {&later, 49, -0.00012202282206257183},
        {&later, 50, -0.010131037221359959},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EndScene::ringHeight(*c.state, c.ring), c.height, 2e-6) << "ring " << c.ring;
}

TEST(EndSceneDrawing, PortraitEndsItsSlideOnTheRightHalf) {
    SceneRun run;
    ASSERT_TRUE(run.start(7, 30, 320, 240)) << "no GL window or no DATA in the build folder";
    ASSERT_EQ(run.runTo(145000), 7);
    ASSERT_EQ(EndScene::state().womanAngle, 1.571f);
    const Pixels shown = run.show.pixels();
    EXPECT_TRUE(glIsEnabled(GL_FOG)) << "the fog of the scene before stays on";
    // The same state with the portrait still beyond the right edge.
    EndScene::State away = EndScene::state();
    away.womanAngle = 0.0f;
    const Pixels without = drawnFrame(run.show, [&] { EndScene::draw(away); });

    int inside = 0, changedInside = 0, changedOutside = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const bool changed = !(shown.at(x, y) == without.at(x, y));
            const float ox = (x + 0.5f) / static_cast<float>(shown.width);
            const float oy = (y + 0.5f) / static_cast<float>(shown.height) * Overlay2D::kBottom;
            const bool inQuad = ox > 0.5f && oy > 0.2f && oy < 0.7f;
            if (inQuad) {
                ++inside;
                if (changed) ++changedInside;
            } else if (changed) {
                ++changedOutside;
            }
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, inside / 4) << "the portrait's silhouette";
    EXPECT_LT(changedInside, inside * 9 / 10) << "the mask leaves the quad's corners clear";
    // Her face, about the middle of the picture, is lit.
    EXPECT_GT(brightness(shown, overlayColumn(shown, 0.76f), overlayRow(shown, 0.47f)),
              brightness(without, overlayColumn(shown, 0.76f), overlayRow(shown, 0.47f)) + 30);
}

// Every greeting line stands out from the noise it is added over, at full size and full
// noise: in the band of each line, the column holds many more near-white pixels than
// the noise beside it in the same rows.
TEST(EndSceneDrawing, EveryGreetingReadsOverTheFullNoise) {
    SceneRun run;
    ASSERT_TRUE(run.start(7, 20, 800, 600)) << "no GL window or no DATA in the build folder";
    // Baselines in the picture's rows (of 512): nine lines in the left half, shown at
    // y 0.04..0.49, then four in the top of the right half, shown at y 0.465..0.71.
    std::vector<std::pair<float, float>> bands;  // overlay y from, to
    for (int k = 0; k < 9; ++k) {
        const float base = 100.0f + 46.0f * k;
        bands.push_back({0.04f + 0.45f * (base - 17) / 512, 0.04f + 0.45f * base / 512});
    }
    for (int k = 0; k < 4; ++k) {
        const float base = 31.0f + 46.0f * k;
        bands.push_back({0.465f + 0.245f * (base - 17) / 512 / 0.55f, 0.465f + 0.245f * base / 512 / 0.55f});
    }
    for (int ms : {156000, 160000}) {
        ASSERT_EQ(run.runTo(ms), 7);
        ASSERT_EQ(EndScene::state().greetsLevel, 1.0f);
        ASSERT_EQ(EndScene::state().noiseLevel, 1.0f);
        const Pixels frame = run.show.pixels();
        auto whiteShare = [&](const std::pair<float, float>& band, float left, float right) {
            int white = 0, all = 0;
            for (int y = overlayRow(frame, band.first); y <= overlayRow(frame, band.second); ++y) {
                for (int x = overlayColumn(frame, left); x <= overlayColumn(frame, right); ++x) {
                    ++all;
                    if (brightness(frame, x, y) >= 235) ++white;
                }
            }
            return static_cast<double>(white) / all;
        };
        for (std::size_t line = 0; line < bands.size(); ++line) {
            const double text = whiteShare(bands[line], 0.03f, 0.245f);
            const double noise = whiteShare(bands[line], 0.35f, 0.95f);
            // Thin light italics gave 0.03 to 0.11 here.
            EXPECT_GE(text, 0.12) << "line " << line << " at " << ms << " ms";
            EXPECT_GE(text, 5 * noise) << "line " << line << " at " << ms << " ms";
        }
    }
}

TEST(EndSceneDrawing, TheShowEndsOnABlackFrame) {
    SceneRun run;
    ASSERT_TRUE(run.start(7, 20, 160, 120)) << "no GL window or no DATA in the build folder";
    ASSERT_EQ(run.runTo(Timeline::kEndMs), 7);
    EXPECT_EQ(EndScene::state().fadeLevel, 1.0f);
    const Pixels last = run.show.pixels();
    int brightest = 0;
    for (int y = 0; y < last.height; ++y)
        for (int x = 0; x < last.width; ++x) brightest = std::max(brightest, brightness(last, x, y));
    EXPECT_EQ(brightest, 0);
    EXPECT_EQ(blendFunction(), std::make_pair(GLint{GL_SRC_ALPHA}, GLint{GL_ONE_MINUS_SRC_ALPHA}));
    GLint polygonModes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    EXPECT_EQ(polygonModes[0], GL_FILL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
