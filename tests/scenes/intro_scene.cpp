// The intro's per-frame arithmetic as tables over frame sequences: symbols, map jumps,
// noise jumps, fold rows and angles, levels with their one-frame overshoot, clamps,
// wobble and the order of the random draws.
#include "scenes/intro_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Milliseconds become update steps at this rate. A 100 ms frame is 8 steps, 25 ms is 2, and 1 ms
// is 0.08, so every table below can state its expectations in whole steps.
constexpr float kStepPerMs = 0.08f;

// Runs one frame of `deltaMs` on the state.
void frame(IntroState& s, int deltaMs, RandomGenerator& random) {
    // The generator is passed by reference, so each draw an update takes moves the sequence on for
    // every later frame of the same test.
    IntroScene::update(s, deltaMs, static_cast<float>(deltaMs) * kStepPerMs, random);
}

// Runs frames up to scene time `ms`.
void frameTo(IntroState& s, int ms, RandomGenerator& random) { frame(s, ms - s.introMs, random); }

// Starts the scene part-way through, at `introMs`. Every other field keeps its IntroState default,
// for example mapLevel 1 and mapDepth -1. The logo grid is filled so that wobble checks have rest
// positions to compare against.
IntroState stateAt(int introMs) {
    IntroState s;
    s.firstFrame = false;
    s.introMs = introMs;
    IntroScene::fillLogoGrid(s);
    return s;
}

// The generator seeded with 1 yields 41, 18467, 6334, 26500, 19169, ...
RandomGenerator seededWithOne() {
    RandomGenerator random;
    random.seed(1);
    return random;
}

TEST(IntroUpdate, SymbolsOneToFourFollowEachOtherEvery100MsFrom3001To3400) {
    const struct {
        int ms, symbol;
    } frames[] = {{2990, 0}, {3000, 0}, {3001, 1}, {3050, 1}, {3100, 1}, {3101, 2}, {3200, 2},
                  {3201, 3}, {3300, 3}, {3301, 4}, {3400, 4}, {3401, 0}, {3600, 0}};
    // Starting at 2900 makes the first table entry a 90 ms frame, which still lies before any
    // symbol time.
    IntroState s = stateAt(2900);
    RandomGenerator random = seededWithOne();
    for (const auto& f : frames) {
        frameTo(s, f.ms, random);
        EXPECT_EQ(s.symbolIndex, f.symbol) << f.ms;
    }
}

TEST(IntroUpdate, ALongFramePastSeveralJumpTimesMakesOneJumpAndTheRestFollowOnePerFrame) {
    IntroState s = stateAt(3000);
    RandomGenerator random = seededWithOne();
    // A single frame of 3200 ms is 256 steps. It still takes only one jump, and that jump uses the
    // first two draws.
    frameTo(s, 6200, random);  // past all six jump times
    EXPECT_EQ(s.jumpIndex, 1);
    EXPECT_FLOAT_EQ(s.mapJitter.x, -0.07481231689453125f);  // (41 / 32768 * 0.2 - 0.1) * 0.75
    EXPECT_FLOAT_EQ(s.mapJitter.y, 0.00953521728515625f);   // from 18467
    // After the long frame, each 1 ms frame adds exactly one more jump until the count reaches 6,
    // where it stays.
    for (int expected : {2, 3, 4, 5, 6, 6, 6}) {
        frame(s, 1, random);
        EXPECT_EQ(s.jumpIndex, expected);
    }
}

// The first two jump times are 3420 and 3660. A frame that ends exactly on one of them does not
// jump yet.
TEST(IntroUpdate, JumpTimesArePassedStrictly) {
    IntroState s = stateAt(3400);
    RandomGenerator random = seededWithOne();
    frameTo(s, 3420, random);
    EXPECT_EQ(s.jumpIndex, 0);
    frameTo(s, 3421, random);
    EXPECT_EQ(s.jumpIndex, 1);
    frameTo(s, 3660, random);
    EXPECT_EQ(s.jumpIndex, 1);
    frameTo(s, 3661, random);
    EXPECT_EQ(s.jumpIndex, 2);
}

TEST(IntroUpdate, TheNoiseJumpDrawsAfterTheMapJumpInTheSameFrame) {
    IntroState s = stateAt(3400);
    // 9.5 steps already gathered plus the frame's 2.4 steps gives 11.9, which is enough for a
    // noise jump in this frame.
    s.stepAccumulator = 9.5f;
    RandomGenerator random = seededWithOne();
    frameTo(s, 3430, random);  // 2.4 steps: map jump first, then the noise
    EXPECT_FLOAT_EQ(s.mapJitter.x, -0.07481231689453125f);
    EXPECT_FLOAT_EQ(s.noiseJitter.x, 6334.0f / 32768.0f * 0.5f - 0.2f);
    EXPECT_FLOAT_EQ(s.noiseJitter.y, 26500.0f / 32768.0f * 0.5f - 0.2f);
    // The accumulator goes back to 0 after the jump rather than keeping the 1.9 excess.
    EXPECT_EQ(s.stepAccumulator, 0.0f);
    EXPECT_EQ(random.next(), 19169);  // four draws taken
}

TEST(IntroUpdate, TheNoiseJumpsOnceTenStepsHaveGatheredAndStopsAt7400) {
    const struct {
        int deltaMs;
        bool jumps;
    } frames[] = {{100, false}, {25, true}, {125, true}, {124, false}};
    IntroState s = stateAt(0);
    RandomGenerator random = seededWithOne();
    for (const auto& f : frames) {
        const IntroPair before = s.noiseJitter;
        frame(s, f.deltaMs, random);
        EXPECT_EQ(before.x != s.noiseJitter.x, f.jumps) << s.introMs;
    }
    IntroState late = stateAt(7390);
    // The first frame adds 0.8 steps (9.8, no jump). The second adds 1.6 (11.4), which would jump
    // before 7400, but here the noise stays at its default of 0.
    late.stepAccumulator = 9.0f;
    frameTo(late, 7400, random);
    frameTo(late, 7420, random);  // from 7400 on, gathered steps no longer move the noise
    EXPECT_EQ(late.noiseJitter.x, 0.0f);
    EXPECT_GT(late.stepAccumulator, 10.0f);
}

TEST(IntroUpdate, FoldRowsGrowByAtMostOnePerFrameUpTo20AndAnglesStopAt1_9) {
    IntroState s = stateAt(7500);
    RandomGenerator random = seededWithOne();
    // 80 steps would be 20 rows at the 4-step rate, yet one frame adds only one row. The first row
    // is index 19, and rows fill downward from there.
    frameTo(s, 8500, random);  // 80 steps in one frame
    EXPECT_EQ(s.foldRows, 1);
    EXPECT_EQ(s.stepAccumulator, 0.0f);
    EXPECT_FLOAT_EQ(s.foldAngle[19], 1.6f);
    EXPECT_EQ(s.foldAngle[18], 0.0f);
    for (int k = 2; k <= 40; ++k) {
        // Each frame passes the 4-step mark, so one row is added per frame. The count reaches its
        // cap of 20 when k is 20.
        frame(s, 100, random);  // 8 steps: past 4 every frame
        EXPECT_EQ(s.foldRows, std::min(k, 20)) << k;
        for (int r = 0; r < 20; ++r) {
            EXPECT_LE(s.foldAngle[r], 1.9f);
            // Exactly the last `foldRows` indices have a non-zero angle.
            EXPECT_EQ(s.foldAngle[r] > 0.0f, r >= 20 - s.foldRows) << r;
        }
    }
    // Exact equality shows that the angle is clamped to 1.9, not left one step past it.
    EXPECT_EQ(s.foldAngle[19], 1.9f);  // held exactly at the limit
    EXPECT_EQ(s.foldAngle[0], 1.9f);
}

TEST(IntroUpdate, TheFirstFoldRowComesOnTheFirstFrameAfter7600) {
    IntroState s = stateAt(7300);
    RandomGenerator random = seededWithOne();
    // Frames of 16 ms from 7300 end at 7588 as the last one at or before 7600. The next frame ends
    // at 7604 and brings the first row.
    while (s.introMs + 16 <= 7600) {
        frame(s, 16, random);
        EXPECT_EQ(s.foldRows, 0) << s.introMs;
    }
    frame(s, 16, random);
    EXPECT_EQ(s.foldRows, 1) << s.introMs;
}

TEST(IntroUpdate, LevelsPassTheirLimitByOneFrameBeforeTheyAreSetBack) {
    struct Case {
        const char* name;
        int introMs;
        // A pointer to member lets one loop drive the noise and scroller levels alike.
        float IntroState::*level;
        float start;
        float expected[3];  // after three frames of 8 steps
    };
    // Noise moves 0.01 per step and the scroller 0.005. The limit is checked before the step is
    // added, so 0.55 becomes 0.63 and is then set back to 0.6. The scroller passes 0.59 first, and
    // the fading level goes to -0.03 and then to 0.
    const Case cases[] = {
        {"noise rising", 0, &IntroState::noiseLevel, 0.55f, {0.63f, 0.6f, 0.6f}},
        {"noise fading", 6300, &IntroState::noiseLevel, 0.05f, {-0.03f, 0.0f, 0.0f}},
        {"scroller rising", 6300, &IntroState::scrollLevel, 0.55f, {0.59f, 0.63f, 0.6f}},
        {"noise held", 4000, &IntroState::noiseLevel, 0.6f, {0.6f, 0.6f, 0.6f}},
        {"scroller before 6200", 4000, &IntroState::scrollLevel, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        IntroState s = stateAt(c.introMs);
        s.*c.level = c.start;
        RandomGenerator random = seededWithOne();
        for (float expected : c.expected) {
            frame(s, 100, random);
            EXPECT_NEAR(s.*c.level, expected, 1e-6f) << c.name << " at " << s.introMs;
        }
    }
}

TEST(IntroUpdate, TheMapDimsTowardsTheEyeThenHoldsAt0_3AndRecedes) {
    IntroState s = stateAt(7000);
    // Setting the jump count to its end puts the map past all jumps, where dimming and receding
    // apply.
    s.jumpIndex = IntroState::kJumps;
    s.mapLevel = 0.31f;
    RandomGenerator random = seededWithOne();
    // The drop per step is 0.002 and the approach 0.0005, so 0.31 becomes 0.294 and -1 becomes
    // -0.996. The next frame lifts the level back to 0.3.
    frame(s, 100, random);  // 8 steps: 0.016 down, 0.004 nearer
    EXPECT_NEAR(s.mapLevel, 0.294f, 1e-6f);
    EXPECT_NEAR(s.mapDepth, -0.996f, 1e-6f);
    for (int k = 1; k <= 3; ++k) {
        frame(s, 100, random);
        EXPECT_EQ(s.mapLevel, 0.3f);
        // After that, the depth recedes by 8 steps times 1/6000 each frame.
        EXPECT_NEAR(s.mapDepth, -0.996f - k * 8 * 0.16666667f * 0.001f, 1e-6f);
    }
    IntroState hidden = stateAt(3000);  // before the first jump the map stands still
    frame(hidden, 100, random);
    EXPECT_EQ(hidden.mapLevel, 1.0f);
    EXPECT_EQ(hidden.mapDepth, -1.0f);
}

TEST(IntroUpdate, LimitsThatHoldInTheFrameThatPassesThem) {
    IntroState s = stateAt(9990);
    s.swarmDepth = -0.69f;
    s.lineEnd = -0.95f;
    s.logoLevel = 0.79f;
    RandomGenerator random = seededWithOne();
    // swarmDepth moves -0.0025 per step and logoLevel +0.004. At 0.4 steps these give -0.001 and
    // +0.0016.
    frame(s, 5, random);  // 0.4 steps, before 10000
    EXPECT_FLOAT_EQ(s.swarmDepth, -0.691f);
    EXPECT_FLOAT_EQ(s.logoLevel, 0.7916f);
    // swarmDepth would reach -0.711 here, but it is set to -0.7 within the same frame.
    frame(s, 100, random);  // past 10000: the logo now fades, the rest is held
    EXPECT_EQ(s.swarmDepth, -0.7f);
    EXPECT_EQ(s.lineEnd, -1.0f);
    EXPECT_LT(s.logoLevel, 0.8f);
    IntroState rising = stateAt(9000);
    rising.logoLevel = 0.79f;
    frame(rising, 100, random);
    EXPECT_EQ(rising.logoLevel, 0.8f);
    // At 12000 both fading levels stop at 0 in the frame that would take them below it.
    IntroState fading = stateAt(12000);
    fading.lineLevel = 0.01f;
    fading.logoLevel = 0.001f;
    frame(fading, 100, random);
    EXPECT_EQ(fading.lineLevel, 0.0f);
    EXPECT_EQ(fading.logoLevel, 0.0f);
}

TEST(IntroUpdate, LinesAreDrawnWithTheSpreadAndLevelOfThePreviousFrame) {
    IntroState s = stateAt(10500);
    s.lineSpread = 0.25f;
    s.lineLevel = 0.5f;
    RandomGenerator random = seededWithOne();
    // The drawn values are taken before the update. The spread then grows by 1/600 per step and
    // the level falls by 1/300 per step.
    frame(s, 100, random);
    EXPECT_EQ(s.linesDrawnSpread, 0.25f);
    EXPECT_EQ(s.linesDrawnLevel, 0.5f);
    EXPECT_NEAR(s.lineSpread, 0.25f + 8 * 0.0016666667f, 1e-6f);
    EXPECT_NEAR(s.lineLevel, 0.5f - 8 * 0.0033333334f, 1e-6f);
    IntroState early = stateAt(7000);  // lines not yet drawn: nothing moves
    frame(early, 100, random);
    EXPECT_EQ(early.lineEnd, 1.2f);
}

TEST(IntroUpdate, AfterTenSecondsTheLogoWobblesExceptColumnZeroInXAndRowZeroInY) {
    IntroState s = stateAt(9900);
    RandomGenerator random = seededWithOne();
    frameTo(s, 10000, random);
    EXPECT_EQ(s.wobbleAmp.x, 0.0f);  // not yet past 10000
    // 30 frames of 100 ms reach 13000. The loop below requires a move of more than 1e-3 somewhere
    // in the grid.
    for (int k = 0; k < 30; ++k) frame(s, 100, random);
    bool moved = false;
    for (int k = 0; k < IntroState::kLogoVertices; ++k) {
        const IntroVertex& rest = s.logoGrid[k];
        // Vertices of column 0 rest at x 0, and those of row 0 rest at y 0, so the wobble must
        // leave those coordinates in place.
        if (k % IntroState::kLogoColumns == 0) {
            EXPECT_EQ(s.wobbledGrid[k].x, 0.0f) << k;
        }
        if (k < IntroState::kLogoColumns) {
            EXPECT_EQ(s.wobbledGrid[k].y, 0.0f) << k;
        }
        moved = moved || std::fabs(s.wobbledGrid[k].x - rest.x) > 1e-3f ||
                std::fabs(s.wobbledGrid[k].y - rest.y) > 1e-3f;
    }
    EXPECT_TRUE(moved);
}

TEST(IntroUpdate, TheSceneClockAndSwarmPhasesFollowTheFrames) {
    IntroState s = stateAt(5700);
    RandomGenerator random = seededWithOne();
    frameTo(s, 5800, random);
    EXPECT_EQ(s.swarmPhase[0], 1.0f);  // 5800 is not after 5800
    // phase 0 moves 0.01 per step: 2 steps take it from 1.0 to 1.02.
    frame(s, 25, random);              // 2 steps
    EXPECT_EQ(s.introMs, 5825);
    EXPECT_FLOAT_EQ(s.swarmPhase[0], 1.02f);
    EXPECT_FLOAT_EQ(s.swarmPhase[1], 0.23f);
    EXPECT_FLOAT_EQ(s.swarmPhase[2], 1.524f);
    frame(s, 0, random);  // a frame of no time moves nothing
    EXPECT_FLOAT_EQ(s.swarmPhase[0], 1.02f);
}

TEST(IntroUpdate, TheLogoGridIs20RowsOf8) {
    IntroState s;
    IntroScene::fillLogoGrid(s);
    // 20 rows of 8 vertices, indexed row times 8 plus column. Columns are 0.03125 apart in x and
    // rows 0.05 apart in y, so index 26 (row 3) has y 0.15 and index 159 (row 19) has y 0.95.
    ASSERT_EQ(s.logoGrid.size(), 160u);
    EXPECT_EQ(s.logoGrid[0].x, 0.0f);
    EXPECT_EQ(s.logoGrid[7].x, 0.21875f);
    EXPECT_FLOAT_EQ(s.logoGrid[159].y, 0.95f);
    EXPECT_FLOAT_EQ(s.logoGrid[8 * 3 + 2].y, 0.15f);
}

}  // namespace
