// The 1 ms periodic timer in the browser. The page has no threads, so a timer counts its
// calls by a clock: whenever the show hands control back to the browser and the message
// loop turns again, each timer makes up every call whose deadline has passed. The clock
// keeps pace with wall time as the thread-based timer does, and with the sound heard while
// the music plays (sound_clock_web.cpp); the count moves in steps of one frame.
#include "platform/platform.h"
#include "platform/web.h"

#include <emscripten.h>

#include <map>

namespace platform {
namespace {

struct PeriodicTimer {
    double startMs = 0;      // the timers' clock at the start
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
    timer.startMs = web::timerClockMs();
    timer.delayMs = delayMs;
    timer.callback = callback;
    timer.user = user;
    timers[++lastTimerId] = timer;
    return lastTimerId;
}

void stopPeriodicTimer(unsigned id) { timers.erase(id); }

namespace web {

void runDueTimers() {
    const double now = timerClockMs();
    for (auto& [id, timer] : timers) {
        const auto due = static_cast<long long>((now - timer.startMs) / timer.delayMs);
        for (; timer.calls < due; ++timer.calls) timer.callback(timer.user);
    }
}

}  // namespace web
}  // namespace platform
