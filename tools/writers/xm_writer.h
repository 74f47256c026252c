// Writes tracker modules in the XM format (version 0x0104): patterns, instruments with
// envelopes and auto-vibrato, and 8- or 16-bit samples with loops. Used by the data
// generator for the show's music and by tests for small module fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Note numbers of a cell: 1 = C-0 ... 49 = C-4 ... 96 = B-7; 97 releases the note.
constexpr std::uint8_t kXmNoteOff = 97;

// Volume column values: kXmVolumeSet + 0..64 sets the note's volume.
constexpr std::uint8_t kXmVolumeSet = 0x10;

// One cell of a pattern; 0 in a field means "empty".
struct XmCell {
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;  // 1-based
    std::uint8_t volume = 0;      // volume column byte
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    int channels = 0;
    std::vector<XmCell> cells;  // rows × channels, row after row

    XmCell& at(int row, int channel) { return cells[static_cast<std::size_t>(row * channels + channel)]; }
    const XmCell& at(int row, int channel) const {
        return cells[static_cast<std::size_t>(row * channels + channel)];
    }
};

// An empty pattern of the given size.
XmPattern makeXmPattern(int rows, int channels);

enum class XmLoop : std::uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct XmEnvelopePoint {
    std::uint16_t tick = 0;   // ticks since the note started, increasing
    std::uint16_t value = 0;  // 0..64
};

struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;  // at most 12
    bool enabled = false;
    int sustainPoint = -1;  // index of the point held while the key is down; -1 none
    int loopStart = -1;     // loop between two point indices; -1 none
    int loopEnd = -1;
};

struct XmSample {
    std::string name;
    std::vector<std::int16_t> data;  // full-scale 16-bit values, one channel
    bool sixteenBit = true;          // false stores the high bytes only
    XmLoop loop = XmLoop::None;
    std::uint32_t loopStart = 0;   // in sample frames
    std::uint32_t loopLength = 0;  // in sample frames
    std::uint8_t volume = 64;      // 0..64
    std::int8_t finetune = 0;      // 1/128 semitone
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;  // semitones added to the played note
};

struct XmInstrument {
    std::string name;
    std::vector<XmSample> samples;         // at most 16
    std::array<std::uint8_t, 96> keymap{};  // sample index per note C-0..B-7
    XmEnvelope volumeEnvelope;
    XmEnvelope panningEnvelope;
    std::uint8_t vibratoType = 0;  // 0 sine, 1 square, 2 ramp down, 3 ramp up
    std::uint8_t vibratoSweep = 0;
    std::uint8_t vibratoDepth = 0;
    std::uint8_t vibratoRate = 0;
    std::uint16_t fadeout = 0;  // volume fade per tick after the key is released
};

struct XmModule {
    std::string name;
    std::string trackerName = "Vantle XM writer";
    int channels = 8;  // 1..32
    bool linearFrequencies = true;
    int restartPosition = 0;
    int speed = 6;    // ticks per row
    int bpm = 125;    // a tick lasts 2.5 / bpm seconds
    std::vector<std::uint8_t> order;  // pattern numbers, at most 256
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;  // at most 128
};

// The module as XM file bytes; empty when the module cannot be written as XM (counts or
// sizes out of range, an order entry without its pattern, a loop past its sample's end).
std::vector<std::uint8_t> xmBytes(const XmModule& module);

// Relative note and finetune of a sample recorded at `sampleRate` whose content sounds
// at `rootHz` when played at that rate: with them every note plays at its own pitch
// (A-4 = 440 Hz), to within 1/32 semitone. For an unpitched sound pass rootHz = 261.6256
// (C-4 then plays it unchanged).
void tuneXmSample(XmSample& sample, double sampleRate, double rootHz);
