// Show time per frame of an offline run (the capture tool, the page's offline mode): a
// fixed frame rate in whole ms (16 and 17 ms at 60 fps, so that frame n lands on
// floor(n * 1000 / rate) exactly, also at fractional rates), with a frame added at each
// requested time that falls between two of them.
#pragma once

#include <cstddef>
#include <vector>

#include "shell/frame_rate.h"

struct FrameSchedule {
    FrameRate rate;          // 60 fps by default
    std::vector<int> stops;  // sorted show times that must get a frame of their own
    long gridIndex = 0;      // frames of the fixed rate taken so far
    int elapsed = -1;        // show time of the last frame; -1 before the first
    std::size_t nextStop = 0;

    // The show time of the next frame (0 for the first).
    int nextFrameTime();
    // The ms the clock advances before the next frame.
    int nextFrameMs() {
        int before = elapsed < 0 ? 0 : elapsed;
        return nextFrameTime() - before;
    }
};
