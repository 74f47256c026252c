// Helpers of the scene tests that run the show from its start: reaching a state quickly
// through the real scenes before it, and looking at a read-back frame.
#pragma once

#include <algorithm>

#include "tests/support/offline_show.h"

// Runs the show a frame a second up to and including the frame at `switchMs`, which is
// still drawn in the old state and sets the new one: the next frame is the first one of
// the state that holds from `switchMs`.
inline void runUpToSwitch(OfflineShow& show, int switchMs) { show.runTo(switchMs, 1); }

// The brightest channel value over rows first..last (inclusive), every column.
inline int brightestInRows(const Pixels& frame, int first, int last) {
    int most = 0;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < frame.width; ++x) most = std::max(most, brightest(frame.at(x, y)));
    return most;
}
