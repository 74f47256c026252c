// Frame times of a capture per timeline state, beside a fill baseline measured in the same
// run between the show's frames (five blended full-screen textured quads a frame), so that
// each state's cost reads as a ratio. A frame is timed from before it is drawn until GL has
// finished it and its picture is placed in the frame, as it would be before a swap.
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
    std::vector<double> baseline[kStates];  // ms of each baseline frame, by the state it preceded
    std::vector<double> placing;            // ms of placing a picture in the frame, measured alone
    std::string renderer;                   // GL_RENDERER of the run
};

// The table printed by --frame-times for a picture of width x height placed in frames of
// outputWidth x outputHeight (0: the picture's size): the whole run's baseline, the cost
// of placing the picture, and one row per state that was drawn, in ms and frames per
// second, with the median of the baseline frames measured during that state and the
// state's median over it.
std::string frameTimesTable(const FrameTimes& times, int width, int height, int outputWidth = 0,
                            int outputHeight = 0);

// Times every frame (drawing and placing its picture) until the show ends, with a baseline
// frame and a placing of the picture alone before every tenth, and prints the table on
// standard output when the run finishes.
std::unique_ptr<FrameSink> makeFrameTimesSink(const CaptureOptions& options);
