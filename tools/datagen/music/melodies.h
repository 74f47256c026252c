// The song's tunes in the melody notation of parts.h (note:sixteenths, '|' between bars),
// with the chords each one is written over.
#pragma once

// The main theme, eight bars over Am F C G Am F C E.
constexpr const char* kThemeA =
    "E5:4 D5:2 C5:2 D5:4 E5:4 | F5:6 E5:2 C5:8 | E5:4 G5:4 E5:2 D5:2 C5:4 | D5:12 B4:4 | "
    "E5:4 D5:2 C5:2 D5:4 E5:4 | A5:6 G5:2 F5:4 E5:4 | G5:6 E5:2 D5:4 C5:4 | B4:8 G#4:4 B4:4";

// The theme's first half, four bars over Am F C G.
constexpr const char* kThemeAFirstHalf =
    "E5:4 D5:2 C5:2 D5:4 E5:4 | F5:6 E5:2 C5:8 | E5:4 G5:4 E5:2 D5:2 C5:4 | D5:12 B4:4";

// The same an octave up, for the bell that doubles it.
constexpr const char* kThemeAFirstHalfHigh =
    "E6:4 D6:2 C6:2 D6:4 E6:4 | F6:6 E6:2 C6:8 | E6:4 G6:4 E6:2 D6:2 C6:4 | D6:12 B5:4";

// The climbing answer of the city, eight bars over F G Em Am F G E E.
constexpr const char* kThemeB =
    "A5:8 G5:4 F5:4 | G5:8 D5:4 B4:4 | E5:6 G5:2 B5:8 | A5:12 E5:4 | "
    "F5:4 A5:4 C6:6 B5:2 | A5:4 G5:4 D5:8 | G#5:8 B5:8 | E5:12 -:4";

// Two bars over F G that hand the city over to the credits.
constexpr const char* kCityHandover = "A5:16 | B5:8 G5:4 -:4";

// The credits' bell tune, ten bars over Dm Am F C Dm Am E E F G.
constexpr const char* kCreditsTune =
    "F5:8 E5:4 D5:4 | C5:12 B4:4 | A4:8 C5:8 | G4:16 | F5:8 E5:4 D5:4 | C5:8 E5:8 | B4:16 | "
    "G#4:8 B4:8 | C5:16 | D5:16";

// The street's last four bars over Dm F E E, climbing before the fog.
constexpr const char* kStreetClimb = "D5:4 F5:4 A5:8 | C6:12 A5:4 | B5:16 | G#5:8 -:8";

// The closing tune in C major, thirteen bars over F C G Am F C G C F G Am G Cmaj7 and a
// held last bar.
constexpr const char* kClosingTune =
    "C5:8 A4:4 C5:4 | E5:12 D5:4 | D5:8 B4:4 G4:4 | C5:12 B4:4 | A4:4 C5:4 F5:8 | E5:8 G5:8 | "
    "G5:6 F5:2 D5:8 | C5:16 | A5:8 F5:8 | G5:8 D5:8 | E5:16 | D5:12 B4:4 | C5:24 -:8";

// Bells of the quiet sections.
constexpr const char* kIntroBells = "E5:8 A5:8 | -:16 | C6:8 A5:4 G5:4 | E5:16";
constexpr const char* kSpriteBells = "A5:32 | G5:32 | C6:16 B5:16";
constexpr const char* kFogBells = "A5:16 | C6:8 A5:8 | B5:16";
constexpr const char* kClosingBells = "G5:4 C6:4 E6:8 | B5:16";
