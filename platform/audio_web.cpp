// The live audio output in the browser: a Web Audio ScriptProcessorNode whose callback
// (on the page's main thread, between the show's frames) asks the mixer below for each
// block; the same decoders and volume arithmetic as the desktop output. The page makes
// the AudioContext on the viewer's OK click, which browsers require before sound.
#include "platform/audio.h"

#include "platform/audio_decoder.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::audio {
namespace {

struct Channel {
    std::uint32_t handle = 0;
    Decoder decoder;
    bool playing = false;
};

struct Output {
    bool open = false;
    int frequency = 0;
    int volume = 100;
    std::uint32_t nextHandle = 1;  // never reused, so a stale handle matches nothing
    std::vector<std::unique_ptr<Channel>> channels;
    std::vector<std::int16_t> scratch;  // one decoded block, interleaved
    std::vector<std::int32_t> sum;      // the block's mix before volume and clipping
    std::vector<float> block;           // the mixed block handed to the page, interleaved
};

constexpr int kBlockFrames = 2048;  // 46 ms at 44100 Hz

Output& output() {
    static Output instance;
    return instance;
}

Channel* findChannel(Output& out, std::uint32_t handle) {
    for (auto& channel : out.channels)
        if (channel->handle == handle) return channel.get();
    return nullptr;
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
    auto channel = std::make_unique<Channel>();
    if (!openDecoder(channel->decoder, kind, path, out.frequency)) {
        closeDecoder(channel->decoder);
        return 0;
    }
    channel->handle = out.nextHandle++;
    out.channels.push_back(std::move(channel));
    return out.channels.back()->handle;
}

bool playMusic(DecoderKind kind, std::uint32_t handle) {
    Channel* channel = findChannel(output(), handle);
    if (!channel || channel->decoder.kind != kind || !rewindDecoder(channel->decoder)) return false;
    channel->playing = true;
    return true;
}

}  // namespace

bool init(int frequency) {
    Output& out = output();
    if (out.open) return true;
    if (frequency <= 0) return false;
    out.scratch.assign(kBlockFrames * 2, 0);
    out.sum.assign(kBlockFrames * 2, 0);
    out.block.assign(kBlockFrames * 2, 0.0f);
    out.frequency = frequency;
    out.volume = 100;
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

bool playModule(std::uint32_t module) { return playMusic(DecoderKind::Module, module); }

bool playStream(std::uint32_t stream) { return playMusic(DecoderKind::Stream, stream); }

bool isPlaying(std::uint32_t handle) {
    const Channel* channel = findChannel(output(), handle);
    return channel && channel->playing;
}

void setVolume(int volume) {
    Output& out = output();
    if (out.open) out.volume = clampVolume(volume);
}

void stopChannel(std::uint32_t handle) {
    if (Channel* channel = findChannel(output(), handle)) channel->playing = false;
}

void stop() {
    if (output().open) runPageOutput(0);
}

void free() {
    Output& out = output();
    if (!out.open) return;
    closePageOutput();
    for (auto& channel : out.channels) closeDecoder(channel->decoder);
    out.channels.clear();
    out.open = false;
    out.frequency = 0;
}

}  // namespace platform::audio

// The processor node's callback: the next `frames` stereo frames (at most one block) of
// every playing channel, mixed at the master volume, as floats; returns their address.
extern "C" EMSCRIPTEN_KEEPALIVE float* vantle_audio_render(int frames, double playbackTime) {
    using namespace platform::audio;
    Output& out = output();
    const std::size_t count = static_cast<std::size_t>(std::clamp(frames, 0, kBlockFrames)) * 2;
    std::fill(out.sum.begin(), out.sum.end(), 0);
    for (auto& channel : out.channels) {
        if (!channel->playing) continue;
        if (!channel->decoder.ended) noteMusicStart(playbackTime);
        const std::size_t got = readDecoder(channel->decoder, out.scratch.data(), count / 2);
        for (std::size_t i = 0; i < got * 2; ++i) out.sum[i] += out.scratch[i];
        if (got < count / 2) channel->playing = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t value = std::clamp<std::int32_t>(out.sum[i] * out.volume / 100, -32768, 32767);
        out.block[i] = static_cast<float>(value) / 32768.0f;
    }
    return out.block.data();
}
