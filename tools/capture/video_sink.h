// The capture sink behind --video FILE: every frame of the chosen part is read back into
// one of a few buffers and handed to an encoder thread, which converts and encodes it and
// the show's sound for the frame, so that the GL thread draws the next frame meanwhile
// and waits only when every buffer is still queued. Frames before the part are drawn (the
// show's state depends on them) and only their sound is rendered, to keep the music in
// step, then dropped. Frames drawn between two of the frame rate's (stills at chosen
// times) are not the video's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/capture/audio_capture.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"
#include "tools/capture/video_file.h"

constexpr int kVideoSoundRate = 48000;  // sample rate of every video's sound

std::unique_ptr<FrameSink> makeVideoSink(const CaptureOptions& options);

// The file --video asks for, holding the show's frames from `firstFrame` on.
VideoFileSettings videoFileSettings(const CaptureOptions& options, std::int64_t firstFrame);

// The sound of frame `frame` at `rate`, from its start to the next frame's, as the frame
// drawn at `elapsedMs` left the music (playing or not, at `volume`), into the file.
bool addFrameSound(VideoFile* file, ShowMusic& music, const FrameRate& rate, std::int64_t frame, int elapsedMs,
                   int volume, std::string& error);
