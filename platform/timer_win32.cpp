// The 1 ms periodic timer on Windows: the multimedia timer, whose own thread calls back
// at the period set system-wide with timeBeginPeriod.
#include "platform/platform.h"
#include "platform/timer_table.h"
#include "platform/windows_api.h"

#include <mmsystem.h>

#include <memory>

namespace platform {
namespace {

struct PeriodicTimer {
    TimerCallback callback;
    void* user;
};

TimerTable<PeriodicTimer> timers;
unsigned timerResolutionMs = 1;  // the period last begun

void CALLBACK onTimer(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    const auto* timer = reinterpret_cast<const PeriodicTimer*>(user);
    timer->callback(timer->user);
}

}  // namespace

bool timerMinimumPeriod(unsigned& periodMs) {
    if (timerFaults().noCapabilities) return false;
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return false;
    periodMs = caps.wPeriodMin;
    return true;
}

bool beginTimerPeriod(unsigned periodMs) {
    if (timerFaults().refusePeriod || timeBeginPeriod(periodMs) != TIMERR_NOERROR) return false;
    timerResolutionMs = periodMs;
    return true;
}

void endTimerPeriod(unsigned periodMs) { timeEndPeriod(periodMs); }

unsigned startPeriodicTimer(unsigned delayMs, TimerCallback callback, void* user) {
    if (timerFaults().refuseTimer || delayMs == 0 || !callback) return 0;
    auto timer = std::make_unique<PeriodicTimer>(PeriodicTimer{callback, user});
    // Killed synchronously: once timeKillEvent returns, no call is running or to come,
    // and the timer's record can go.
    const MMRESULT id = timeSetEvent(delayMs, timerResolutionMs, onTimer,
                                     reinterpret_cast<DWORD_PTR>(timer.get()),
                                     TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
    if (id == 0) return 0;
    timers.add(id, std::move(timer));
    return id;
}

void stopPeriodicTimer(unsigned id) {
    // The record goes once the timer is killed: its calls read it until then.
    std::unique_ptr<PeriodicTimer> timer = timers.take(id);
    if (timer) timeKillEvent(id);
}

}  // namespace platform
