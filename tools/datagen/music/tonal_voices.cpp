// The pitched voices: bass, pad, lead and bell are looped tones whose loops hold a whole
// number of cycles of every component (so they join without a click); the pluck is a
// one-shot whose upper harmonics die away first, like a plucked string.
#include <cmath>

#include "tools/datagen/music/instruments.h"
#include "tools/datagen/music/synth.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

XmEnvelope envelope(std::vector<XmEnvelopePoint> points, int sustainPoint) {
    XmEnvelope result;
    result.points = std::move(points);
    result.sustainPoint = sustainPoint;
    return result;
}

// Spreads the start phases of the partials so the voices do not all peak together.
void scatterPhases(std::vector<Partial>& partials, int loopFrames, std::uint32_t seed) {
    NoiseSource noise(seed);
    for (Partial& p : partials)
        p.phase = static_cast<int>((noise.next() * 0.5f + 0.5f) * static_cast<float>(loopFrames - 1));
}

// Brightens the start: each harmonic above the first begins louder and settles.
void brightenAttack(std::vector<Partial>& partials, int baseCycles, float boost) {
    for (Partial& p : partials) {
        float harmonic = static_cast<float>(p.cycles) / static_cast<float>(baseCycles);
        p.attackLevel = p.level * (1.0f + boost * std::fmin(harmonic - 1.0f, 6.0f) / 6.0f);
    }
}

}  // namespace

// A saw with a strong fundamental, darkened above the sixth harmonic; a half-second loop
// at 22050 Hz holds 33 cycles (66 Hz, a little sharp of C-2, which the tuning corrects).
XmInstrument makeBass() {
    const int rate = 22050, loop = rate / 2, cycles = 33, attack = rate / 8;
    std::vector<Partial> partials = harmonicSeries(cycles, loop, 40, 1.0f, 6.0f, false, 1.0f);
    partials[0].level = partials[0].attackLevel = 1.4f;
    brightenAttack(partials, cycles, 1.5f);
    Signal tone = loopedTone(attack, loop, partials);
    return loopedInstrument("bass", toPcm16(tone, 0.9f, false), rate, 2.0 * cycles, attack,
                            envelope({{0, 64}, {3, 58}, {16, 46}, {22, 0}}, 2), 1024);
}

// Three saws a few cents apart (261, 262 and 263 cycles in a one-second loop) give a slow,
// even chorus; harmonics above the eighth are softened for warmth.
XmInstrument makePad() {
    const int rate = 22050, loop = rate;
    std::vector<Partial> partials;
    for (int cycles : {261, 262, 263}) {
        auto voice = harmonicSeries(cycles, loop, 30, 1.0f, 7.0f, false, 1.0f);
        partials.insert(partials.end(), voice.begin(), voice.end());
    }
    scatterPhases(partials, loop, 0x50414430u);
    Signal tone = loopedTone(0, loop, partials);
    return loopedInstrument("pad", toPcm16(tone, 0.9f, false), rate, 262.0, 0,
                            envelope({{0, 0}, {24, 64}, {48, 54}, {84, 0}}, 2), 300);
}

// A saw and a square, two voices one cycle per second apart, with a brighter start and
// a slow vibrato that fades in after the attack.
XmInstrument makeLead() {
    const int rate = 22050, loop = rate, attack = rate / 12;
    std::vector<Partial> partials;
    for (int cycles : {523, 524}) {
        auto saw = harmonicSeries(cycles, loop, 20, 1.0f, 7.0f, false, 0.6f);
        auto square = harmonicSeries(cycles, loop, 20, 1.0f, 7.0f, true, 0.4f);
        partials.insert(partials.end(), saw.begin(), saw.end());
        partials.insert(partials.end(), square.begin(), square.end());
    }
    brightenAttack(partials, 523, 1.2f);
    scatterPhases(partials, loop, 0x4c454144u);
    Signal tone = loopedTone(attack, loop, partials);
    XmInstrument lead = loopedInstrument("lead", toPcm16(tone, 0.9f, false), rate, 523.5, attack,
                                         envelope({{0, 0}, {2, 64}, {12, 52}, {24, 0}}, 2), 800);
    lead.vibratoType = 0;
    lead.vibratoSweep = 60;
    lead.vibratoDepth = 5;
    lead.vibratoRate = 9;
    return lead;
}

// Harmonics at C-5 whose decay times shorten with their number, over a soft noise pick.
XmInstrument makePluck() {
    const double rate = 22050.0, root = 523.2511;
    Signal out(static_cast<std::size_t>(rate * 0.7), 0.0f);
    NoiseSource noise(0x504c434bu);
    Biquad pick = Biquad::bandpass(static_cast<float>(rate), 2500.0f, 0.8f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double sum = 0.0;
        for (int k = 1; k <= 18 && k * root < rate / 2.0; ++k) {
            double level = (k % 2 ? 1.0 : 0.6) / k;
            sum += level * std::exp(-t * (2.5 + 3.0 * k)) * std::sin(kTwoPi * k * root * t);
        }
        sum += 0.15 * pick.process(noise.next()) * std::exp(-t / 0.004);
        out[i] = static_cast<float>(sum);
    }
    fadeOutTail(out, static_cast<int>(rate * 0.05));
    return oneShotInstrument("pluck", toPcm16(out, 0.9f, true), rate, root);
}

// A soft bell at C-5 (262 cycles in a half-second loop = 524 Hz): its inharmonic partials
// sound only in the attack, the harmonic ones ring on in the loop under a long decay.
XmInstrument makeBell() {
    const int rate = 22050, loop = rate / 2, attack = rate / 3, base = 262;
    struct Component { double ratio; float level; float attackLevel; };
    const Component components[] = {{1.0, 1.0f, 1.0f},   {2.0, 0.22f, 0.4f}, {3.0, 0.06f, 0.2f},
                                    {2.76, 0.0f, 0.45f}, {5.4, 0.0f, 0.3f},  {8.93, 0.0f, 0.12f}};
    std::vector<Partial> partials;
    for (const Component& c : components) {
        Partial p;
        p.cycles = static_cast<int>(std::lround(base * c.ratio));
        p.level = c.level;
        p.attackLevel = c.attackLevel;
        partials.push_back(p);
    }
    Signal tone = loopedTone(attack, loop, partials);
    return loopedInstrument("bell", toPcm16(tone, 0.9f, false), rate, 2.0 * base, attack,
                            envelope({{0, 64}, {8, 44}, {40, 26}, {120, 10}, {260, 0}}, -1), 200);
}
