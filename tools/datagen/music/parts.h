// Writers of the song's parts into the score. Rhythms are strings with one character
// per sixteenth note (16 per bar); a string shorter than the span repeats.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/music/harmony.h"
#include "tools/datagen/music/score.h"

// Drum hits on one channel for `bars` bars: 'X' accent, 'x' normal, 'o' ghost (soft),
// anything else silent. On the hat channel 'O' is the open hat.
void drumLine(Score& score, int row, int channel, int instrument, const std::string& hits,
              int level, int bars);

// One chord per bar in the bass: 'r' root, 'R' root an octave up, 'f' the fifth,
// '-' holds the note before, '.' releases it.
void bassLine(Score& score, int row, const std::vector<Chord>& chords, const std::string& rhythm,
              int level);

// Held pad chords, one per bar; a chord repeated in the next bar is held through it.
// Consecutive chords alternate between the two sets of pad channels so that each one's
// release overlaps the next one's swell.
void padChords(Score& score, int row, const std::vector<Chord>& chords, int level);

// Plucked broken chords, one chord per bar: '0'..'3' the pad notes an octave up (low to
// high), '4' the lowest two octaves up, '.' nothing.
void arpLine(Score& score, int row, const std::vector<Chord>& chords, const std::string& pattern,
             int level);

// A melody written as "E5:4 D5:2 -:2 ..." (note or rest '-', length in sixteenths; '|'
// marks bars for the reader and is skipped). Returns the rows it spans; -1 if a token is
// malformed, in which case nothing is written after it.
int melodyLine(Score& score, int row, int channel, int instrument, const std::string& line,
               int level);

// The lead melody with a dotted-eighth echo on the echo channel at `echoLevel` (0: none).
void leadLine(Score& score, int row, const std::string& line, int level, int echoLevel);

// Bell notes in the same notation, alternating between the two bell channels so each
// rings out under the next.
void bellLine(Score& score, int row, const std::string& line, int level);

void crashAt(Score& score, int row, int level);

// Places every note started on `channel` at `pan` (0 left .. 255 right; XM effect 8) where
// its effect column is free.
void panChannel(Score& score, int channel, int pan);

// Switches the tempo at `row` (XM effect F with a value of 32 or more).
void tempoAt(Score& score, int row, int bpm);
