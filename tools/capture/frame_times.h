// Frame times of a capture per timeline state, beside a fill baseline measured in the same
// run between the show's frames (five blended full-screen textured quads a frame), so that
// each state's cost reads as a ratio. A frame is timed from before it is drawn until GL has finished it, as it
// would be before a swap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/capture/capture_run.h"

struct FrameTimeFigures {
    int frames = 0;
    double medianMs = 0, p95Ms = 0, worstMs = 0;
};

// Median, 95th percentile (nearest rank) and worst of frame times in ms.
FrameTimeFigures frameTimeFigures(std::vector<double> ms);

struct FrameTimes {
    static constexpr int kStates = 8;
    std::vector<double> perState[kStates];  // ms of each frame drawn in that state
    std::vector<double> baseline;           // ms of each baseline frame
    std::string renderer;                   // GL_RENDERER of the run
};

// The table printed by --frame-times: one row per state that was drawn and the baseline,
// in ms and frames per second, with each state's median over the baseline's median.
std::string frameTimesTable(const FrameTimes& times, int width, int height);

// Times every frame until the show ends, with a baseline frame before every tenth, and
// prints the table on standard output when the run finishes.
std::unique_ptr<FrameSink> makeFrameTimesSink(int width, int height);
