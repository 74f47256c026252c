// The capture's sound track, rendered offline alongside the frames.
#include "tools/capture/audio_capture.h"

#include <algorithm>
#include <cstdio>

#include "shell/driver.h"
#include "shell/music_player.h"
#include "shell/timeline.h"

namespace {

// Frames rendered per pass; the shared block holds twice as many samples, since the track is
// stereo with left and right interleaved.
constexpr std::int64_t kBlockFrames = 4096;

// Sample frames at `rate` from show time 0 to `elapsedMs`; each frame's share is this
// difference, so the remainders of rate × ms / 1000 are carried rather than lost.
std::int64_t framesUntil(int rate, int elapsedMs) {
    // At 22050 Hz, 15 ms gives 330 frames (330.75 truncated) and 30 ms gives 661, so the second
    // frame's share is 331. The 64-bit product keeps rate × ms from overflowing int.
    return static_cast<std::int64_t>(rate) * elapsedMs / 1000;
}

struct AudioSink : FrameSink {
    std::string wavPath;
    int rate = kMusicFrequency;
    AudioTrack track;
    // Set once a frame reaches the timeline's end; done() reports it so capture stops.
    bool showOver = false;

    bool begin(std::string& error) override {
        std::string warning;
        if (!openAudioTrack(track, wavPath, show().musicFileName, rate, error, warning)) return false;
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
    // Needs only each frame's time and volume, never the picture.
    bool wantsPicture(int) const override { return false; }
    bool finish(std::string& error) override { return closeAudioTrack(track, error); }
    int lastMs() const override { return Timeline::kEndMs; }
};

}  // namespace

void openShowMusic(ShowMusic& music, const std::string& musicName, int frequency, std::string& warning) {
    music.frequency = frequency;
    // Zeroed so that a silent track can be written even when no music opens.
    music.block.assign(2 * kBlockFrames, 0);
    const bool stream = musicKindForName(musicName) == MusicKind::Stream;
    music.music = platform::audio::openOffline(musicName, stream, frequency);
    // A null music is kept, and renderShowMusic then writes zeros for every frame.
    if (!music.music)
        warning = "the music \"" + musicName + "\" cannot be played; the sound track is silent";
}

bool renderShowMusic(ShowMusic& music, std::int64_t count,
                     const std::function<bool(const std::int16_t*, std::size_t)>& take) {
    while (count > 0) {
        // Passes of at most 4096 frames: a count of 10000 goes as 4096, 4096 and 1808. A count of
        // zero or less writes nothing and returns true.
        const std::int64_t size = std::min(count, kBlockFrames);
        std::size_t got = 0;
        if (music.playing && music.music)
            got = platform::audio::renderOffline(music.music, music.block.data(),
                                                 static_cast<std::size_t>(size), music.volume);
        // Frames the renderer did not supply, or all of them while the music is stopped, are
        // written as silence, so take always gets `size` full frames.
        std::fill(music.block.begin() + 2 * got, music.block.begin() + 2 * size, 0);
        // Stops at the first refused block, and the remaining frames are not rendered.
        if (!take(music.block.data(), static_cast<std::size_t>(size))) return false;
        count -= size;
    }
    return true;
}

void closeShowMusic(ShowMusic& music) {
    platform::audio::closeOffline(music.music);
    music.music = nullptr;
}

void followFrame(ShowMusic& music, int elapsedMs, int volume) {
    // Before the music's start time, whole blocks stay silent.
    music.playing = elapsedMs >= Timeline::kMusicStartMs;
    music.volume = volume;
}

int musicRenderRate(const std::string& musicName, int soundRate) {
    return musicKindForName(musicName) == MusicKind::Stream ? kMusicFrequency : soundRate;
}

bool openAudioTrack(AudioTrack& track, const std::string& wavPath, const std::string& musicName, int rate,
                    std::string& error, std::string& warning) {
    if (!track.wav.open(wavPath, 2, rate)) {
        error = "cannot write " + wavPath;
        return false;
    }
    openShowMusic(track.music, musicName, rate, warning);
    return true;
}

bool advanceAudioTrack(AudioTrack& track, int elapsedMs, int volume) {
    // Renders only what the new time adds beyond what is already written. If the time goes
    // backwards, the count is negative and nothing is written.
    const bool written = renderShowMusic(track.music, framesUntil(track.music.frequency, elapsedMs) - track.framesWritten,
                                         [&](const std::int16_t* samples, std::size_t frames) {
                                             track.framesWritten += static_cast<std::int64_t>(frames);
                                             return track.wav.append(samples, frames);
                                         });
    // Comes after rendering, so this frame's start flag and volume govern the audio up to the next
    // frame's time, not the span before it.
    followFrame(track.music, elapsedMs, volume);
    return written;
}

bool closeAudioTrack(AudioTrack& track, std::string& error) {
    // The music is released even when finishing the file fails.
    closeShowMusic(track.music);
    if (!track.wav.finish()) {
        error = "cannot complete the sound track file";
        return false;
    }
    return true;
}

std::unique_ptr<FrameSink> makeAudioSink(const std::string& wavPath, int rate) {
    auto sink = std::make_unique<AudioSink>();
    sink->wavPath = wavPath;
    // The rate is used both for the WAV file and for rendering the music.
    sink->rate = rate;
    return sink;
}
