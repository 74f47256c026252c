// The timer period where the system has no such setting (Linux and the browser): the
// period only has to be sane. Windows sets its real one (timer_win32.cpp).
#include "platform/platform.h"

namespace platform {

bool beginTimerPeriod(unsigned periodMs) { return !timerFaults().refusePeriod && periodMs >= 1; }

void endTimerPeriod(unsigned) {}

}  // namespace platform
