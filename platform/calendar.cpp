// Calendar time, with a fixed value for repeatable runs.
#include "platform/platform.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {
std::atomic<std::int64_t> fixedSeconds{-1};
}

std::int64_t calendarTimeSeconds() {
    std::int64_t fixed = fixedSeconds.load();
    return fixed >= 0 ? fixed : static_cast<std::int64_t>(std::time(nullptr));
}

void setFixedCalendarTime(std::int64_t seconds) { fixedSeconds.store(seconds); }

}  // namespace platform
