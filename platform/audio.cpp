// The live audio output: one SDL audio device and the shared mixer, which runs in SDL's
// audio callback. The mutex guards the mixer against that callback; SDL is never called
// while it is held, because SDL's own device lock is held around the callback and the two
// would deadlock.
#include "platform/audio.h"

#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace platform::audio {
namespace {

struct Output {
    std::mutex mutex;
    SDL_AudioDeviceID device = 0;  // 0 while not initialised
    Mixer mixer;
};

constexpr std::size_t kBlockFrames = 1024;

// Lives until the process ends: the audio thread may still run while statics are destroyed.
Output& output() {
    static Output* instance = new Output;
    return *instance;
}

void audioCallback(void* user, Uint8* stream, int length) {
    Output& out = *static_cast<Output*>(user);
    auto* target = reinterpret_cast<std::int16_t*>(stream);
    std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
    std::lock_guard<std::mutex> lock(out.mutex);
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        out.mixer.mix(target, block);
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
        frequency = out.mixer.frequency;
    }
    // Decoding starts outside the lock so that a slow file never stalls the output.
    auto channel = openChannel(kind, path, frequency);
    if (!channel) return 0;
    std::lock_guard<std::mutex> lock(out.mutex);
    return out.mixer.add(std::move(channel));
}

bool playMusic(DecoderKind kind, std::uint32_t handle, int fromMs) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    return out.mixer.play(kind, handle, fromMs);
}

}  // namespace

bool init(int frequency) {
    Output& out = output();
    if (out.device != 0) return true;
    if (frequency <= 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The callback cannot run before start(), but its buffers are ready before the open.
    out.mixer.open(frequency, kBlockFrames);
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

bool playModule(std::uint32_t module, int fromMs) { return playMusic(DecoderKind::Module, module, fromMs); }

bool playStream(std::uint32_t stream, int fromMs) { return playMusic(DecoderKind::Stream, stream, fromMs); }

bool isPlaying(std::uint32_t handle) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    const MixChannel* channel = out.mixer.find(handle);
    return channel && channel->playing;
}

void setVolume(int volume) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    if (out.device != 0) out.mixer.volume = clampVolume(volume);
}

void stopChannel(std::uint32_t handle) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    if (MixChannel* channel = out.mixer.find(handle)) channel->playing = false;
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
    out.mixer.closeAll();
    out.device = 0;
    out.mixer.frequency = 0;
}

}  // namespace platform::audio
