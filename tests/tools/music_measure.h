// Measurements of rendered music for the music tests: levels, the strongest frequency
// near an expected pitch, and a module that plays one note.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/byte_writer.h"
#include "tools/writers/xm_writer.h"

namespace music_measure {

constexpr int kRate = 44100;

// RMS of interleaved stereo frames [first, first + count) in dB of full scale.
inline double rmsDb(const std::vector<std::int16_t>& stereo, std::size_t first, std::size_t count) {
    double sum = 0.0;
    std::size_t end = std::min(stereo.size() / 2, first + count), used = 0;
    for (std::size_t f = first; f < end; ++f, ++used)
        for (int c = 0; c < 2; ++c) sum += double(stereo[2 * f + c]) * stereo[2 * f + c];
    if (used == 0 || sum == 0.0) return -200.0;
    return 20.0 * std::log10(std::sqrt(sum / (2.0 * used)) / 32768.0);
}

inline std::vector<double> monoOf(const std::vector<std::int16_t>& stereo, std::size_t first,
                                  std::size_t count) {
    std::vector<double> mono;
    for (std::size_t f = first; f < first + count && 2 * f + 1 < stereo.size(); ++f)
        mono.push_back((stereo[2 * f] + stereo[2 * f + 1]) / 65536.0);
    return mono;
}

// The frequency between `low` and `high` Hz (0.05 Hz steps) where the Hann-windowed
// signal has the most energy.
inline double strongestFrequency(const std::vector<double>& mono, double low, double high) {
    const double pi = 3.141592653589793;
    std::vector<double> windowed(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i)
        windowed[i] = mono[i] * (0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(mono.size())));
    double best = -1.0, bestHz = 0.0;
    for (double hz = low; hz <= high; hz += 0.05) {
        // Goertzel recurrence for one frequency.
        double coefficient = 2.0 * std::cos(2.0 * pi * hz / kRate), s1 = 0.0, s2 = 0.0;
        for (double v : windowed) {
            double s0 = v + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > best) {
            best = power;
            bestHz = hz;
        }
    }
    return bestHz;
}

inline double centsBetween(double hz, double reference) { return 1200.0 * std::log2(hz / reference); }

// Pitch of MIDI note `midi` in equal temperament (A-4 = 440 Hz).
inline double midiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A one-channel module that plays `instrument` at XM note `note` on its first row and
// lasts `rows` rows at speed 6, 125 BPM (0.12 s a row).
inline XmModule singleNoteModule(const XmInstrument& instrument, std::uint8_t note, int rows) {
    XmModule module;
    module.channels = 1;
    module.instruments.push_back(instrument);
    XmPattern pattern = makeXmPattern(rows, 1);
    pattern.at(0, 0) = XmCell{note, 1, static_cast<std::uint8_t>(kXmVolumeSet + 64), 0, 0};
    module.patterns.push_back(pattern);
    module.order.push_back(0);
    return module;
}

}  // namespace music_measure
