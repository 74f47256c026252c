// The capture's progress on stderr: on a terminal one line redrawn in place (a bar,
// frame n of N, percent, show time, frames per second, time left); otherwise one line at
// each tenth of the way, for logs; nothing when quiet.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

struct ProgressFigures {
    std::int64_t frame = 0;   // frames drawn
    std::int64_t total = 0;   // frames the run draws
    int showMs = 0;           // show time of the last frame drawn
    double seconds = 0;       // since the first frame
};

// "[#####...............]  25%  frame 2498/9990  show 41.6 s  37.9 fps  3:17 left" on a
// terminal; the same without the bar otherwise.
std::string progressLine(const ProgressFigures& figures, bool bar);

struct CaptureProgress {
    std::FILE* out = nullptr;  // null: quiet
    bool terminal = false;
    std::int64_t total = 0;
    int tenthsShown = 0;
    bool lineOpen = false;     // a terminal line waits for its end
    std::chrono::steady_clock::time_point started, drawn;
};

// Shows progress on `out` (stderr in the tool) unless quiet; `terminal` chooses the form.
void startProgress(CaptureProgress& progress, std::FILE* out, bool terminal, std::int64_t totalFrames);
void showProgress(CaptureProgress& progress, std::int64_t framesDrawn, int showMs);
// Ends the terminal line, so that what follows starts on a line of its own.
void endProgress(CaptureProgress& progress);
