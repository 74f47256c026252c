// The show's pictures in script order. Keys whose pixels the show edits or re-uploads
// without mipmaps have power-of-two sides; "AUTO MIPMAP" goes on pictures that are seen
// shrunk (the map, the sprites, the surfaces) and that the show does not re-upload.
#include "tools/datagen/texture_list.h"

#include "tools/datagen/pictures/pictures.h"

// The material-map keys keep the ".JPG" ending, where most keys in the list drop it (e.g.
// "KARTE"). They are defined once, so the list below and the .3ds scenes' map names share one
// spelling.
const char* const kStoneKey = "STEIN.JPG";
const char* const kPlasterKey = "PUTZ.JPG";
const char* const kBrassKey = "MESSING.JPG";
const char* const kChromeKey = "CHROM.JPG";
const char* const kStarKey = "STERN.JPG";
const char* const kConcreteKey = "BETON.JPG";
const char* const kWindowKey = "FENSTER.JPG";

// Hands out the same function-local static vector on every call. It is built on the first call,
// and the reference stays valid until the program ends.
const std::vector<TextureEntry>& textureList() {
    // Order follows the demo script. The one entry with a nullptr key ("woman4_a.jpg") has no
    // script line. Each draw function is only stored here and is called by whoever walks the list.
    static const std::vector<TextureEntry> list = {
        {"karte.jpg", "KARTE", true, drawCityMap},
        {"noise.jpg", "NOISE", false, drawStatic},
        {"symbols.pcx", "SYMBOLS", false, drawCountdown},
        {"scroll1.jpg", "SCROLL1", false, drawScroller},
        {"flare.jpg", "FLARE", false, drawLensFlare},
        {"zel.jpg", "ZEL", false, drawTitleColumn},
        {"grape.jpg", "GRAPE", true, drawGrapes},
        {"beer.jpg", "BEER", true, drawBeerGlass},
        {"fahrrad.pcx", "FAHRRAD", false, drawBicycle},
        {"fahrrad1.jpg", "FAHRRAD1", true, drawHighWheeler},
        {"feuer.jpg", "FEUER", false, drawFire},
        {"noten.jpg", "NOTEN", false, drawNotes},
        {"praha.jpg", "PRAHA", true, drawSkyline},
        {"kanten.jpg", "KANTEN", false, drawFilmEdges},
        {"baum.jpg", "BAUM", false, drawBareTree},
        {"envi.jpg", "ENVI.JPG", true, drawEnvironment},
        {"talva.jpg", "TALVA", false, drawNamePlate},
        {"credits.jpg", "CREDITS", false, drawCredits},
        {"strasse.jpg", "STRASSE", true, drawNightStreet},
        {"poem.jpg", "POEM", false, drawPoem},
        {"woman.jpg", "WOMAN", false, drawPortrait},
        {"woman4_a.jpg", nullptr, false, drawPortraitMask},
        {"endtext.jpg", "ENDTEXT", false, drawClosingLine},
        {"greets.jpg", "GREETS", false, drawGreetings},
        {"stein.jpg", kStoneKey, true, drawStoneSteps},
        {"putz.jpg", kPlasterKey, true, drawPlaster},
        {"messing.jpg", kBrassKey, true, drawBrass},
        {"chrom.jpg", kChromeKey, false, drawChrome},
        {"stern.jpg", kStarKey, true, drawStarSkin},
        {"beton.jpg", kConcreteKey, true, drawConcrete},
        {"fenster.jpg", kWindowKey, true, drawWindow},
    };
    return list;
}

// Matches the ending case-sensitively: "symbols.pcx" (11 characters) compares characters 7 to 10
// with ".pcx" and is true, while "SYMBOLS.PCX" is false. The list's files are lower case, so the
// two PCX entries match.
bool isPcxFile(const std::string& file) {
    // Requiring more than four characters makes the bare name ".pcx" count as no PCX file.
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".pcx") == 0;
}
