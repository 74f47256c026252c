// The show's sound for a capture: the music rendered offline frame by frame, silent
// until the frame that starts it and then at the volume the timeline set at each frame.
// ShowMusic renders it for any consumer; AudioTrack writes it to a WAV file, and the
// video sink hands it to the sound encoder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "tools/capture/capture_run.h"
#include "tools/writers/wav_writer.h"

struct ShowMusic {
    platform::audio::OfflineMusic* music = nullptr;  // null: the show runs silent
    int frequency = 0;      // sample rate it renders at
    bool playing = false;   // the music sounds in the span being rendered
    int volume = 100;       // the master volume in that span
    std::vector<std::int16_t> block;
};

// Opens the music the script named, kind chosen by the name as the driver does, to render
// at `frequency`. Music that cannot be opened renders silence and says so on `warning`.
void openShowMusic(ShowMusic& music, const std::string& musicName, int frequency, std::string& warning);
// Renders `count` stereo frames at the current state, handing them on in blocks.
bool renderShowMusic(ShowMusic& music, std::int64_t count,
                     const std::function<bool(const std::int16_t* samples, std::size_t frames)>& take);
void closeShowMusic(ShowMusic& music);
// The state of the span that follows a frame: the music plays from the frame whose clock
// starts it, at the volume the frame left.
void followFrame(ShowMusic& music, int elapsedMs, int volume);

// The rate a music file renders at for a sound track at `soundRate`: tracker modules at
// that rate directly; MP3 streams at the rate the show plays them, to be resampled.
int musicRenderRate(const std::string& musicName, int soundRate);

struct AudioTrack {
    ShowMusic music;
    WavStream wav;
    std::int64_t framesWritten = 0;  // sample frames, from show time 0
};

// Opens the WAV file and the music, both at `rate`. Music that cannot be opened leaves the
// track silent and says so on `warning`; a WAV file that cannot be written is an error.
bool openAudioTrack(AudioTrack& track, const std::string& wavPath, const std::string& musicName, int rate,
                    std::string& error, std::string& warning);
// After a frame whose clock reads `elapsedMs` and which left the master volume at
// `volume`: writes the sound of the show up to `elapsedMs`. The span since the previous
// frame sounds as the previous frame left it, because the show hands the volume over at
// the end of a frame and starts the music at the beginning of one.
bool advanceAudioTrack(AudioTrack& track, int elapsedMs, int volume);
// Completes the WAV file and releases the music.
bool closeAudioTrack(AudioTrack& track, std::string& error);

// The capture sink behind --audio FILE.wav: takes every frame until the show ends, and
// writes its sound at `rate`.
std::unique_ptr<FrameSink> makeAudioSink(const std::string& wavPath, int rate);
