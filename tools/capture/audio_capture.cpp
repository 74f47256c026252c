// The capture's sound track, rendered offline alongside the frames.
#include "tools/capture/audio_capture.h"

#include <algorithm>
#include <cstdio>

#include "shell/driver.h"
#include "shell/music_player.h"
#include "shell/timeline.h"

namespace {

constexpr std::int64_t kBlockFrames = 4096;

// Sample frames from show time 0 to `elapsedMs`; each frame's share is this difference,
// so the remainders of 44100 × ms / 1000 are carried rather than lost.
std::int64_t framesUntil(int elapsedMs) {
    return static_cast<std::int64_t>(kMusicFrequency) * elapsedMs / 1000;
}

// Appends `count` frames: the music at the span's volume while it plays and has samples
// left, silence otherwise.
bool writeSpan(AudioTrack& track, std::int64_t count) {
    while (count > 0) {
        const std::int64_t size = std::min(count, kBlockFrames);
        std::size_t got = 0;
        if (track.playing && track.music)
            got = platform::audio::renderOffline(track.music, track.block.data(),
                                                 static_cast<std::size_t>(size), track.volume);
        std::fill(track.block.begin() + 2 * got, track.block.begin() + 2 * size, 0);
        if (!track.wav.append(track.block.data(), static_cast<std::size_t>(size))) return false;
        track.framesWritten += size;
        count -= size;
    }
    return true;
}

struct AudioSink : FrameSink {
    std::string wavPath;
    AudioTrack track;
    bool showOver = false;

    bool begin(std::string& error) override {
        std::string warning;
        if (!openAudioTrack(track, wavPath, show().musicFileName, error, warning)) return false;
        if (!warning.empty()) std::fprintf(stderr, "vantle-capture: %s\n", warning.c_str());
        return true;
    }
    bool takeFrame(const CapturedFrame& frame, std::string& error) override {
        if (!advanceAudioTrack(track, frame.elapsedMs, frame.volume)) {
            error = "cannot write " + wavPath;
            return false;
        }
        showOver = frame.elapsedMs >= Timeline::kEndMs;
        return true;
    }
    bool done() const override { return showOver; }
    bool finish(std::string& error) override { return closeAudioTrack(track, error); }
};

}  // namespace

bool openAudioTrack(AudioTrack& track, const std::string& wavPath, const std::string& musicName,
                    std::string& error, std::string& warning) {
    track.block.assign(2 * kBlockFrames, 0);
    if (!track.wav.open(wavPath, 2, kMusicFrequency)) {
        error = "cannot write " + wavPath;
        return false;
    }
    const bool stream = musicKindForName(musicName) == MusicKind::Stream;
    track.music = platform::audio::openOffline(musicName, stream, kMusicFrequency);
    if (!track.music)
        warning = "the music \"" + musicName + "\" cannot be played; the sound track is silent";
    return true;
}

bool advanceAudioTrack(AudioTrack& track, int elapsedMs, int volume) {
    if (!writeSpan(track, framesUntil(elapsedMs) - track.framesWritten)) return false;
    track.playing = elapsedMs >= Timeline::kMusicStartMs;
    track.volume = volume;
    return true;
}

bool closeAudioTrack(AudioTrack& track, std::string& error) {
    platform::audio::closeOffline(track.music);
    track.music = nullptr;
    if (!track.wav.finish()) {
        error = "cannot complete the sound track file";
        return false;
    }
    return true;
}

std::unique_ptr<FrameSink> makeAudioSink(const std::string& wavPath) {
    auto sink = std::make_unique<AudioSink>();
    sink->wavPath = wavPath;
    return sink;
}
