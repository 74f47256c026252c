// A show started at a moment other than its beginning: the capture tool's --from and the
// page's link to a moment (#t=83.5). The show's state at a moment depends on every frame
// before it, so those frames are drawn, at a fixed frame rate and unseen (into a single
// pixel: every GL call and all state the same, almost nothing filled), as fast as they go;
// the music is placed at the moment's point of the module.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/frame_rate.h"

struct StartTime {
    int ms = 0;      // show time of the moment; 0: the beginning
    FrameRate rate;  // the fixed rate the frames before it are drawn at
};

// The first frame of the rate at or after the moment, and its show time.
std::int64_t firstFrameOf(const StartTime& start);
std::int64_t firstFrameMsOf(const StartTime& start);
// A frame at `elapsedMs` comes before the moment: it is drawn unseen.
bool beforeStart(const StartTime& start, int elapsedMs);
// Marks the next picture, drawn at `elapsedMs`, unseen when it comes before the moment.
void drawUnseenBeforeStart(const StartTime& start, int elapsedMs);

// Seconds from the beginning of the show with up to three decimals ("83.5"), at most the
// show's end; read into ms. A refusal names `name` and what it takes, never the text.
bool readStartSeconds(const std::string& name, const std::string& text, int& ms, std::string& error);

// After start-up, the live show from the moment: draws the frames before it on a manual
// clock (`between` runs after each, for a caller that must hand control back now and
// then), then starts the live clock at the moment and the music at its point there.
void runFramesBeforeStart(const StartTime& start, const std::function<void(int elapsedMs)>& between);
