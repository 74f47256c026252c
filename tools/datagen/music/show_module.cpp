// Assembles the XM module: instruments, the score cut into patterns, the order list.
#include "tools/datagen/music/show_module.h"

#include <algorithm>
#include <utility>

#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/instruments.h"
#include "tools/datagen/music/song_plan.h"

namespace {

// Two patterns are equal only when their sizes and every field of every cell match. The sizes are
// checked first because the loop then reads b's cells using a's count.
bool samePattern(const XmPattern& a, const XmPattern& b) {
    if (a.rows != b.rows || a.channels != b.channels) return false;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        const XmCell& x = a.cells[i];
        const XmCell& y = b.cells[i];
        if (x.note != y.note || x.instrument != y.instrument || x.volume != y.volume ||
            x.effect != y.effect || x.param != y.param)
            return false;
    }
    return true;
}

// Copies `rows` rows from `firstRow` onward across every channel of the score. addScorePatterns
// keeps firstRow + rows inside the section it is cutting.
XmPattern slice(const Score& score, int firstRow, int rows) {
    XmPattern pattern = makeXmPattern(rows, score.channels);
    for (int row = 0; row < rows; ++row)
        for (int channel = 0; channel < score.channels; ++channel)
            pattern.at(row, channel) = score.at(firstRow + row, channel);
    return pattern;
}

// Index of an equal pattern already in the module, or of the newly added one.
std::uint8_t storePattern(XmModule& module, XmPattern pattern) {
    // Every stored pattern is compared in turn, so a passage repeated anywhere in the song reuses
    // the first matching index instead of adding a copy.
    for (std::size_t i = 0; i < module.patterns.size(); ++i)
        if (samePattern(module.patterns[i], pattern)) return static_cast<std::uint8_t>(i);
    module.patterns.push_back(std::move(pattern));
    return static_cast<std::uint8_t>(module.patterns.size() - 1);
}

}  // namespace

void addScorePatterns(XmModule& module, const Score& score, const std::vector<int>& sectionRows,
                      int barsPerPattern) {
    // With four bars per pattern this is 64 rows, so a six-bar section of 96 rows becomes a
    // pattern of 64 rows followed by one of 32.
    int longest = barsPerPattern * kStepsPerBar;
    for (std::size_t s = 0; s < sectionRows.size(); ++s) {
        // Each section ends where the next begins, and the last one runs to the end of the score.
        int end = s + 1 < sectionRows.size() ? sectionRows[s + 1] : score.rows;
        for (int row = sectionRows[s]; row < end; row += longest) {
            int rows = std::min(longest, end - row);
            module.order.push_back(storePattern(module, slice(score, row, rows)));
        }
    }
}

XmModule buildShowModule() {
    XmModule module;
    module.name = "Vantle";
    module.trackerName = "Vantle datagen";
    module.channels = kShowChannelCount;
    module.speed = kTicksPerRow;
    // Only the first section's tempo goes in the header; the later changes are carried in the kick
    // channel's effect column.
    module.bpm = songSections().front().bpm;
    module.instruments = makeShowInstruments();
    std::vector<int> sectionRows;
    // Section starts are cumulative rows: 0, 64, 160, 384 and so on for the first sections.
    for (std::size_t i = 0; i < songSections().size(); ++i)
        sectionRows.push_back(sectionFirstRow(static_cast<int>(i)));
    addScorePatterns(module, composeShowScore(), sectionRows, 4);
    return module;
}
