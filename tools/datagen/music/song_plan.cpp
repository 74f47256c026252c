// Bars and tempos were searched so that each cumulative start lands within 0.08 s of
// its scene (under a sixth of a beat), keeping tempos near 120 and bar counts even where
// the phrases allow it. The fog scene is only 6.3 s long and has no drums, so it takes
// three slow bars.
#include "tools/datagen/music/song_plan.h"

#include "tools/datagen/music/score.h"

const std::vector<SongSection>& songSections() {
    static const std::vector<SongSection> sections = {
        {"intro", 0.0, 4, 129},      {"sprites", 7.4, 6, 121}, {"stairs", 19.4, 14, 124},
        {"city", 46.4, 22, 127},     {"credits", 88.0, 10, 121}, {"street", 107.9, 12, 119},
        {"fog", 132.1, 3, 113},      {"end", 138.4, 14, 118},
    };
    return sections;
}

// A beat is four rows of kTicksPerRow ticks of 2.5 / bpm seconds: 60 / bpm.
double beatSeconds(int bpm) { return 4.0 * kTicksPerRow * 2.5 / bpm; }

double barSeconds(int bpm) { return 4.0 * beatSeconds(bpm); }

double sectionStartSeconds(int index) {
    const auto& sections = songSections();
    double start = 0.0;
    for (int i = 0; i < index && i < static_cast<int>(sections.size()); ++i)
        start += sections[static_cast<std::size_t>(i)].bars * barSeconds(sections[static_cast<std::size_t>(i)].bpm);
    return start;
}

int sectionFirstRow(int index) {
    const auto& sections = songSections();
    int row = 0;
    for (int i = 0; i < index && i < static_cast<int>(sections.size()); ++i)
        row += sections[static_cast<std::size_t>(i)].bars * kStepsPerBar;
    return row;
}

int songRows() { return sectionFirstRow(static_cast<int>(songSections().size())); }
