// The periodic timer threads: independent timers, stop waits for the thread, and the
// refusals of the fault seam.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace {

void count(void* user) { static_cast<std::atomic<int>*>(user)->fetch_add(1); }

// Waits until `counter` reaches `value` (at most ten seconds).
bool reaches(const std::atomic<int>& counter, int value) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter.load() < value) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PeriodicTimer, TimersRunIndependentlyAndStopForGood) {
    std::atomic<int> first{0}, second{0};
    unsigned a = platform::startPeriodicTimer(1, count, &first);
    unsigned b = platform::startPeriodicTimer(2, count, &second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    ASSERT_TRUE(reaches(first, 10));
    platform::stopPeriodicTimer(a);
    int stopped = first.load();
    ASSERT_TRUE(reaches(second, second.load() + 5));  // the other one still runs
    EXPECT_EQ(first.load(), stopped);                   // no call after stop returned
    platform::stopPeriodicTimer(b);
    platform::stopPeriodicTimer(a);  // twice, and unknown ids, are harmless
    platform::stopPeriodicTimer(0);
}

TEST(PeriodicTimer, PeriodAndFaults) {
    unsigned period = 0;
    ASSERT_TRUE(platform::timerMinimumPeriod(period));
    EXPECT_GE(period, 1u);
    EXPECT_TRUE(platform::beginTimerPeriod(1));
    EXPECT_FALSE(platform::beginTimerPeriod(0));
    EXPECT_EQ(platform::startPeriodicTimer(0, count, nullptr), 0u);

    platform::timerFaults() = {true, true, true};
    EXPECT_FALSE(platform::timerMinimumPeriod(period));
    EXPECT_FALSE(platform::beginTimerPeriod(1));
    std::atomic<int> calls{0};
    EXPECT_EQ(platform::startPeriodicTimer(1, count, &calls), 0u);
    platform::timerFaults() = {};
}

}  // namespace
