// The whole song as one grid of rows (sixteenth notes) by channels, written by the
// composing code and later cut into XM patterns. Pitches are MIDI numbers (60 = C-4).
#pragma once

#include <cstdint>

#include "tools/writers/xm_writer.h"

constexpr int kStepsPerBar = 16;  // one row per sixteenth note
constexpr int kTicksPerRow = 6;

// What each channel carries; the pad and the bell alternate between channels so a
// released chord or bell rings on while the next one starts.
enum ShowChannel : int {
    kKickChannel = 0,  // its effect column also carries the tempo changes
    kSnareChannel,
    kHatChannel,
    kCrashChannel,
    kBassChannel,
    kPadChannelsA,  // four voices
    kPadChannelsB = kPadChannelsA + 4,
    kArpChannel = kPadChannelsB + 4,
    kLeadChannel,
    kEchoChannel,
    kBellChannelA,
    kBellChannelB,
    kShowChannelCount,
};

// The song is one tall pattern; makeXmPattern(rows, channels) makes an empty one.
using Score = XmPattern;

// XM note number of a MIDI pitch (C-4 = 49 is MIDI 60), clamped to the playable range.
std::uint8_t xmNote(int midi);

// Starts `midi` at `row` with `volume` (0..64). With `lengthRows` > 0 the key is released
// that many rows later, unless that cell already holds an event (a note started there
// plays on legato). Rows outside the score are ignored.
void placeNote(Score& score, int row, int channel, int midi, int instrument, int volume,
               int lengthRows);

// Releases the key on `channel` at `row` unless the cell already holds a note.
void placeNoteOff(Score& score, int row, int channel);

// Sets the effect column of one cell.
void placeEffect(Score& score, int row, int channel, std::uint8_t effect, std::uint8_t param);

// Volume scaled by a factor, clamped to 0..64.
int scaledVolume(int volume, float factor);
