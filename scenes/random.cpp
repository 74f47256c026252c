// The process-wide random generator and its calendar-time seeding.
#include "scenes/random.h"

#include "platform/platform.h"

RandomGenerator& showRandom() {
    static RandomGenerator instance;
    return instance;
}

void seedShowRandomFromClock() {
    showRandom().seed(static_cast<std::uint32_t>(platform::calendarTimeSeconds()));
}
