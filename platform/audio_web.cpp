// The live audio output in the browser. The page's sound (resources/web/page_sound.js) owns
// the Web Audio output and a ring of blocks that an AudioWorklet plays off the main thread;
// it asks this file for the next block whenever the ring runs low, and this file mixes it
// with the shared mixer: the same decoders and volume arithmetic as the desktop output. The
// mixer runs at whatever rate the output has, read back after it is opened.
#include "platform/audio.h"

#include "platform/audio_mixer.h"
#include "platform/web.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::audio {
namespace {

struct Output {
    bool open = false;
    Mixer mixer;
    std::vector<std::int16_t> mixed;  // the mixed block
    std::vector<float> block;         // the same handed to the page, interleaved
};

constexpr int kBlockFrames = 1024;  // 21 ms at 48000 Hz; the ring holds many

Output& output() {
    static Output instance;
    return instance;
}

// The output's own rate once it is open (on the page's Launch click, or now); 0 when the
// page has no Web Audio.
EM_JS(int, openPageOutput, (int blockFrames), {
    const sound = Module['vantleSound'];
    return sound ? sound.open(blockFrames) : 0;
});

EM_JS(void, askPageRate, (int rate), {
    const sound = Module['vantleSound'];
    if (sound) sound.state.askedRate = rate;
});

EM_JS(void, runPageOutput, (int running), {
    const sound = Module['vantleSound'];
    if (sound) sound.run(running);
});

EM_JS(void, closePageOutput, (), {
    const sound = Module['vantleSound'];
    if (sound) sound.close();
});

EM_JS(void, pageMusicStarts, (), {
    const sound = Module['vantleSound'];
    if (sound) sound.musicStarts();
});

EM_JS(double, pageHeardMusicMs, (), {
    const sound = Module['vantleSound'];
    return sound ? sound.heardMusicMs() : NaN;
});

EM_JS(int, pageSoundHolds, (), {
    const sound = Module['vantleSound'];
    return sound && sound.holds() ? 1 : 0;
});

EM_JS(void, handPageBlock, (const float* samples, int frames), {
    Module['vantleSound'].take(HEAPF32.slice(samples >> 2, (samples >> 2) + 2 * frames));
});

std::uint32_t loadMusic(DecoderKind kind, const std::string& path) {
    Output& out = output();
    if (!out.open) return 0;
    auto channel = openChannel(kind, path, out.mixer.frequency);
    return channel ? out.mixer.add(std::move(channel)) : 0;
}

bool anyPlaying(const Mixer& mixer) {
    return std::any_of(mixer.channels.begin(), mixer.channels.end(),
                       [](const auto& channel) { return channel->playing; });
}

bool playMusic(DecoderKind kind, std::uint32_t handle, int fromMs) {
    Output& out = output();
    const bool wasSilent = !anyPlaying(out.mixer);
    if (!out.mixer.play(kind, handle, fromMs)) return false;
    if (wasSilent) {
        web::noteMusicStart(fromMs > 0);
        pageMusicStarts();
    }
    return true;
}

}  // namespace

bool init(int frequency) {
    Output& out = output();
    if (out.open) return true;
    if (frequency <= 0) return false;
    askPageRate(frequency);
    const int rate = openPageOutput(kBlockFrames);
    if (rate <= 0) return false;
    out.mixer.open(rate, kBlockFrames);
    out.mixed.assign(kBlockFrames * 2, 0);
    out.block.assign(kBlockFrames * 2, 0.0f);
    out.open = true;
    return true;
}

std::uint32_t loadModule(const std::string& path) { return loadMusic(DecoderKind::Module, path); }

// No MP3 decoder in the web build: the show's data carries a tracker module.
std::uint32_t openStream(const std::string&) { return 0; }

bool start() {
    if (!output().open) return false;
    runPageOutput(1);
    return true;
}

bool playModule(std::uint32_t module, int fromMs) { return playMusic(DecoderKind::Module, module, fromMs); }

bool playStream(std::uint32_t stream, int fromMs) { return playMusic(DecoderKind::Stream, stream, fromMs); }

bool isPlaying(std::uint32_t handle) {
    const MixChannel* channel = output().mixer.find(handle);
    return channel && channel->playing;
}

void setVolume(int volume) {
    Output& out = output();
    if (out.open) out.mixer.volume = clampVolume(volume);
}

void stopChannel(std::uint32_t handle) {
    if (MixChannel* channel = output().mixer.find(handle)) channel->playing = false;
}

void stop() {
    if (output().open) runPageOutput(0);
}

void free() {
    Output& out = output();
    if (!out.open) return;
    closePageOutput();
    out.mixer.closeAll();
    out.open = false;
    out.mixer.frequency = 0;
}

}  // namespace platform::audio

namespace platform::web {

void askSoundRate(int frequency) { audio::askPageRate(frequency); }

// Asked with or without an output: the viewer's pause holds the show either way.
bool soundHolds() { return audio::pageSoundHolds() != 0; }

double heardMusicMs() {
    audio::Output& out = audio::output();
    if (!out.open) return NAN;
    const double heard = audio::pageHeardMusicMs();  // also tops the page's ring up
    return audio::anyPlaying(out.mixer) ? heard : NAN;
}

}  // namespace platform::web

// The page's ring wants a block: the next `frames` stereo frames (at most one block) of every
// playing channel, mixed at the master volume, handed to the page as floats.
extern "C" EMSCRIPTEN_KEEPALIVE void vantle_audio_mix(int frames) {
    using namespace platform::audio;
    Output& out = output();
    if (!out.open) return;
    const std::size_t count = static_cast<std::size_t>(std::clamp(frames, 0, kBlockFrames));
    out.mixer.mix(out.mixed.data(), count);
    for (std::size_t i = 0; i < count * 2; ++i) out.block[i] = static_cast<float>(out.mixed[i]) / 32768.0f;
    handPageBlock(out.block.data(), static_cast<int>(count));
}
