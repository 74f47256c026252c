// The frame clock: delta and step arithmetic, the manual mode, the real timer, and the
// failure paths of start.
#include "shell/frame_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace {

struct ClockCase {
    const char* name;
    std::vector<int> frameMs;      // ms the clock advances before each tick
    std::vector<int> deltas;       // expected deltas
    std::vector<float> steps;      // expected steps
};

class ManualClock : public testing::TestWithParam<ClockCase> {};

TEST_P(ManualClock, TicksGiveDeltaAndStep) {
    const ClockCase& c = GetParam();
    FrameClock clock;
    clock.startManual();
    EXPECT_EQ(clock.frameDeltaMs(), 0);
    EXPECT_EQ(clock.frameStep(), 0.0f);
    int elapsed = 0;
    for (std::size_t i = 0; i < c.frameMs.size(); ++i) {
        clock.advanceManual(c.frameMs[i]);
        elapsed += c.frameMs[i];
        EXPECT_EQ(clock.tick(), c.deltas[i]) << "tick " << i;
        EXPECT_EQ(clock.frameDeltaMs(), c.deltas[i]);
        EXPECT_FLOAT_EQ(clock.frameStep(), c.steps[i]) << "tick " << i;
        EXPECT_EQ(clock.elapsedMs(), elapsed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ManualClock,
    testing::Values(
        ClockCase{"TenMs", {10, 10}, {10, 10}, {0.8f, 0.8f}},
        ClockCase{"AlternatingTwelveThirteen", {12, 13, 12, 13}, {12, 13, 12, 13},
                  {0.96f, 1.04f, 0.96f, 1.04f}},
        ClockCase{"TwoTicksInOneMs", {7, 0}, {7, 0}, {7 * 0.08f, 0.0f}},
        // The first tick reports the whole time from start to the first frame.
        ClockCase{"FirstTickTakesTheLoadingGap", {3600, 16}, {3600, 16}, {3600 * 0.08f, 1.28f}}),
    [](const testing::TestParamInfo<ClockCase>& param) { return std::string(param.param.name); });

TEST(FrameClockSteps, StepIsTheSinglePrecisionProduct) {
    // 0.08 is held in single precision and multiplied as a float: 10 ms give the float
    // just below 0.8, not the float nearest to 0.8 that double arithmetic would give.
    EXPECT_EQ(FrameClock::kStepPerMs, 0.08f);
    FrameClock clock;
    clock.startManual();
    clock.advanceManual(10);
    clock.tick();
    EXPECT_EQ(clock.frameStep(), 10.0f * 0.08f);
    EXPECT_NE(clock.frameStep(), static_cast<float>(10 * 0.08));
}

// Restores the timer's fault seam after each test.
class TimerStart : public testing::Test {
protected:
    void TearDown() override { platform::timerFaults() = platform::TimerFaults{}; }
};

TEST_F(TimerStart, RealTimerCountsMillisecondsAndStops) {
    FrameClock clock;
    ASSERT_TRUE(clock.start());
    EXPECT_NE(clock.timerId, 0u);
    EXPECT_GE(clock.period, 1u);
    auto begin = std::chrono::steady_clock::now();
    while (clock.elapsedMs() < 30 &&
           std::chrono::steady_clock::now() - begin < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int delta = clock.tick();
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - begin).count();
    EXPECT_GE(delta, 30);
    // Absolute deadlines never run ahead of wall time.
    EXPECT_LE(delta, spent + 2);
    clock.stop();
    EXPECT_EQ(clock.timerId, 0u);
    int stopped = clock.elapsedMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(clock.elapsedMs(), stopped);
    clock.stop();  // harmless when no timer runs
}

struct FailureCase {
    const char* name;
    platform::TimerFaults faults;
    bool started;         // what start returns
    bool timingErrorBox;  // "Timing error" shown
};

class TimerFailure : public TimerStart, public testing::WithParamInterface<FailureCase> {};

TEST_P(TimerFailure, CounterStaysZeroAndStepsAreZero) {
    const FailureCase& c = GetParam();
    setenv("VANTLE_MESSAGEBOX", "yes", 1);
    platform::timerFaults() = c.faults;
    FrameClock clock;
    testing::internal::CaptureStderr();
    EXPECT_EQ(clock.start(), c.started);
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes.find("[ERROR] Timing error") != std::string::npos, c.timingErrorBox) << boxes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clock.tick(), 0);
        EXPECT_EQ(clock.frameStep(), 0.0f);
        EXPECT_EQ(clock.elapsedMs(), 0);
    }
    clock.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Start, TimerFailure,
    testing::Values(FailureCase{"NoCapabilities", {true, false, false}, false, false},
                    FailureCase{"PeriodRefused", {false, true, false}, false, true},
                    FailureCase{"TimerNotMade", {false, false, true}, true, false}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(TimerStart, StartResetsACounterLeftFromBefore) {
    FrameClock clock;
    clock.startManual();
    clock.advanceManual(500);
    clock.tick();
    platform::timerFaults().refuseTimer = true;
    ASSERT_TRUE(clock.start());
    EXPECT_EQ(clock.elapsedMs(), 0);
    EXPECT_EQ(clock.tick(), 0);
}

}  // namespace
