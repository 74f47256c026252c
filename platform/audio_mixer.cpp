// The mixer both live outputs share.
#include "platform/audio_mixer.h"

#include <algorithm>

namespace platform::audio {

// Resets the volume to 100 and sizes both buffers for one block of interleaved stereo, two samples
// a frame, so 1024 frames give 2048 entries each.
void Mixer::open(int rate, std::size_t frames) {
    frequency = rate;
    volume = 100;
    blockFrames = frames;
    scratch.assign(frames * 2, 0);
    sum.assign(frames * 2, 0);
}

MixChannel* Mixer::find(std::uint32_t handle) {
    for (auto& channel : channels)
        if (channel->handle == handle) return channel.get();
    return nullptr;
}

std::uint32_t Mixer::add(std::unique_ptr<MixChannel> channel) {
    channel->handle = nextHandle++;
    channels.push_back(std::move(channel));
    return channels.back()->handle;
}

bool Mixer::play(DecoderKind kind, std::uint32_t handle, int fromMs) {
    MixChannel* channel = find(handle);
    if (!channel || channel->decoder.kind != kind || !rewindDecoder(channel->decoder)) return false;
    // Frames to drop before playing; a negative fromMs counts as 0. At 48000 Hz, fromMs 1500 gives
    // 72000 frames, read into scratch at most a block at a time and thrown away. Music shorter
    // than that ends the loop early; the channel still starts, and its first mix reads nothing and
    // stops it.
    std::int64_t skip = static_cast<std::int64_t>(frequency) * std::max(fromMs, 0) / 1000;
    while (skip > 0) {
        const std::size_t frames = static_cast<std::size_t>(std::min<std::int64_t>(skip, blockFrames));
        if (readDecoder(channel->decoder, scratch.data(), frames) < frames) break;
        skip -= static_cast<std::int64_t>(frames);
    }
    channel->playing = true;
    return true;
}

void Mixer::mix(std::int16_t* target, std::size_t frames) {
    // Clamped because scratch and sum hold only one block. The sums are 32-bit so that two
    // channels at 30000 can reach 60000 before volume and clipping: at volume 50 that becomes
    // 30000, and at 100 it clips to 32767.
    frames = std::min(frames, blockFrames);
    const std::size_t count = frames * 2;
    std::fill(sum.begin(), sum.begin() + count, 0);
    for (auto& channel : channels) {
        if (!channel->playing) continue;
        const std::size_t got = readDecoder(channel->decoder, scratch.data(), frames);
        for (std::size_t i = 0; i < got * 2; ++i) sum[i] += scratch[i];
        if (got < frames) channel->playing = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t value = sum[i] * volume / 100;
        target[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
    }
}

void Mixer::closeAll() {
    for (auto& channel : channels) closeDecoder(channel->decoder);
    channels.clear();
}

std::unique_ptr<MixChannel> openChannel(DecoderKind kind, const std::string& path, int frequency) {
    auto channel = std::make_unique<MixChannel>();
    if (!openDecoder(channel->decoder, kind, path, frequency)) {
        closeDecoder(channel->decoder);
        return nullptr;
    }
    return channel;
}

}  // namespace platform::audio
