// The show's sound for a capture: the music rendered offline frame by frame, silent
// until the frame that starts it and then at the volume the timeline set at each frame,
// written to a WAV file so that a captured video sounds as the show does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "tools/capture/capture_run.h"
#include "tools/writers/wav_writer.h"

struct AudioTrack {
    platform::audio::OfflineMusic* music = nullptr;  // null: the show runs silent
    WavStream wav;
    std::int64_t framesWritten = 0;  // sample frames, from show time 0
    bool playing = false;            // the music sounds in the span being written
    int volume = 100;                // the master volume in that span
    std::vector<std::int16_t> block;
};

// Opens the WAV file and the music the script named (kind chosen by the name, as the
// driver does). Music that cannot be opened leaves the track silent and says so on
// `warning`; a WAV file that cannot be written is an error.
bool openAudioTrack(AudioTrack& track, const std::string& wavPath, const std::string& musicName,
                    std::string& error, std::string& warning);
// After a frame whose clock reads `elapsedMs` and which left the master volume at
// `volume`: writes the sound of the show up to `elapsedMs`. The span since the previous
// frame sounds as the previous frame left it, because the show hands the volume over at
// the end of a frame and starts the music at the beginning of one.
bool advanceAudioTrack(AudioTrack& track, int elapsedMs, int volume);
// Completes the WAV file and releases the music.
bool closeAudioTrack(AudioTrack& track, std::string& error);

// The capture sink behind --audio FILE.wav: takes every frame until the show ends.
std::unique_ptr<FrameSink> makeAudioSink(const std::string& wavPath);
