// Every picture the generator writes: its file (a member of tex.zip, or a PCX file in
// DATA), the key the demo script files it under, and whether it is mipmapped.
#pragma once

#include "tools/datagen/pictures/canvas.h"

#include <string>
#include <vector>

struct TextureEntry {
    const char* file;   // lower case; ".pcx" files go to DATA, ".jpg" ones into tex.zip
    const char* key;    // upper case; nullptr for archive-only pictures (an alpha mask)
    bool mipmap;        // "AUTO MIPMAP" on the script line
    Picture (*draw)();
};

// In script order.
const std::vector<TextureEntry>& textureList();

bool isPcxFile(const std::string& file);

// Keys of the material maps the .3ds scenes name (each is also in the list).
extern const char* const kStoneKey;
extern const char* const kPlasterKey;
extern const char* const kBrassKey;
extern const char* const kChromeKey;
extern const char* const kStarKey;
extern const char* const kConcreteKey;
extern const char* const kWindowKey;
