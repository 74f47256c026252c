// The arrangement: what plays in each section of the song. The levels follow the show:
// a sparse intro, a groove that builds through the stairs, the full city, calmer
// credits, a driving street, a hushed fog and a warm ending.
#include "tools/datagen/music/arrangement.h"

#include <iterator>

#include "tools/datagen/music/instruments.h"
#include "tools/datagen/music/melodies.h"
#include "tools/datagen/music/parts.h"
#include "tools/datagen/music/song_plan.h"

namespace {

// Offsets such as row + 4 * kBar start a part that many bars into its section.
constexpr int kBar = kStepsPerBar;

// Rhythms, one character per sixteenth.
constexpr const char* kFourOnFloor = "x...x...x...x...";
constexpr const char* kBackbeat = "....x.......x...";
constexpr const char* kHalfTimeKick = "x.........x.....";
constexpr const char* kHalfTimeSnare = "........x.......";
constexpr const char* kOffbeatHats = "..x...x...x...x.";
constexpr const char* kEighthHats = "o.x.o.x.o.x.o.xo";
constexpr const char* kOpenHats = "o.O.o.x.o.O.o.xo";
constexpr const char* kSixteenthHats = "xoxoxoxoxoxoxoOo";
constexpr const char* kSnareBuild = "x.x.x.x.xxxxXXXX";
constexpr const char* kSnareFill = "....x.......xxXX";

// Bass rhythms are read by bassLine against each chord it is given.
constexpr const char* kBassDotted = "r-----r-r-----r-";
constexpr const char* kBassEighths = "r-r-r-r-r-r-r-R-";
constexpr const char* kBassOctaves = "r-R-r-R-r-R-r-R-";
constexpr const char* kBassDriving = "r-.rr-.rr-.rr-.r";
constexpr const char* kBassHalfTime = "r-------r-----f-";
constexpr const char* kBassHeld = "r---------------";

// Arpeggio patterns are read by arpLine over the chords it is given.
constexpr const char* kArpEighths = "0.1.2.3.4.3.2.1.";
constexpr const char* kArpWoven = "0.2.1.3.0.2.1.3.";
constexpr const char* kArpSixteenths = "0123432101234321";

// Four bars: the arpeggio follows the pad, with Am for bars 0 and 1 and F for bars 2 and 3. Its
// level rises 10, 13, 16, 19 from bar to bar.
void intro(Score& s, int row) {
    padChords(s, row, progression("Am Am F F"), 22);
    for (int bar = 0; bar < 4; ++bar)
        arpLine(s, row + bar * kBar, progression(bar < 2 ? "Am" : "F"), kArpEighths, 10 + 3 * bar);
    bellLine(s, row, kIntroBells, 24);
}

// Six chords. The hats switch to eighths from bar 2, the snare build sits in bar 5 alone, and the
// arpeggio turns to sixteenths over the last two chords.
void sprites(Score& s, int row) {
    auto chords = progression("Am F C G F E");
    padChords(s, row, chords, 28);
    drumLine(s, row, kKickChannel, kKick, kFourOnFloor, 34, 6);
    drumLine(s, row, kHatChannel, kClosedHat, kOffbeatHats, 20, 2);
    drumLine(s, row + 2 * kBar, kHatChannel, kClosedHat, kEighthHats, 24, 4);
    drumLine(s, row + 5 * kBar, kSnareChannel, kSnare, kSnareBuild, 26, 1);
    bassLine(s, row, chords, kBassDotted, 32);
    arpLine(s, row, progression("Am F C G"), kArpEighths, 26);
    arpLine(s, row + 4 * kBar, progression("F E"), kArpSixteenths, 26);
    bellLine(s, row, kSpriteBells, 24);
}

// Fourteen chords, and the kick and hats' final argument matches that count. The snare plays the
// backbeat through bars 0 to 12 (twelve bars, then one more), then the build in bar 13.
void stairs(Score& s, int row) {
    auto chords = progression("Am F C G Am F C G Am F C E F G");
    crashAt(s, row, 50);
    padChords(s, row, chords, 36);
    drumLine(s, row, kKickChannel, kKick, kFourOnFloor, 54, 14);
    drumLine(s, row, kSnareChannel, kSnare, kBackbeat, 44, 12);
    drumLine(s, row + 12 * kBar, kSnareChannel, kSnare, kBackbeat, 44, 1);
    drumLine(s, row + 13 * kBar, kSnareChannel, kSnare, kSnareBuild, 44, 1);
    drumLine(s, row, kHatChannel, kClosedHat, kEighthHats, 30, 14);
    bassLine(s, row, chords, kBassEighths, 50);
    arpLine(s, row, progression("Am F C G"), kArpEighths, 28);
    arpLine(s, row + 4 * kBar, progression("Am F C G Am F C E"), kArpWoven, 20);
    arpLine(s, row + 12 * kBar, progression("F G"), kArpSixteenths, 26);
    // The theme enters four bars in, once the arpeggio has moved to the woven pattern.
    leadLine(s, row + 4 * kBar, kThemeA, 46, 18);
}

// Twenty-two chords in three phrases, with crashes marking bars 0, 8 and 16. The snare fills end
// the first two phrases (bars 7 and 15), and the third runs backbeat for bars 16 to 20 and builds
// in bar 21. The lead goes theme A, then B, then A's first half doubled by the bells, then the
// handover at bar 20.
void city(Score& s, int row) {
    auto chords = progression("Am F C G Am F C E F G Em Am F G E E Am F C G F G");
    for (int bar : {0, 8, 16}) crashAt(s, row + bar * kBar, 56);
    padChords(s, row, chords, 50);
    drumLine(s, row, kKickChannel, kKick, kFourOnFloor, 64, 22);
    for (int phrase = 0; phrase < 2; ++phrase) {
        drumLine(s, row + phrase * 8 * kBar, kSnareChannel, kSnare, kBackbeat, 60, 7);
        drumLine(s, row + (phrase * 8 + 7) * kBar, kSnareChannel, kSnare, kSnareFill, 60, 1);
    }
    drumLine(s, row + 16 * kBar, kSnareChannel, kSnare, kBackbeat, 60, 5);
    drumLine(s, row + 21 * kBar, kSnareChannel, kSnare, kSnareBuild, 54, 1);
    drumLine(s, row, kHatChannel, kClosedHat, kOpenHats, 42, 22);
    bassLine(s, row, chords, kBassOctaves, 62);
    arpLine(s, row, chords, kArpSixteenths, 32);
    leadLine(s, row, kThemeA, 62, 26);
    leadLine(s, row + 8 * kBar, kThemeB, 64, 28);
    leadLine(s, row + 16 * kBar, kThemeAFirstHalf, 62, 26);
    bellLine(s, row + 16 * kBar, kThemeAFirstHalfHigh, 30);
    leadLine(s, row + 20 * kBar, kCityHandover, 60, 24);
}

// Ten chords with a half-time kick, snare and bass, and the bells carry the credits tune.
void credits(Score& s, int row) {
    auto chords = progression("Dm Am F C Dm Am E E F G");
    crashAt(s, row, 28);
    padChords(s, row, chords, 40);
    drumLine(s, row, kKickChannel, kKick, kHalfTimeKick, 44, 10);
    drumLine(s, row, kSnareChannel, kSnare, kHalfTimeSnare, 38, 10);
    drumLine(s, row, kHatChannel, kClosedHat, kEighthHats, 22, 10);
    bassLine(s, row, chords, kBassHalfTime, 40);
    arpLine(s, row, chords, kArpEighths, 38);
    bellLine(s, row, kCreditsTune, 40);
}

// Twelve chords. Bar 10 ends with a snare fill, and the last bar (11) drops to a single kick and a
// held E in the bass.
void street(Score& s, int row) {
    auto chords = progression("Am F C G Am F C E Dm F E E");
    crashAt(s, row, 52);
    crashAt(s, row + 8 * kBar, 48);
    padChords(s, row, chords, 46);
    drumLine(s, row, kKickChannel, kKick, kFourOnFloor, 62, 11);
    drumLine(s, row + 11 * kBar, kKickChannel, kKick, "x...............", 62, 1);
    drumLine(s, row, kSnareChannel, kSnare, kBackbeat, 56, 10);
    drumLine(s, row + 10 * kBar, kSnareChannel, kSnare, kSnareFill, 56, 1);
    drumLine(s, row, kHatChannel, kClosedHat, kSixteenthHats, 34, 11);
    // All but the last chord: the driving bass and the woven arpeggio stop before bar 11, where
    // the held bass takes over.
    std::vector<Chord> driven(chords.begin(), chords.end() - 1);
    bassLine(s, row, driven, kBassDriving, 60);
    bassLine(s, row + 11 * kBar, progression("E"), kBassHeld, 50);
    arpLine(s, row, driven, kArpWoven, 30);
    leadLine(s, row, kThemeA, 60, 24);
    leadLine(s, row + 8 * kBar, kStreetClimb, 60, 24);
}

void fog(Score& s, int row) {
    // The fog writes nothing else on the bass channel, so without this note-off the street's held
    // E would ring on under the whole fog.
    placeNoteOff(s, row, kBassChannel);  // the street's held bass dies away
    padChords(s, row, progression("Dm F Esus"), 14);
    bellLine(s, row, kFogBells, 12);
}

// Fourteen chords ending on two bars of Cmaj7. At 8 steps into bar 13, note-offs stop all eight
// pad voices (both sets of four) and the bass, cutting the last chord short.
void ending(Score& s, int row) {
    auto chords = progression("F C G Am F C G C F G Am G Cmaj7 Cmaj7");
    crashAt(s, row, 30);
    padChords(s, row, chords, 44);
    for (int voice = 0; voice < 4; ++voice) {
        placeNoteOff(s, row + 13 * kBar + 8, kPadChannelsA + voice);
        placeNoteOff(s, row + 13 * kBar + 8, kPadChannelsB + voice);
    }
    drumLine(s, row, kKickChannel, kKick, "x.......x.......", 40, 12);
    drumLine(s, row, kSnareChannel, kSnare, kBackbeat, 26, 12);
    drumLine(s, row, kHatChannel, kClosedHat, kOffbeatHats, 22, 12);
    // The first twelve chords get the walking bass and arpeggio; the two Cmaj7 bars get a held C
    // in the bass instead.
    std::vector<Chord> walking(chords.begin(), chords.begin() + 12);
    bassLine(s, row, walking, kBassHalfTime, 42);
    bassLine(s, row + 12 * kBar, progression("C"), kBassHeld, 40);
    placeNoteOff(s, row + 13 * kBar + 8, kBassChannel);
    arpLine(s, row, walking, kArpEighths, 22);
    leadLine(s, row, kClosingTune, 42, 16);
    bellLine(s, row + 12 * kBar, kClosingBells, 30);
}

using SectionWriter = void (*)(Score&, int);

// Places the parts across the stereo field: rhythm and bass in the middle, the pad's
// voices spread wide (the two sets mirrored), the arpeggio and the echo on either side.
void spreadAcrossStereo(Score& s) {
    // XM pans run from 0 to 255 with 128 in the middle. Pad set A goes 72, 104, 152, 184 by voice,
    // and set B takes the same values in reverse, so each voice lies on opposite sides in the two
    // sets.
    const int padPans[4] = {72, 104, 152, 184};
    for (int voice = 0; voice < 4; ++voice) {
        panChannel(s, kPadChannelsA + voice, padPans[voice]);
        panChannel(s, kPadChannelsB + voice, padPans[3 - voice]);
    }
    panChannel(s, kSnareChannel, 136);
    panChannel(s, kHatChannel, 164);
    panChannel(s, kCrashChannel, 100);
    panChannel(s, kArpChannel, 88);
    panChannel(s, kEchoChannel, 180);
    panChannel(s, kBellChannelA, 100);
    panChannel(s, kBellChannelB, 156);
}

}  // namespace

// Pairs song section i with writer i, stopping at whichever list is shorter. Each section's tempo
// goes on its first row before its parts. Panning is set once, after every section is written.
Score composeShowScore() {
    // The order must match the order of songSections, because sections are matched to writers by
    // index alone.
    static const SectionWriter kWriters[] = {intro, sprites, stairs, city, credits, street, fog, ending};
    // One pattern of songRows rows holds the whole song, so every section writes at its own first
    // row in the same score.
    Score score = makeXmPattern(songRows(), kShowChannelCount);
    const auto& sections = songSections();
    for (std::size_t i = 0; i < sections.size() && i < std::size(kWriters); ++i) {
        int row = sectionFirstRow(static_cast<int>(i));
        tempoAt(score, row, sections[i].bpm);
        kWriters[i](score, row);
    }
    spreadAcrossStereo(score);
    return score;
}
