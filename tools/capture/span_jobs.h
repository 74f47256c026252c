// --jobs N: the video's part cut into N spans of frames, each rendered by a process of its
// own (this program again, with --from and --to) into a file beside the video, then joined
// into the video without encoding the pictures again. Each span's file starts with a key
// frame and holds exactly the frames a single run draws there, since every process draws
// the show from its start (frames before its span into a single pixel). The sound is made
// once for the whole part while joining: it depends on the frames' times alone (the music
// starts at a fixed time and the timeline's fade steps with the clock, not the drawing),
// so it is the single run's sound to the sample, with no joins in it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/capture/capture_options.h"

struct FrameSpan {
    std::int64_t first = 0;  // frames first .. end - 1 at the video's rate
    std::int64_t end = 0;
};

// The part's frames cut into `jobs` spans as equal as whole frames allow, in order.
std::vector<FrameSpan> cutIntoSpans(std::int64_t first, std::int64_t end, int jobs);

// Whether this build runs spans: the Linux build does (span_jobs.cpp); the Windows build
// renders a video in one process (span_jobs_win32.cpp), --jobs above 1 refused.
bool buildRunsSpans();

// Runs the capture as options.jobs processes and joins their spans; the exit code.
int runCaptureInSpans(const CaptureOptions& options);
