// The Windows build renders a video in one process: the spans' processes are started and
// waited on through POSIX calls (span_jobs.cpp). --jobs above 1 is refused while the
// options are read, so the stand-in below is not reached from the command line.
#include <cstdio>

#include "tools/capture/span_jobs.h"

bool buildRunsSpans() { return false; }

int runCaptureInSpans(const CaptureOptions&) {
    std::fputs("vantle-capture: this build renders a video in one process\n", stderr);
    return 1;
}
