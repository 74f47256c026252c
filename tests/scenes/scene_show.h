// Helpers of the scene tests that run the show: reaching a state quickly, the GL state a
// scene finds when the scene before it leaves it, and looking at a read-back frame.
#pragma once

#include <GL/gl.h>

#include <algorithm>

#include "tests/support/offline_show.h"

// Runs the show a frame a second up to and including the frame at `switchMs`, which is
// still drawn in the old state and sets the new one: the next frame is the first one of
// the state that holds from `switchMs`.
inline void runUpToSwitch(OfflineShow& show, int switchMs) { show.runTo(switchMs, 1); }

// What the credits scene leaves for the street scene: depth testing off, line smoothing
// on (from the city scene) and a blend function of its own. Once the real scenes run
// before, this changes nothing.
inline void leaveAsTheCreditsScene() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);
    glBlendFunc(GL_ONE, GL_ONE);
}

// Overlay space to window pixels of a read-back frame (row 0 at the top).
inline int pixelColumn(const Pixels& frame, float x) { return static_cast<int>(x * frame.width); }
inline int pixelRow(const Pixels& frame, float y) { return static_cast<int>(y / 0.75f * frame.height); }

inline int brightest(Rgb c) { return std::max({c.r, c.g, c.b}); }

// The brightest channel value over rows first..last (inclusive), every column.
inline int brightestInRows(const Pixels& frame, int first, int last) {
    int most = 0;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < frame.width; ++x) most = std::max(most, brightest(frame.at(x, y)));
    return most;
}
