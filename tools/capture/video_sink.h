// The capture sink behind --video FILE: every frame of the chosen part is read back into
// one of a few buffers and handed to an encoder thread, which converts and encodes it and
// the show's sound for the frame, so that the GL thread draws the next frame meanwhile
// and waits only when every buffer is still queued. Frames before the part are drawn (the
// show's state depends on them) and only their sound is rendered, to keep the music in
// step, then dropped. Frames drawn between two of the frame rate's (stills at chosen
// times) are not the video's.
#pragma once

#include <memory>

#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"

std::unique_ptr<FrameSink> makeVideoSink(const CaptureOptions& options);
