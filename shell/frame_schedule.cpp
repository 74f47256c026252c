// Frame times of the capture: a fixed rate, plus the requested times.
#include "shell/frame_schedule.h"

int FrameSchedule::nextFrameTime() {
    if (elapsed < 0) {
        elapsed = 0;
        while (nextStop < stops.size() && stops[nextStop] <= 0) ++nextStop;
        return elapsed;
    }
    const int onGrid = static_cast<int>(frameTimeMs(rate, gridIndex + 1));
    if (nextStop < stops.size() && stops[nextStop] < onGrid) {
        elapsed = stops[nextStop++];
        return elapsed;
    }
    ++gridIndex;
    elapsed = onGrid;
    if (nextStop < stops.size() && stops[nextStop] == onGrid) ++nextStop;
    return elapsed;
}
