// The song's chord table and the parsing of note names.
#include "tools/datagen/music/harmony.h"

#include <cctype>
#include <sstream>

namespace {

struct NamedChord {
    const char* name;
    Chord chord;
};

// Voicings: Am→F→C→G moves E→F, B→A, then A→G, F→E, then C→B, E→D.
const NamedChord kChords[] = {
    {"Am", {33, {57, 60, 64, 71}}},    // A C E B: with the added ninth
    {"F", {29, {57, 60, 65, 69}}},     // A C F A
    {"C", {36, {55, 60, 64, 67}}},     // G C E G
    {"G", {31, {55, 59, 62, 67}}},     // G B D G
    {"Dm", {38, {57, 62, 65, 69}}},    // A D F A
    {"Em", {40, {55, 59, 64, 67}}},    // G B E G
    {"E", {40, {56, 59, 64, 68}}},     // G# B E G#: leads back to A minor
    {"Esus", {40, {57, 59, 64, 69}}},  // A B E A
    {"Fmaj7", {29, {57, 60, 64, 65}}}, // A C E F
    {"Cmaj7", {36, {55, 59, 64, 67}}}, // G B E G over C
};

}  // namespace

Chord chordNamed(const std::string& name) {
    for (const NamedChord& entry : kChords)
        if (name == entry.name) return entry.chord;
    return Chord{};
}

std::vector<Chord> progression(const std::string& names) {
    std::vector<Chord> chords;
    std::istringstream words(names);
    std::string name;
    while (words >> name) chords.push_back(chordNamed(name));
    return chords;
}

int pitchOfName(const std::string& name) {
    static const int kNaturals[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pitch = kNaturals[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') { ++pitch; ++at; }
    else if (name[at] == 'b') { --pitch; ++at; }
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    return 12 * (name[at] - '0' + 1) + pitch;
}
