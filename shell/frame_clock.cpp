// The frame clock: a 1 ms timer counts show time; ticks turn it into frame deltas.
#include "shell/frame_clock.h"

#include "platform/platform.h"

namespace {

void countOneMs(void* user) {
    static_cast<FrameClock*>(user)->counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

bool FrameClock::start(std::int32_t fromMs) {
    previous = fromMs;
    counter.store(fromMs, std::memory_order_relaxed);
    unsigned minimum = 0;
    if (!platform::timerMinimumPeriod(minimum)) return false;
    period = minimum < 1 ? 1 : minimum;
    if (!platform::beginTimerPeriod(period)) {
        platform::messageBox("Timing error", "ERROR", platform::BoxButtons::Ok,
                             platform::BoxIcon::None);
        return false;
    }
    // A timer that cannot be made goes unnoticed: the counter simply stays 0.
    timerId = platform::startPeriodicTimer(1, countOneMs, this);
    return true;
}

void FrameClock::startManual() {
    stop();
    previous = 0;
    counter.store(0, std::memory_order_relaxed);
}

void FrameClock::advanceManual(std::int32_t ms) {
    counter.fetch_add(ms, std::memory_order_relaxed);
}

int FrameClock::tick() {
    std::int32_t now = counter.load(std::memory_order_relaxed);
    delta = now - previous;
    previous = now;
    step = static_cast<float>(delta) * kStepPerMs;
    return delta;
}

void FrameClock::stop() {
    platform::stopPeriodicTimer(timerId);
    timerId = 0;
    if (period != 0) platform::endTimerPeriod(period);
}

FrameClock& frameClock() {
    static FrameClock instance;
    return instance;
}
