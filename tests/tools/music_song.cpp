// The composed song: its sections meet the scene changes of the show, it outlasts the
// show, it is the same bytes on every run and the size of a real module, and the
// composing helpers (tunes, chords, note placement) do what the arrangement relies on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/harmony.h"
#include "tools/datagen/music/melodies.h"
#include "tools/datagen/music/parts.h"
#include "tools/datagen/music/show_module.h"
#include "tools/datagen/music/song_plan.h"

namespace {

// Seconds from the start of the song to the first row of each order entry, as a
// player counts them (effect F: below 32 sets the speed, from 32 on the tempo), and the
// end of the song as the last value.
std::vector<double> orderStartTimes(const XmModule& module) {
    std::vector<double> starts;
    int speed = module.speed, bpm = module.bpm;
    double now = 0.0;
    for (std::uint8_t entry : module.order) {
        starts.push_back(now);
        const XmPattern& pattern = module.patterns.at(entry);
        for (int row = 0; row < pattern.rows; ++row) {
            for (int channel = 0; channel < pattern.channels; ++channel) {
                const XmCell& cell = pattern.at(row, channel);
                if (cell.effect != 0x0f || cell.param == 0) continue;
                if (cell.param < 32) speed = cell.param;
                else bpm = cell.param;
            }
            now += speed * 2.5 / bpm;
        }
    }
    starts.push_back(now);
    return starts;
}

// Time at which each section begins, read from the module itself.
std::vector<double> sectionTimesInModule(const XmModule& module) {
    std::vector<double> orderTimes = orderStartTimes(module), sectionTimes;
    int row = 0;
    std::size_t order = 0;
    for (std::size_t s = 0; s < songSections().size(); ++s) {
        while (order < module.order.size() && row < sectionFirstRow(static_cast<int>(s)))
            row += module.patterns[module.order[order++]].rows;
        EXPECT_EQ(row, sectionFirstRow(static_cast<int>(s))) << "a pattern straddles a section start";
        sectionTimes.push_back(orderTimes[order]);
    }
    return sectionTimes;
}

TEST(ShowSong, SectionsStartWithinABeatOfTheirScenes) {
    XmModule module = buildShowModule();
    std::vector<double> times = sectionTimesInModule(module);
    const auto& sections = songSections();
    ASSERT_EQ(sections.size(), 8u);
    ASSERT_EQ(times.size(), sections.size());
    std::printf("%-8s %8s %8s %8s %7s %5s\n", "section", "scene", "music", "error", "beats", "bpm");
    for (std::size_t i = 0; i < sections.size(); ++i) {
        double error = times[i] - sections[i].sceneStartSeconds;
        double beats = error / beatSeconds(sections[i].bpm);
        std::printf("%-8s %8.3f %8.3f %+8.3f %+7.3f %5d\n", sections[i].name, sections[i].sceneStartSeconds,
                    times[i], error, beats, sections[i].bpm);
        EXPECT_NEAR(times[i], sectionStartSeconds(static_cast<int>(i)), 1e-9) << sections[i].name;
        // Within one beat of the section's own tempo and of the one before it.
        double beat = beatSeconds(sections[i].bpm);
        if (i > 0) beat = std::min(beat, beatSeconds(sections[i - 1].bpm));
        EXPECT_LT(std::fabs(error), beat) << sections[i].name;
    }
}

TEST(ShowSong, OutlastsTheShowWithoutRunningOnLong) {
    XmModule module = buildShowModule();
    double end = orderStartTimes(module).back();
    std::printf("song ends at %.2f s of music time; the show stops at %.2f s\n", end, kShowEndMusicSeconds);
    EXPECT_GE(end, 163.0);
    EXPECT_LT(end, 175.0);
    EXPECT_NEAR(end, sectionStartSeconds(static_cast<int>(songSections().size())), 1e-9);
}

TEST(ShowSong, SameBytesOnEveryRunAndTheSizeOfARealModule) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> first = xmBytes(buildShowModule());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::uint8_t> second = xmBytes(buildShowModule());
    std::printf("module: %zu bytes, made in %.2f s\n", first.size(), seconds);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
    EXPECT_GT(first.size(), 20u * 1024);
    EXPECT_LT(first.size(), 600u * 1024);
}

// Every bar has a pad chord sounding, which an unknown chord name would silence, and each
// chord starts on a set of pad channels whose last chord had already been released.
TEST(ShowSong, PadSoundsInEveryBarAndChordsStartOnReleasedChannels) {
    Score score = composeShowScore();
    int bars = score.rows / kStepsPerBar;
    for (int bar = 0; bar < bars; ++bar) {
        bool sounding = false;
        for (int channel = kPadChannelsA; channel < kPadChannelsB + 4 && !sounding; ++channel) {
            for (int row = bar * kStepsPerBar; row >= 0; --row) {
                std::uint8_t note = score.at(row, channel).note;
                if (note == 0) continue;
                sounding = note != kXmNoteOff || row > bar * kStepsPerBar;
                break;
            }
        }
        EXPECT_TRUE(sounding) << "bar " << bar;
    }
    for (int first : {int(kPadChannelsA), int(kPadChannelsB)}) {
        std::uint8_t previous = kXmNoteOff;
        for (int row = 0; row < score.rows; ++row) {
            std::uint8_t note = score.at(row, first).note;
            if (note == 0) continue;
            if (note != kXmNoteOff) {
                EXPECT_EQ(previous, kXmNoteOff) << "pad chord retriggered at row " << row;
            }
            previous = note;
        }
    }
}

TEST(ShowSong, TunesFillWholeBars) {
    struct Case { const char* name; const char* line; int bars; };
    const Case cases[] = {
        {"theme A", kThemeA, 8},          {"theme A half", kThemeAFirstHalf, 4},
        {"theme A high", kThemeAFirstHalfHigh, 4}, {"theme B", kThemeB, 8},
        {"handover", kCityHandover, 2},   {"credits", kCreditsTune, 10},
        {"street climb", kStreetClimb, 4}, {"closing", kClosingTune, 14},
        {"intro bells", kIntroBells, 4},  {"sprite bells", kSpriteBells, 6},
        {"fog bells", kFogBells, 3},      {"closing bells", kClosingBells, 2},
    };
    for (const Case& c : cases) {
        Score scratch = makeXmPattern(16 * kStepsPerBar, kShowChannelCount);
        EXPECT_EQ(melodyLine(scratch, 0, kLeadChannel, 1, c.line, 40), c.bars * kStepsPerBar) << c.name;
    }
}

TEST(ShowSong, MelodyNotationRefusesMalformedTokens) {
    struct Case { const char* line; int span; };
    const Case cases[] = {
        {"E5:4 | -:12", 16}, {"F#4:2 Bb3:2", 4}, {"E5:0", -1}, {"H5:4", -1}, {"E5", -1},
        {"E5:x", -1},        {"E:4", -1},        {"E55:4", -1}, {"C4:4 D4", -1},
    };
    for (const Case& c : cases) {
        Score scratch = makeXmPattern(64, kShowChannelCount);
        EXPECT_EQ(melodyLine(scratch, 0, kLeadChannel, 1, c.line, 40), c.span) << c.line;
    }
}

TEST(ShowSong, NoteNamesAndChordsGiveTheirPitches) {
    struct Case { const char* name; int pitch; };
    const Case cases[] = {{"C4", 60}, {"A4", 69}, {"G#4", 68}, {"Bb3", 58}, {"C-1", -1}, {"c5", 72}, {"B9", 131}};
    for (const Case& c : cases) EXPECT_EQ(pitchOfName(c.name), c.pitch) << c.name;
    EXPECT_EQ(chordNamed("Am").bass % 12, 9);
    EXPECT_EQ(chordNamed("Xm").voicing[0], 0);
    std::vector<Chord> chords = progression("Am F C G");
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[3].bass % 12, 7);
}

TEST(ShowSong, NoteReleasesNeverReplaceNotes) {
    Score score = makeXmPattern(8, 1);
    placeNote(score, 4, 0, 64, 1, 40, 0);
    placeNote(score, 0, 0, 60, 1, 40, 4);  // its release falls on the note at row 4
    EXPECT_EQ(score.at(4, 0).note, xmNote(64));
    placeNote(score, 5, 0, 62, 1, 40, 2);
    placeNote(score, 7, 0, 67, 1, 40, 0);  // a note replaces the release at row 7
    EXPECT_EQ(score.at(7, 0).note, xmNote(67));
}

}  // namespace
