// The 1 ms periodic timer: a thread that sleeps to absolute deadlines on the monotonic
// clock, so the number of calls keeps pace with wall time instead of drifting.
#include "platform/platform.h"
#include "platform/timer_table.h"

#include <errno.h>
#include <time.h>

#include <atomic>
#include <memory>
#include <thread>

namespace platform {
namespace {

// Owned by the table once started; its thread reads stopping before each sleep and again after it.
struct PeriodicTimer {
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// Ids count up from 1, so 0 is left free to mean a refused start.
TimerTable<PeriodicTimer> timers;
std::atomic<unsigned> lastTimerId{0};

// Carries whole seconds out of the nanoseconds: 999,500,000 ns plus 1 ms gives 1,000,500,000,
// which becomes 500,000 ns and one more second.
void addMs(timespec& at, unsigned ms) {
    at.tv_nsec += static_cast<long>(ms) * 1000000L;
    while (at.tv_nsec >= 1000000000L) {
        at.tv_nsec -= 1000000000L;
        at.tv_sec += 1;
    }
}

void runTimer(PeriodicTimer* timer, unsigned delayMs, TimerCallback callback, void* user) {
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    while (!timer->stopping.load(std::memory_order_relaxed)) {
        addMs(deadline, delayMs);
        // Each deadline is the previous one plus delayMs, so a late wake-up does not push later
        // calls back; an interrupted sleep resumes toward the same absolute deadline.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
        if (timer->stopping.load(std::memory_order_relaxed)) break;
        callback(user);
    }
}

}  // namespace

bool timerMinimumPeriod(unsigned& periodMs) {
    if (timerFaults().noCapabilities) return false;
    timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return false;
    long long ns = static_cast<long long>(resolution.tv_sec) * 1000000000LL + resolution.tv_nsec;
    // Rounds up to whole ms: 1 ns gives 1, and 1,000,001 ns gives 2.
    periodMs = static_cast<unsigned>((ns + 999999) / 1000000);
    return true;
}

unsigned startPeriodicTimer(unsigned delayMs, TimerCallback callback, void* user) {
    if (timerFaults().refuseTimer || delayMs == 0 || !callback) return 0;
    auto timer = std::make_unique<PeriodicTimer>();
    timer->thread = std::thread(runTimer, timer.get(), delayMs, callback, user);
    const unsigned id = ++lastTimerId;
    timers.add(id, std::move(timer));
    return id;
}

void stopPeriodicTimer(unsigned id) {
    std::unique_ptr<PeriodicTimer> timer = timers.take(id);
    if (!timer) return;
    timer->stopping.store(true, std::memory_order_relaxed);
    // Waits out the current sleep and any running callback, so it must not be called from the
    // callback itself.
    timer->thread.join();
}

}  // namespace platform
