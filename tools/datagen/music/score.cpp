// Note placement in the song's grid.
#include "tools/datagen/music/score.h"

#include <algorithm>
#include <cmath>

// XM note 1 is C-0, so MIDI 12 becomes 1 and MIDI 60 becomes 49. The clamp pins pitches out of
// range to 1..96 and keeps them from reading as empty (0) or as a note-off.
std::uint8_t xmNote(int midi) { return static_cast<std::uint8_t>(std::clamp(midi - 11, 1, 96)); }

namespace {

bool inside(const Score& score, int row, int channel) {
    return row >= 0 && row < score.rows && channel >= 0 && channel < score.channels;
}

}  // namespace

void placeNote(Score& score, int row, int channel, int midi, int instrument, int volume,
               int lengthRows) {
    // Placements outside the grid are dropped quietly, so lines that run past the end are cut.
    if (!inside(score, row, channel)) return;
    XmCell& cell = score.at(row, channel);
    cell.note = xmNote(midi);
    cell.instrument = static_cast<std::uint8_t>(instrument);
    // Volume is stored as kXmVolumeSet plus a level clamped to 0..64.
    cell.volume = static_cast<std::uint8_t>(kXmVolumeSet + std::clamp(volume, 0, 64));
    // The note-off lands lengthRows later but only in an empty cell, so a note that starts there
    // keeps its place.
    if (lengthRows > 0) placeNoteOff(score, row + lengthRows, channel);
}

void placeNoteOff(Score& score, int row, int channel) {
    if (!inside(score, row, channel)) return;
    XmCell& cell = score.at(row, channel);
    if (cell.note == 0) cell.note = kXmNoteOff;
}

void placeEffect(Score& score, int row, int channel, std::uint8_t effect, std::uint8_t param) {
    if (!inside(score, row, channel)) return;
    score.at(row, channel).effect = effect;
    score.at(row, channel).param = param;
}

// For example 40 × 0.55 = 22; results are rounded and clamped to 0..64.
int scaledVolume(int volume, float factor) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(volume) * factor)), 0, 64);
}
