// Stands in for the video files where the capture tool is built without FFmpeg's libraries
// (the Windows build): --video is refused while the options are read, so nothing here is
// reached from the command line.
#include <cstdio>

#include "tools/capture/span_jobs.h"
#include "tools/capture/video_format.h"
#include "tools/capture/video_sink.h"

bool buildWritesVideo() { return false; }

std::unique_ptr<FrameSink> makeVideoSink(const CaptureOptions&) { return nullptr; }

int runCaptureInSpans(const CaptureOptions&) {
    std::fputs("vantle-capture: this build writes no video\n", stderr);
    return 1;
}
