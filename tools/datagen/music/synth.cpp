// Noise, looped additive tones, filters and 16-bit conversion for the instruments.
#include "tools/datagen/music/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

// State is never zero, because the constructor replaces a zero seed; a zero state would stay zero
// through these shifts.
float NoiseSource::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits, from 0 to 16777215, are divided by 2^23, giving 0 to just under 2; the
    // result therefore lies in -1 up to just under 1.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

// The sines come from one table of the loop's length, indexed by whole numbers, so the
// periodic part repeats exactly rather than within rounding.
Signal loopedTone(int attackFrames, int loopFrames, const std::vector<Partial>& partials) {
    std::vector<float> table(static_cast<std::size_t>(loopFrames));
    for (int i = 0; i < loopFrames; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / loopFrames));
    int total = attackFrames + loopFrames;
    Signal out(static_cast<std::size_t>(total), 0.0f);
    for (const Partial& partial : partials) {
        // Step and index are 64-bit so that cycles × n cannot overflow int for large cycle counts
        // and frame counts.
        std::int64_t step = partial.cycles;
        for (int n = 0; n < total; ++n) {
            float level = partial.level;
            // The gap to the steady level shrinks with the square of the remaining attack: with
            // 100 attack frames, frame 0 plays attackLevel and frame 50 still carries a quarter of
            // the difference.
            if (n < attackFrames) {
                float remaining = 1.0f - static_cast<float>(n) / static_cast<float>(attackFrames);
                level += (partial.attackLevel - partial.level) * remaining * remaining;
            }
            // Because cycles is a whole number, frame n and frame n + loopFrames share the same
            // index, so the tone after the attack repeats exactly.
            std::int64_t index = (step * n + partial.phase) % loopFrames;
            out[static_cast<std::size_t>(n)] += level * table[static_cast<std::size_t>(index)];
        }
    }
    return out;
}

std::vector<Partial> harmonicSeries(int cycles, int loopFrames, int count, float slope,
                                    float cutoffHarmonic, bool oddOnly, float gain) {
    std::vector<Partial> partials;
    for (int k = 1; k <= count; ++k) {
        if (oddOnly && k % 2 == 0) continue;
        // This drops a component at or above half the sample rate. For the lead (523 cycles in
        // 22050 frames), k stops at 21.
        if (2 * cycles * k >= loopFrames) break;
        float level = gain / std::pow(static_cast<float>(k), slope);
        float ratio = static_cast<float>(k) / cutoffHarmonic;
        // Above the cutoff the level is further divided by the square of the ratio: with a cutoff
        // of 6, harmonic 12 has a ratio of 2 and keeps a quarter of its level.
        if (ratio > 1.0f) level /= ratio * ratio;
        Partial partial;
        partial.cycles = cycles * k;
        partial.level = level;
        // Attack and steady levels start equal, so the tone is flat unless the caller raises
        // attackLevel; phase stays 0.
        partial.attackLevel = level;
        partials.push_back(partial);
    }
    return partials;
}

namespace {

// The terms every cookbook section shares: the angle's cosine, the bandwidth term and
// the normaliser a0.
struct Design {
    double c, alpha, a0;
};

Design design(float rate, float frequency, float q) {
    // w is the angle per sample, 2π·f/rate, and alpha = sin w / (2q) sets the bandwidth.
    double w = kTwoPi * frequency / rate, alpha = std::sin(w) / (2.0 * q);
    return {std::cos(w), alpha, 1.0 + alpha};
}

// Dividing every coefficient by a0 makes the leading output coefficient 1, which process assumes.
Biquad normalised(const Design& d, double b0, double b1, double b2) {
    Biquad f;
    f.b0 = static_cast<float>(b0 / d.a0);
    f.b1 = static_cast<float>(b1 / d.a0);
    f.b2 = static_cast<float>(b2 / d.a0);
    f.a1 = static_cast<float>(-2.0 * d.c / d.a0);
    f.a2 = static_cast<float>((1.0 - d.alpha) / d.a0);
    return f;
}

}  // namespace

Biquad Biquad::lowpass(float rate, float cutoff, float q) {
    Design d = design(rate, cutoff, q);
    // DC gain is 1: the numerator sums to 2(1 − c), and 1 + a1 + a2 before division is also 2 −
    // 2c.
    return normalised(d, (1.0 - d.c) / 2.0, 1.0 - d.c, (1.0 - d.c) / 2.0);
}

Biquad Biquad::highpass(float rate, float cutoff, float q) {
    Design d = design(rate, cutoff, q);
    // The numerator sums to zero, so a constant input is removed.
    return normalised(d, (1.0 + d.c) / 2.0, -(1.0 + d.c), (1.0 + d.c) / 2.0);
}

Biquad Biquad::bandpass(float rate, float centre, float q) {
    Design d = design(rate, centre, q);
    // With b1 = 0 and b2 = −b0, the response is zero at both DC and the Nyquist frequency.
    return normalised(d, d.alpha, 0.0, -d.alpha);
}

// The last two inputs and outputs live in the object, starting at zero, so one Biquad must be fed
// a single signal in order.
float Biquad::process(float in) {
    float out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
    return out;
}

Signal withRoom(const Signal& dry, float rate, float tailSeconds, float decaySeconds, float wet) {
    const float combMs[] = {29.7f, 37.1f, 41.1f, 43.7f};
    const float allPassMs[] = {5.0f, 1.7f};
    Signal out(dry.size() + static_cast<std::size_t>(rate * tailSeconds), 0.0f);
    Signal wetSum(out.size(), 0.0f);
    for (float ms : combMs) {
        auto delay = static_cast<std::size_t>(rate * ms / 1000.0f);
        // After decaySeconds the signal has circled the comb decaySeconds/delay times, and the
        // product of the feedback over those passes is 10^−3, that is −60 dB. For 29.7 ms and a
        // 1.5 s decay, the feedback is about 0.872.
        float feedback = std::pow(10.0f, -3.0f * ms / 1000.0f / decaySeconds);
        std::vector<float> line(delay, 0.0f);
        float damped = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The sample is read before its slot is overwritten, so each value returns exactly
            // `delay` frames later in the ring buffer.
            float delayed = line[i % delay];
            // This one-pole low-pass sits inside the feedback loop, so each pass dulls the echoes
            // a little more.
            damped = 0.7f * delayed + 0.3f * damped;  // highs die away faster, as in a room
            float in = i < dry.size() ? dry[i] : 0.0f;
            line[i % delay] = in + feedback * damped;
            // The 0.25 factor averages the four combs.
            wetSum[i] += delayed * 0.25f;
        }
    }
    for (float ms : allPassMs) {
        auto delay = static_cast<std::size_t>(rate * ms / 1000.0f);
        std::vector<float> line(delay, 0.0f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            float delayed = line[i % delay];
            float in = wetSum[i];
            line[i % delay] = in + 0.5f * delayed;
            // An all-pass with gain 0.5 works in place on the summed combs; it smears the echoes
            // without colouring their level.
            wetSum[i] = delayed - 0.5f * in;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (i < dry.size() ? dry[i] : 0.0f) + wet * wetSum[i];
    return out;
}

// At t = timeConstant the level is about 0.368.
float decayLevel(float seconds, float timeConstant) { return std::exp(-seconds / timeConstant); }

void fadeOutTail(Signal& signal, int frames) {
    int size = static_cast<int>(signal.size());
    // A fade longer than the signal covers the whole signal.
    frames = std::min(frames, size);
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i + 1) / static_cast<float>(frames);
        // kTwoPi·0.5·t is π·t, so the gain falls from nearly 1 to exactly 0 on the final frame.
        float gain = 0.5f + 0.5f * static_cast<float>(std::cos(kTwoPi * 0.5 * t));
        signal[static_cast<std::size_t>(size - frames + i)] *= gain;
    }
}

std::vector<std::int16_t> toPcm16(const Signal& signal, float peak, bool removeMean) {
    double mean = 0.0;
    if (removeMean && !signal.empty()) {
        for (float v : signal) mean += v;
        mean /= static_cast<double>(signal.size());
    }
    double largest = 0.0;
    for (float v : signal) largest = std::max(largest, std::fabs(v - mean));
    // A silent signal gets a scale of 0 and becomes all zeros, with no division. With peak 0.9 and
    // a largest magnitude of 2.0, scale = 14745.15.
    double scale = largest > 0.0 ? peak * 32767.0 / largest : 0.0;
    std::vector<std::int16_t> out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        double value = std::round((signal[i] - mean) * scale);
        // The clamp is symmetric at ±32767, so −32768 is never produced.
        out[i] = static_cast<std::int16_t>(std::clamp(value, -32767.0, 32767.0));
    }
    return out;
}
