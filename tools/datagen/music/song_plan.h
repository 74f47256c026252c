// The song's form: one section per scene of the show, each a whole number of bars at its
// own tempo, chosen so that every section starts within a small fraction of a beat of
// its scene's start (music time = show time - 3.6 s).
#pragma once

#include <vector>

struct SongSection {
    const char* name;
    double sceneStartSeconds;  // when the scene starts, in music time
    int bars;
    int bpm;  // XM tempo: a tick lasts 2.5 / bpm s, a row six ticks, a beat four rows
};

// The sections in playing order; the last one runs past the end of the show.
const std::vector<SongSection>& songSections();

// Music time at which the show stops (its end at 166.5 s minus the 3.6 s start) and at
// which it starts stepping the volume down (149.5 s): the song itself plays on at full
// strength.
constexpr double kShowEndMusicSeconds = 162.9;
constexpr double kShowFadeMusicSeconds = 145.9;

double beatSeconds(int bpm);
double barSeconds(int bpm);

// Start of section `index` in music time, summed from the bars and tempos before it;
// `index` == number of sections gives the end of the song.
double sectionStartSeconds(int index);

// First row of section `index` in the whole song's grid.
int sectionFirstRow(int index);

// Rows of the whole song.
int songRows();
