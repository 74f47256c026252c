// The parts of the periodic timer that do not depend on how it runs: the fault seam and
// the timer period, which Linux and the browser have no system-wide setting for (the
// period only has to be sane). Shared by the thread timer and the browser's.
#include "platform/platform.h"

namespace platform {

TimerFaults& timerFaults() {
    static TimerFaults faults;
    return faults;
}

bool beginTimerPeriod(unsigned periodMs) { return !timerFaults().refusePeriod && periodMs >= 1; }

void endTimerPeriod(unsigned) {}

}  // namespace platform
