// The live audio output in the browser: a Web Audio ScriptProcessorNode whose callback
// (on the page's main thread, between the show's frames) asks the shared mixer for each
// block: the same decoders and volume arithmetic as the desktop output. The page makes
// the AudioContext on the viewer's OK click, which browsers require before sound.
#include "platform/audio.h"

#include "platform/audio_mixer.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

namespace platform::audio {
namespace {

struct Output {
    bool open = false;
    Mixer mixer;
    std::vector<std::int16_t> mixed;  // the mixed block
    std::vector<float> block;         // the same handed to the page, interleaved
};

constexpr int kBlockFrames = 2048;  // 46 ms at 44100 Hz

Output& output() {
    static Output instance;
    return instance;
}

// Opens the page's audio output: a processor node of kBlockFrames stereo frames on the
// page's AudioContext (made now if the page has none). False when Web Audio is missing.
EM_JS(int, openPageOutput, (int frequency, int blockFrames), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    let context = Module['vantleAudioContext'];
    if (!context) {
        try { context = new Context({sampleRate: frequency}); } catch (e) { context = new Context(); }
        Module['vantleAudioContext'] = context;
    }
    const node = context.createScriptProcessor(blockFrames, 0, 2);
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const left = out.getChannelData(0), right = out.getChannelData(1);
        const pointer = Module['_vantle_audio_render'](out.length, event.playbackTime);
        const samples = HEAPF32.subarray(pointer >> 2, (pointer >> 2) + 2 * out.length);
        for (let i = 0; i < out.length; ++i) {
            left[i] = samples[2 * i];
            right[i] = samples[2 * i + 1];
        }
        const tap = Module['vantleAudioTap'];
        if (tap) tap(left.slice(), right.slice(), event.playbackTime);
    };
    node.connect(context.destination);
    Module['vantleAudioNode'] = node;
    return 1;
});

EM_JS(void, runPageOutput, (int running), {
    const context = Module['vantleAudioContext'];
    if (!context) return;
    (running ? context.resume() : context.suspend()).catch(() => {});
});

EM_JS(void, closePageOutput, (), {
    const node = Module['vantleAudioNode'];
    if (node) {
        node.onaudioprocess = null;
        node.disconnect();
    }
    Module['vantleAudioNode'] = null;
});

// Notes the audio clock at which the music's first sample sounds, for the page's
// measure of the show clock against the sound.
EM_JS(void, noteMusicStart, (double playbackTime), {
    if (Module['vantleMusicStartTime'] === undefined) Module['vantleMusicStartTime'] = playbackTime;
});

std::uint32_t loadMusic(DecoderKind kind, const std::string& path) {
    Output& out = output();
    if (!out.open) return 0;
    auto channel = openChannel(kind, path, out.mixer.frequency);
    return channel ? out.mixer.add(std::move(channel)) : 0;
}

}  // namespace

bool init(int frequency) {
    Output& out = output();
    if (out.open) return true;
    if (frequency <= 0) return false;
    out.mixer.open(frequency, kBlockFrames);
    out.mixed.assign(kBlockFrames * 2, 0);
    out.block.assign(kBlockFrames * 2, 0.0f);
    if (!openPageOutput(frequency, kBlockFrames)) return false;
    runPageOutput(0);  // paused until start()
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

bool playModule(std::uint32_t module) { return output().mixer.play(DecoderKind::Module, module); }

bool playStream(std::uint32_t stream) { return output().mixer.play(DecoderKind::Stream, stream); }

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

// The processor node's callback: the next `frames` stereo frames (at most one block) of
// every playing channel, mixed at the master volume, as floats; returns their address.
extern "C" EMSCRIPTEN_KEEPALIVE float* vantle_audio_render(int frames, double playbackTime) {
    using namespace platform::audio;
    Output& out = output();
    const std::size_t count = static_cast<std::size_t>(std::clamp(frames, 0, kBlockFrames));
    for (const auto& channel : out.mixer.channels)
        if (channel->playing) noteMusicStart(playbackTime);
    out.mixer.mix(out.mixed.data(), count);
    for (std::size_t i = 0; i < count * 2; ++i) out.block[i] = static_cast<float>(out.mixed[i]) / 32768.0f;
    return out.block.data();
}
