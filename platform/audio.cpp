// The live audio output: one SDL audio device, a table of loaded music, and a mixer that
// runs in SDL's audio callback. The mutex guards the table and the volume against that
// callback; SDL is never called while it is held, because SDL's own device lock is held
// around the callback and the two would deadlock.
#include "platform/audio.h"

#include "platform/audio_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {
namespace {

struct Channel {
    std::uint32_t handle = 0;
    Decoder decoder;
    bool playing = false;
};

struct Output {
    std::mutex mutex;
    SDL_AudioDeviceID device = 0;  // 0 while not initialised
    int frequency = 0;
    int volume = 100;
    std::uint32_t nextHandle = 1;  // never reused, so a stale handle matches nothing
    std::vector<std::unique_ptr<Channel>> channels;
    std::vector<std::int16_t> scratch;  // one decoded block, interleaved
    std::vector<std::int32_t> sum;      // the block's mix before volume and clipping
};

constexpr std::size_t kBlockFrames = 1024;

// Lives until the process ends: the audio thread may still run while statics are destroyed.
Output& output() {
    static Output* instance = new Output;
    return *instance;
}

Channel* findChannel(Output& out, std::uint32_t handle) {
    for (auto& channel : out.channels)
        if (channel->handle == handle) return channel.get();
    return nullptr;
}

// Mixes `frames` frames of every playing channel into `target`.
void mixBlock(Output& out, std::int16_t* target, std::size_t frames) {
    const std::size_t count = frames * 2;
    std::fill(out.sum.begin(), out.sum.begin() + count, 0);
    for (auto& channel : out.channels) {
        if (!channel->playing) continue;
        const std::size_t got = readDecoder(channel->decoder, out.scratch.data(), frames);
        for (std::size_t i = 0; i < got * 2; ++i) out.sum[i] += out.scratch[i];
        if (got < frames) channel->playing = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t value = out.sum[i] * out.volume / 100;
        target[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
    }
}

void audioCallback(void* user, Uint8* stream, int length) {
    Output& out = *static_cast<Output*>(user);
    auto* target = reinterpret_cast<std::int16_t*>(stream);
    std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
    std::lock_guard<std::mutex> lock(out.mutex);
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        mixBlock(out, target, block);
        target += block * 2;
        frames -= block;
    }
}

std::uint32_t loadMusic(DecoderKind kind, const std::string& path) {
    Output& out = output();
    int frequency;
    {
        std::lock_guard<std::mutex> lock(out.mutex);
        if (out.device == 0) return 0;
        frequency = out.frequency;
    }
    // Decoding starts outside the lock so that a slow file never stalls the output.
    auto channel = std::make_unique<Channel>();
    if (!openDecoder(channel->decoder, kind, path, frequency)) {
        closeDecoder(channel->decoder);
        return 0;
    }
    std::lock_guard<std::mutex> lock(out.mutex);
    channel->handle = out.nextHandle++;
    out.channels.push_back(std::move(channel));
    return out.channels.back()->handle;
}

bool playMusic(DecoderKind kind, std::uint32_t handle) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    Channel* channel = findChannel(out, handle);
    if (!channel || channel->decoder.kind != kind || !rewindDecoder(channel->decoder)) return false;
    channel->playing = true;
    return true;
}

}  // namespace

bool init(int frequency) {
    Output& out = output();
    if (out.device != 0) return true;
    if (frequency <= 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The callback cannot run before start(), but its buffers are ready before the open.
    out.scratch.assign(kBlockFrames * 2, 0);
    out.sum.assign(kBlockFrames * 2, 0);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = audioCallback;
    wanted.userdata = &out;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::lock_guard<std::mutex> lock(out.mutex);
    out.frequency = frequency;
    out.volume = 100;
    out.device = device;
    return true;
}

std::uint32_t loadModule(const std::string& path) { return loadMusic(DecoderKind::Module, path); }

std::uint32_t openStream(const std::string& path) { return loadMusic(DecoderKind::Stream, path); }

bool start() {
    Output& out = output();
    if (out.device == 0) return false;
    SDL_PauseAudioDevice(out.device, 0);
    return true;
}

bool playModule(std::uint32_t module) { return playMusic(DecoderKind::Module, module); }

bool playStream(std::uint32_t stream) { return playMusic(DecoderKind::Stream, stream); }

bool isPlaying(std::uint32_t handle) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    const Channel* channel = findChannel(out, handle);
    return channel && channel->playing;
}

void setVolume(int volume) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    if (out.device != 0) out.volume = clampVolume(volume);
}

void stopChannel(std::uint32_t handle) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    if (Channel* channel = findChannel(out, handle)) channel->playing = false;
}

void stop() {
    Output& out = output();
    if (out.device != 0) SDL_PauseAudioDevice(out.device, 1);
}

void free() {
    Output& out = output();
    if (out.device == 0) return;
    // After closing, the callback no longer runs and the table can go without the lock.
    SDL_CloseAudioDevice(out.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::mutex> lock(out.mutex);
    for (auto& channel : out.channels) closeDecoder(channel->decoder);
    out.channels.clear();
    out.device = 0;
    out.frequency = 0;
}

}  // namespace platform::audio
