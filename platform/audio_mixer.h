// The live outputs' mixer, shared by the desktop device and the browser's Web Audio node:
// a table of loaded music with never-reused handles, and the mix of every playing channel
// at the master volume, block by block. The caller guards it against its audio callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_decoder.h"

namespace platform::audio {

struct MixChannel {
    std::uint32_t handle = 0;
    Decoder decoder;
    bool playing = false;
};

struct Mixer {
    int frequency = 0;
    int volume = 100;
    std::uint32_t nextHandle = 1;  // never reused, so a stale handle matches nothing
    std::vector<std::unique_ptr<MixChannel>> channels;
    std::vector<std::int16_t> scratch;  // one decoded block, interleaved
    std::vector<std::int32_t> sum;      // the block's mix before volume and clipping
    std::size_t blockFrames = 0;

    // Ready to mix blocks of up to `frames` stereo frames at `rate`, volume 100.
    void open(int rate, std::size_t frames);
    MixChannel* find(std::uint32_t handle);
    // Takes a channel whose decoder is open; returns its new handle.
    std::uint32_t add(std::unique_ptr<MixChannel> channel);
    // Starts the channel if it holds music of `kind`: from the beginning, or `fromMs` into
    // the music (decoded from the beginning and dropped up to there, so that the samples
    // after it are those of music played from the beginning).
    bool play(DecoderKind kind, std::uint32_t handle, int fromMs = 0);
    // Mixes `frames` (at most one block) of every playing channel into `target`; a channel
    // that runs out stops.
    void mix(std::int16_t* target, std::size_t frames);
    // Closes every channel's decoder and forgets them.
    void closeAll();
};

// A channel for the music at `path`, its decoder opened at `frequency`; null when the
// file cannot be decoded. Done outside any lock: opening a file may take a while.
std::unique_ptr<MixChannel> openChannel(DecoderKind kind, const std::string& path, int frequency);

}  // namespace platform::audio
