// The 1 ms periodic timer in the browser. The page has no threads, so a timer counts its
// calls by wall time: whenever the show hands control back to the browser and the message
// loop turns again, each timer makes up every call whose deadline has passed. The count
// keeps pace with wall time as the thread-based timer does, in steps of one frame.
#include "platform/platform.h"
#include "platform/web.h"

#include <emscripten.h>

#include <map>

namespace platform {
namespace {

struct PeriodicTimer {
    double startMs = 0;      // wall time of the start
    unsigned delayMs = 1;
    long long calls = 0;     // calls made so far
    TimerCallback callback = nullptr;
    void* user = nullptr;
};

std::map<unsigned, PeriodicTimer> timers;
unsigned lastTimerId = 0;

}  // namespace

bool timerMinimumPeriod(unsigned& periodMs) {
    if (timerFaults().noCapabilities) return false;
    periodMs = 1;
    return true;
}

unsigned startPeriodicTimer(unsigned delayMs, TimerCallback callback, void* user) {
    if (timerFaults().refuseTimer || delayMs == 0 || !callback) return 0;
    PeriodicTimer timer;
    timer.startMs = emscripten_get_now();
    timer.delayMs = delayMs;
    timer.callback = callback;
    timer.user = user;
    timers[++lastTimerId] = timer;
    return lastTimerId;
}

void stopPeriodicTimer(unsigned id) { timers.erase(id); }

namespace web {

void runDueTimers() {
    const double now = emscripten_get_now();
    for (auto& [id, timer] : timers) {
        const auto due = static_cast<long long>((now - timer.startMs) / timer.delayMs);
        for (; timer.calls < due; ++timer.calls) timer.callback(timer.user);
    }
}

}  // namespace web
}  // namespace platform
