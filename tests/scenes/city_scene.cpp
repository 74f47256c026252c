// The city scene: its per-frame arithmetic over sequences of frames, and its drawing read
// back from the show running offline.
#include "scenes/city_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/random.h"
#include "shell/frame_clock.h"
#include "tests/scenes/scene_run.h"

namespace {

float stepOf(int deltaMs) { return static_cast<float>(deltaMs) * FrameClock::kStepPerMs; }

CityScene::State preparedState() {
    CityScene::State s;
    s.threadPoints.assign(CityScene::kThreadPoints, CityScene::ThreadPoint{0.0f, 0.0f, 0.0f});
    return s;
}

void runFrames(CityScene::State& s, int frames, int deltaMs, RandomGenerator& random) {
    for (int n = 0; n < frames; ++n) CityScene::update(s, deltaMs, stepOf(deltaMs), random);
}

// Draws taken from `random` since it was `before`.
int drawsSince(RandomGenerator before, const RandomGenerator& random) {
    for (int n = 0; n < 1000; ++n) {
        if (before.state == random.state) return n;
        before.next();
    }
    return -1;
}

TEST(CitySceneUpdate, ThreadGrowsOnePointWhenMoreThanFiveStepsGatheredThenStartsFromZero) {
    // The accumulator is reset to 0, not reduced by 5: at 2 steps a frame the thread grows
    // every third frame (13 times in 40), not 16 times.
    const struct {
        int deltaMs;  // frame step = delta * 0.08
        int frames;
        int points;
    } cases[] = {{13, 40, 9}, {16, 40, 11}, {25, 40, 14}, {50, 40, 21}, {16, 5000, 300}};
    for (const auto& c : cases) {
        CityScene::State s = preparedState();
        RandomGenerator random;
        runFrames(s, c.frames, c.deltaMs, random);
        EXPECT_EQ(s.pointCount, c.points) << c.deltaMs << " ms x " << c.frames;
    }
}

TEST(CitySceneUpdate, RingsReshuffleInTheFrameTheirTimerLandsOnZeroOrInTheFrameAfterItRanBelow) {
    // 625 ms is 50 steps, so one frame takes exactly 1.0 off the timer.
    const struct {
        float timer;
        std::vector<int> drawsPerFrame;
    } cases[] = {
        {1.0f, {12, 12, 12}},  // lands exactly on 0: reshuffles at once, every frame
        {0.5f, {0, 12, 12}},   // runs below 0: set to 0 in the next frame, which reshuffles
        {0.0f, {12, 12, 12}},  // the scene's first frame reshuffles
    };
    for (const auto& c : cases) {
        CityScene::State s = preparedState();
        s.ringTimer = c.timer;
        RandomGenerator random;
        random.seed(7);
        for (std::size_t frame = 0; frame < c.drawsPerFrame.size(); ++frame) {
            const RandomGenerator before = random;
            CityScene::update(s, 625, stepOf(625), random);
            EXPECT_EQ(drawsSince(before, random), c.drawsPerFrame[frame]) << c.timer << " frame " << frame;
            if (c.drawsPerFrame[frame] > 0) {
                EXPECT_EQ(s.ringTimer, 1.0f);
            }
        }
    }
}

TEST(CitySceneUpdate, RingKindsTakeTheFirstOfEachThreeDraws) {
    // The first twelve values after seeding with 1 are 41, 18467, 6334, 26500, 19169,
    // 15724, 11478, 29358, 26962, 24464, 5705, 28145: kinds from 41, 26500, 11478, 24464.
    CityScene::State s = preparedState();
    RandomGenerator random;
    random.seed(1);
    CityScene::update(s, 16, stepOf(16), random);
    EXPECT_EQ(std::vector<int>(std::begin(s.ringKind), std::end(s.ringKind)), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(random.next(), 23281);  // exactly twelve draws were taken
}

TEST(CitySceneUpdate, LayersStartAtTheirSceneTimesAndFadeAtTheirRates) {
    // 80 ms frames (6.4 steps) up to the listed scene time.
    const struct {
        int sceneMs;
        float columnAlpha, rowAlpha, arcAlpha, treeLevel;
    } cases[] = {
        {4000, 0.75f, 0.75f, 0.75f, 0.0f},  // nothing has started yet ("after 4000")
        {4080, 0.71f, 0.75f, 0.75f, 0.0f},
        {4560, 0.47f, 0.7144444f, 0.75f, 0.0f},
        {5040, 0.23f, 0.5011111f, 0.75f, 0.016f},
        {8080, -0.01f, -0.0322222f, 0.7209091f, 0.624f},  // column and row stopped below 0
    };
    for (const auto& c : cases) {
        CityScene::State s = preparedState();
        RandomGenerator random;
        runFrames(s, c.sceneMs / 80, 80, random);
        ASSERT_EQ(s.sceneMs, c.sceneMs);
        EXPECT_NEAR(s.columnAlpha, c.columnAlpha, 2e-5f) << c.sceneMs;
        EXPECT_NEAR(s.rowAlpha, c.rowAlpha, 2e-5f) << c.sceneMs;
        EXPECT_NEAR(s.arcAlpha, c.arcAlpha, 2e-5f) << c.sceneMs;
        EXPECT_NEAR(s.treeLevel, c.treeLevel, 2e-5f) << c.sceneMs;
    }
}

TEST(CitySceneUpdate, EdgeValuesOvershootForAFrameOrGoOnMoving) {
    CityScene::State s = preparedState();
    RandomGenerator random;
    // The column fades below 0 once and then stops moving.
    runFrames(s, 70, 80, random);  // 5600 ms
    EXPECT_LT(s.columnAlpha, 0.0f);
    EXPECT_GT(s.columnAlpha, -6.4f * 0.00625f);
    const float columnY = s.columnY;
    runFrames(s, 1, 80, random);
    EXPECT_EQ(s.columnY, columnY);
    // The tree passes 1 by less than one frame's increase, then is held at 1.
    CityScene::State t = preparedState();
    runFrames(t, 63, 80, random);  // 5040 ms: the tree has taken its first step
    int frames = 0;
    while (t.treeLevel < 1.0f && frames < 1000) {
        runFrames(t, 1, 80, random);
        ++frames;
    }
    EXPECT_GT(t.treeLevel, 1.0f);
    EXPECT_LT(t.treeLevel, 1.0f + 6.4f * 0.0025f);
    runFrames(t, 1, 80, random);
    EXPECT_EQ(t.treeLevel, 1.0f);
    // The thread slides to 0.35 and from 3800 ms drifts on below it.
    EXPECT_LT(t.threadX, 0.35f - 0.1f);
}

TEST(CitySceneUpdate, ThreadPointsFollowTheirCurves) {
    CityScene::State s = preparedState();
    RandomGenerator random;
    CityScene::update(s, 25, stepOf(25), random);  // b = 0.02
    const float b = stepOf(25) * 0.01f;
    const float p1 = 1.0f + b * 0.8f, p2 = 0.2f + b, p3 = 1.5f + b;
    for (int i : {0, 1, 150, 299}) {
        const float fi = static_cast<float>(i);
        EXPECT_FLOAT_EQ(s.threadPoints[i].x, std::cos(0.06f * fi + 2 * p1) * std::sin(0.04f * fi + p1 - 0.1f)) << i;
        EXPECT_FLOAT_EQ(s.threadPoints[i].y, std::cos(0.15f - 0.15f * fi + p2) * std::sin(0.055f * fi + p2)) << i;
        EXPECT_FLOAT_EQ(s.threadPoints[i].z, std::cos(p3 - 0.069f * fi) * std::sin(0.0231f * fi + p3 + 0.25f)) << i;
    }
}

// Median brightness of a pixel column over the rows between two overlay heights.
int columnMedian(const Pixels& pixels, float x, float top, float bottom) {
    std::vector<int> values;
    for (int y = overlayRow(pixels, top); y <= overlayRow(pixels, bottom); ++y)
        values.push_back(brightness(pixels, overlayColumn(pixels, x), y));
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

TEST(CitySceneDrawing, SkylineStartsWhereCityXPutsItAndSlidesLeft) {
    SceneRun run;
    ASSERT_TRUE(run.start(3, 30, 400, 300)) << "no GL window or no DATA in the build folder";
    const int times[] = {58000, 60000};  // scene times about 8000 and 10000 ms
    float previousX = 2.0f;
    for (int t : times) {
        ASSERT_EQ(run.runTo(t), 3);
        const float cityX = CityScene::state().cityX;
        EXPECT_NEAR(cityX, 1.0f - static_cast<float>(CityScene::state().sceneMs) * 0.08f / 1500.0f, 1e-3f);
        EXPECT_LT(cityX, previousX);
        previousX = cityX;
        // The thread's lines cross everything: the backdrop is read from the same state
        // drawn without them.
        CityScene::State backdrop = CityScene::state();
        backdrop.threadPoints.clear();
        const Pixels frame = drawnFrame(run.show, [&] { CityScene::draw(backdrop); });
        // Between the top band and the tree: black left of the picture, dark in its left
        // fade, the picture once the fade is through.
        EXPECT_LE(columnMedian(frame, cityX - 0.02f, 0.25f, 0.37f), 2) << t;
        EXPECT_LT(columnMedian(frame, cityX + 0.005f, 0.25f, 0.37f), 15) << t;
        EXPECT_GT(columnMedian(frame, cityX + 0.12f, 0.25f, 0.37f), 50) << t;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(CitySceneDrawing, LeavesLineSmoothingBlendingAndTheDepthTestOn) {
    SceneRun run;
    ASSERT_TRUE(run.start(3, 30, 160, 120)) << "no GL window or no DATA in the build folder";
    run.runTo(50200);
    // What the letterbox does not switch stays as the scene left it.
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(blendFunction(), std::make_pair(GLint{GL_SRC_ALPHA}, GLint{GL_ONE}));
}

}  // namespace
