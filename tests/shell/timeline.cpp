// The timeline's state table and its volume fade, without GL.
#include "shell/timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(TimelineStates, StateIsTheNumberOfSwitchTimesPassed) {
    const struct {
        int elapsed;
        SceneState state;
    } table[] = {{0, 0},       {10999, 0},  {11000, 1},  {22999, 1},  {23000, 2},
                 {49999, 2},   {50000, 3},  {91599, 3},  {91600, 4},  {111499, 4},
                 {111500, 5},  {135699, 5}, {135700, 6}, {141999, 6}, {142000, 7},
                 {166500, 7},  {1000000, 7}};
    Timeline line;
    // Each row pairs a time with its expected state, on either side of each switch time: 10999
    // gives 0 and 11000 gives 1, and from 142000 on the state stays 7.
    for (const auto& row : table) EXPECT_EQ(line.stateAt(row.elapsed), row.state) << row.elapsed;
}

TEST(TimelineStates, AdvanceJumpsOverStatesALongFrameSpans) {
    Timeline line;
    line.advance(49990);
    EXPECT_EQ(line.state, 2);
    // The single jump from 49990 to 91700 passes both 50000 and 91600, so the state goes from 2
    // straight to 4 and no frame is spent in 3.
    line.advance(91700);
    EXPECT_EQ(line.state, 4);
}

TEST(TimelineFade, NothingHappensUpToTheFadeStart) {
    Timeline line;
    // Six frames from 149000 to 149500, each adding its 8.0 while the volume stays at 100.
    for (int elapsed = 149000; elapsed <= 149500; elapsed += 100)
        EXPECT_FALSE(line.fade(elapsed, 8.0f));
    EXPECT_EQ(line.volume, 100);
    EXPECT_FLOAT_EQ(line.fadeAccumulator, 6 * 8.0f);  // gathered from the first frame on
}

TEST(TimelineFade, FirstFrameAfterTheStartStepsAtOnceAndDropsTheExcess) {
    Timeline line;
    // This call leaves 48 gathered, so the next frame's 8 makes 56: one step down, with the
    // remainder discarded rather than carried over.
    line.fade(149000, 48.0f);
    EXPECT_TRUE(line.fade(149600, 8.0f));
    EXPECT_EQ(line.volume, 99);
    EXPECT_EQ(line.fadeAccumulator, 0.0f);
    EXPECT_TRUE(line.fade(149700, 8.0f));  // exactly 8.0 is not more than the threshold
    EXPECT_EQ(line.volume, 99);
    // The total is now 8.0 + 0.08 = 8.08, above 8.0, so a second step is taken.
    EXPECT_TRUE(line.fade(149701, 0.08f));
    EXPECT_EQ(line.volume, 98);
}

TEST(TimelineFade, VolumeStopsAtZero) {
    Timeline line;
    line.volume = 1;
    // From volume 1, a frame past the fade start with 9.0 gathered steps down to 0.
    line.fade(150000, 9.0f);
    EXPECT_EQ(line.volume, 0);
    // Later frames still report a step, yet the volume never goes below 0.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(line.fade(150100 + i * 120, 9.6f));
    EXPECT_EQ(line.volume, 0);
}

}  // namespace
