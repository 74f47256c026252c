// The periodic timer's fault seam, shared by every timer.
#include "platform/platform.h"

namespace platform {

TimerFaults& timerFaults() {
    static TimerFaults faults;
    return faults;
}

}  // namespace platform
