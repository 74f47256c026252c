// Building blocks of the instrument synthesis: a seeded noise source, tones that repeat
// exactly over a loop, simple filters, and conversion to 16-bit sample data. Everything
// is deterministic, so the module comes out byte for byte the same on every run.
#pragma once

#include <cstdint>
#include <vector>

using Signal = std::vector<float>;

// White noise in -1..1 from a 32-bit xorshift generator.
struct NoiseSource {
    std::uint32_t state;
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next();
};

// One sine component of a looped tone: a whole number of cycles per loop, so the tone
// joins itself at the loop point without a step. The amplitude starts at `attackLevel`
// and settles on `level` by the end of the attack; from then on the tone is exactly
// periodic.
struct Partial {
    int cycles = 1;
    float level = 0.0f;
    float attackLevel = 0.0f;
    int phase = 0;  // start offset in frames of the loop
};

// `attackFrames` of settling tone followed by `loopFrames` of the exactly periodic tone.
Signal loopedTone(int attackFrames, int loopFrames, const std::vector<Partial>& partials);

// Harmonics 1..n of a tone with `cycles` per loop whose level falls as 1/k^slope and, above
// `cutoffHarmonic`, a further 12 dB per octave; `oddOnly` leaves out the even ones.
// Components above the loop's Nyquist limit are dropped.
std::vector<Partial> harmonicSeries(int cycles, int loopFrames, int count, float slope,
                                    float cutoffHarmonic, bool oddOnly, float gain);

// A second-order filter section (direct form I), designed after the usual audio
// cookbook formulas.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad lowpass(float rate, float cutoff, float q);
    static Biquad highpass(float rate, float cutoff, float q);
    static Biquad bandpass(float rate, float centre, float q);
    float process(float in);
};

// The signal in a small room: lengthened by `tailSeconds`, with the wet part of a
// Schroeder reverberator (four damped combs, two all-passes) that decays by 60 dB in
// `decaySeconds`, mixed in at `wet`.
Signal withRoom(const Signal& dry, float rate, float tailSeconds, float decaySeconds, float wet);

// exp(-seconds / timeConstant), the shape of most decays here.
float decayLevel(float seconds, float timeConstant);

// Fades the last `frames` frames of the signal to zero along a half cosine.
void fadeOutTail(Signal& signal, int frames);

// Removes the mean and scales so the largest magnitude is `peak` of full scale.
std::vector<std::int16_t> toPcm16(const Signal& signal, float peak, bool removeMean);
