// Chords of the song (A minor and its relative C major) with fixed voicings chosen so
// that the pad moves by small steps from one chord to the next.
#pragma once

#include <array>
#include <string>
#include <vector>

struct Chord {
    int bass = 0;                  // MIDI root in the bass register
    std::array<int, 4> voicing{};  // pad notes, low to high, around middle C
};

// The chord of a name such as "Am", "F", "G", "E", "Esus" or "Cmaj7"; a chord the song
// does not use yields a silent Chord (all zeros).
Chord chordNamed(const std::string& name);

// Chords from a space-separated list of names, one per bar.
std::vector<Chord> progression(const std::string& names);

// Pitch of a note name such as "C5", "F#4" or "Bb3" (MIDI, C4 = 60); -1 when malformed.
int pitchOfName(const std::string& name);
