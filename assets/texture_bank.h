// The bank of named textures: RGBA pixels in memory and a GL texture object per key.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

struct NamedTexture {
    std::string key;                    // at most 254 characters
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 4, top row first
    unsigned int glName = 0;
    int uploadedMipmaps = -1;           // how upload last handed the pixels to GL; -1 never
};

struct TextureBank {
    // Entries in load order; lookups take the first exact key match.
    std::deque<NamedTexture> entries;  // a deque keeps entry addresses stable
    // Keys asked for but never loaded; each is reported on stderr once and then ignored.
    std::set<std::string> reportedMissing;

    // Reads a JPEG member of DATA\tex.zip (a name containing "jpg") or a PCX file of DATA
    // (a name containing "pcx") and appends an entry with its own texture object.
    // 1 when an entry was added. A JPEG that cannot be loaded shows a message box and adds
    // nothing; an unreadable PCX adds nothing silently.
    int load(const std::string& fileName, const std::string& key);
    // Binds the entry's texture on unit 0..2 (selected only with multitexture) and hands
    // its pixels to GL: mipmaps 0 plain linear with repeat, 1 with built mipmaps.
    void upload(const std::string& key, int unit, unsigned char mipmaps);
    void bind(const std::string& key);
    // After the GL context was lost and given back: a new texture object for every entry,
    // and each entry's pixels as they are now handed to GL as upload last handed them.
    void uploadAgain();
    // Alpha = (red + green + blue) / 3 of each pixel.
    void alphaFromBrightness(const std::string& key);
    // Alpha from the brightness of another archive picture, pixel by pixel, as far as both go.
    void alphaFromImage(const std::string& key, const std::string& memberName);
    unsigned char* pixels(const std::string& key);
    // The first entry with exactly this key; null when none.
    NamedTexture* find(const std::string& key);
    // As find, and reports an absent key the first time it is asked for.
    NamedTexture* findOrReport(const std::string& key);
};

// The process's one bank (created empty, never released).
TextureBank& textureBank();

// The one-time preparation of the scenes' textures after loading: lighting model
// settings, alpha channels, the "KANTEN" and "POEM" edits, and a plain re-upload.
void prepareSceneTextures();
// The lighting model settings of that preparation alone (local viewer off, separate
// specular colour), for a GL context given back after a loss.
void setSceneLightModel();
