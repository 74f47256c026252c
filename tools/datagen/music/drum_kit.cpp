// The drum kit: kick, snare, two hi-hats and a crash, each a one-shot sample. Noise comes
// from seeded generators; the metallic colour of the cymbals from square waves at
// unrelated frequencies.
#include <cmath>

#include "tools/datagen/music/instruments.h"
#include "tools/datagen/music/synth.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

Signal silence(float rate, float seconds) {
    return Signal(static_cast<std::size_t>(rate * seconds), 0.0f);
}

// Six detuned square waves, the classic recipe for a cymbal's inharmonic ring.
float metal(float t, float scale) {
    static const float kFrequencies[] = {317.0f, 465.0f, 579.0f, 798.0f, 913.0f, 1207.0f};
    float sum = 0.0f;
    for (float f : kFrequencies) sum += std::sin(kTwoPi * f * scale * t) >= 0.0f ? 1.0f : -1.0f;
    return sum / 6.0f;
}

// High-passed noise and metal under an exponential decay: both hats and the crash.
Signal cymbal(float rate, float seconds, float decay, float highpass, float metalMix,
              float metalScale, std::uint32_t seed) {
    Signal out = silence(rate, seconds);
    NoiseSource noise(seed);
    Biquad hp1 = Biquad::highpass(rate, highpass, 0.7f);
    Biquad hp2 = Biquad::highpass(rate, highpass, 0.7f);
    Biquad ring = Biquad::bandpass(rate, highpass * 1.4f, 1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        float attack = std::fmin(1.0f, t / 0.0015f);
        float tone = ring.process(metal(t, metalScale));
        float hiss = hp2.process(hp1.process(noise.next()));
        out[i] = attack * decayLevel(t, decay) * ((1.0f - metalMix) * hiss + metalMix * 3.0f * tone);
    }
    fadeOutTail(out, static_cast<int>(rate * 0.02f));
    return out;
}

}  // namespace

// A sine that falls from about 155 Hz to 45 Hz, with a short noise click on top.
XmInstrument makeKick() {
    const float rate = 22050.0f;
    Signal out = silence(rate, 0.42f);
    NoiseSource noise(0x4b49434bu);
    Biquad clickFilter = Biquad::lowpass(rate, 3500.0f, 0.7f);
    Biquad dcBlock = Biquad::highpass(rate, 25.0f, 0.7f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        float frequency = 45.0f + 110.0f * decayLevel(t, 0.03f);
        phase += kTwoPi * frequency / rate;
        float body = std::sin(phase) * decayLevel(t, 0.17f);
        float click = clickFilter.process(noise.next()) * decayLevel(t, 0.004f) * 0.5f;
        out[i] = dcBlock.process(std::tanh(1.6f * body + click));
    }
    fadeOutTail(out, static_cast<int>(rate * 0.03f));
    return oneShotInstrument("kick", toPcm16(out, 0.95f, false), rate);
}

// Two drum-head modes and a band of noise with a short tail of its own.
XmInstrument makeSnare() {
    const float rate = 32000.0f;
    Signal out = silence(rate, 0.32f);
    NoiseSource noise(0x534e4152u);
    Biquad hp = Biquad::highpass(rate, 1200.0f, 0.7f);
    Biquad lp = Biquad::lowpass(rate, 9000.0f, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        float drop = 1.0f + 0.25f * decayLevel(t, 0.01f);
        float body = 0.6f * std::sin(kTwoPi * 190.0f * drop * t) * decayLevel(t, 0.05f) +
                     0.3f * std::sin(kTwoPi * 330.0f * drop * t) * decayLevel(t, 0.03f);
        float wires = lp.process(hp.process(noise.next()));
        float wireLevel = 0.8f * decayLevel(t, 0.06f) + 0.2f * decayLevel(t, 0.15f);
        out[i] = body + wires * wireLevel;
    }
    fadeOutTail(out, static_cast<int>(rate * 0.03f));
    Signal roomy = withRoom(out, rate, 0.35f, 0.6f, 0.35f);
    fadeOutTail(roomy, static_cast<int>(rate * 0.08f));
    return oneShotInstrument("snare", toPcm16(roomy, 0.95f, true), rate);
}

XmInstrument makeClosedHat() {
    const float rate = 44100.0f;
    Signal out = cymbal(rate, 0.09f, 0.018f, 7000.0f, 0.35f, 8.0f, 0x48415431u);
    return oneShotInstrument("closed hat", toPcm16(out, 0.9f, true), rate);
}

XmInstrument makeOpenHat() {
    const float rate = 44100.0f;
    Signal out = cymbal(rate, 0.45f, 0.11f, 7000.0f, 0.35f, 8.0f, 0x48415432u);
    return oneShotInstrument("open hat", toPcm16(out, 0.9f, true), rate);
}

XmInstrument makeCrash() {
    const float rate = 22050.0f;
    Signal out = cymbal(rate, 1.4f, 0.42f, 3200.0f, 0.3f, 4.5f, 0x43525348u);
    fadeOutTail(out, static_cast<int>(rate * 0.25f));
    return oneShotInstrument("crash", toPcm16(out, 0.9f, true), rate);
}
