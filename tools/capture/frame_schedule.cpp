// Frame times of the capture: a fixed rate, plus the requested times.
#include "tools/capture/frame_schedule.h"

namespace {

int gridTime(long index, int fps) { return static_cast<int>(index * 1000L / fps); }

}  // namespace

int FrameSchedule::nextFrameTime() {
    if (elapsed < 0) {
        elapsed = 0;
        while (nextStop < stops.size() && stops[nextStop] <= 0) ++nextStop;
        return elapsed;
    }
    int onGrid = gridTime(gridIndex + 1, fps);
    if (nextStop < stops.size() && stops[nextStop] < onGrid) {
        elapsed = stops[nextStop++];
        return elapsed;
    }
    ++gridIndex;
    elapsed = onGrid;
    if (nextStop < stops.size() && stops[nextStop] == onGrid) ++nextStop;
    return elapsed;
}
