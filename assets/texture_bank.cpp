// The texture bank: loading pictures into entries, uploading them to GL, alpha edits.
#include "assets/texture_bank.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "assets/ascii_case.h"
#include "assets/pcx_reader.h"
#include "assets/texture_archive.h"
#include "platform/platform.h"
#include "shell/gl_extensions.h"

namespace {

// Archive that both load's JPEG branch and alphaFromImage read their pictures from.
const char* const archiveName = "tex.zip";

// Shown for any archive picture that cannot be read, by load's JPEG branch and by alphaFromImage;
// the PCX branch never calls it.
void reportLoadFailure() {
    platform::messageBox("error loading textures !", "wot da hell ?", platform::BoxButtons::Ok,
                         platform::BoxIcon::None);
}

// Integer mean of the three channels, truncated: (255 + 0 + 128) / 3 = 383 / 3 = 127. The sum is
// at most 765, well inside int.
unsigned char brightness(const unsigned char* rgb) { return (rgb[0] + rgb[1] + rgb[2]) / 3; }

// The entry's pixels into the bound texture object: mipmaps 0 plain linear with repeat,
// 1 with built mipmaps, anything else nothing.
void handPixels(NamedTexture& entry, unsigned char mipmaps) {
    // Both branches work on whatever texture object is bound at the time, so callers must bind
    // first.
    if (mipmaps == 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Internal format 4 asks for four components; only level 0 is given, which matches the
        // non-mipmap minifying filter set above.
        glTexImage2D(GL_TEXTURE_2D, 0, 4, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     entry.pixels.data());
    } else if (mipmaps == 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, entry.width, entry.height, GL_RGBA, GL_UNSIGNED_BYTE,
                          entry.pixels.data());
    } else {
        // uploadedMipmaps keeps its old value, so uploadAgain repeats the last choice that was
        // actually handed to GL.
        return;
    }
    entry.uploadedMipmaps = mipmaps;
}

}  // namespace

// Built on the first call; every caller then shares the same entries and missing-key set.
TextureBank& textureBank() {
    static TextureBank bank;
    return bank;
}

NamedTexture* TextureBank::find(const std::string& key) {
    for (NamedTexture& entry : entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

NamedTexture* TextureBank::findOrReport(const std::string& key) {
    NamedTexture* entry = find(key);
    // insert's second is true only the first time a key enters the set, so a key asked for every
    // frame prints once.
    if (!entry && reportedMissing.insert(key).second)
        std::fprintf(stderr, "texture bank: no texture \"%s\"\n", key.c_str());
    return entry;
}

int TextureBank::load(const std::string& fileName, const std::string& key) {
    NamedTexture entry;
    std::string name = fileName;
    bool loaded = false;
    // The test is case-sensitive and runs on the name as given; the lowered name is what is looked
    // up in the archive.
    if (name.find("jpg") != std::string::npos) {
        lowerInPlace(name);
        std::vector<unsigned char> rgb;
        if (!loadArchiveImage(archiveName, name, rgb, entry.width, entry.height)) {
            reportLoadFailure();
            return 0;
        }
        // Widened before multiplying so width * height cannot overflow int. Example 2 x 2: count
        // 4, rgb 12 bytes, pixels 16; pixel 1 copies rgb[3..5] to pixels[4..6] and sets pixels[7]
        // to 255.
        const std::size_t count = static_cast<std::size_t>(entry.width) * entry.height;
        entry.pixels.resize(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(&rgb[i * 3], 3, &entry.pixels[i * 4]);
            entry.pixels[i * 4 + 3] = 255;
        }
        loaded = true;
    }
    // Checked on name, which the JPEG branch has lowered if it ran.
    if (name.find("pcx") != std::string::npos) {
        PcxImage picture;
        // A failure here returns without the message box and without the stderr line below.
        if (!readPcx("DATA\\" + name, picture)) return 0;
        entry.width = picture.width;
        entry.height = picture.height;
        const std::size_t count = static_cast<std::size_t>(entry.width) * entry.height;
        // Takes count * 4 bytes, four per pixel, then forces every alpha to 255 so the picture
        // starts opaque, as JPEG entries do.
        entry.pixels.assign(picture.pixels.get(), picture.pixels.get() + count * 4);
        for (std::size_t i = 0; i < count; ++i) entry.pixels[i * 4 + 3] = 255;
        picture.release();
        loaded = true;
    }
    if (!loaded) {
        std::fprintf(stderr, "texture bank: \"%s\" is neither a JPEG nor a PCX picture\n",
                     fileName.c_str());
        return 0;
    }
    entry.key = key;
    // The entry gets its texture object here, but no pixels reach GL until upload is called with
    // this key.
    entries.push_back(std::move(entry));
    glGenTextures(1, &entries.back().glName);
    return 1;
}

void TextureBank::upload(const std::string& key, int unit, unsigned char mipmaps) {
    // Indexed by unit; outside 0..2, or without multitexture, the unit active before stays active
    // and the texture is bound there.
    static const unsigned units[] = {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB};
    NamedTexture* entry = findOrReport(key);
    if (!entry) return;
    GlExtensions& extensions = glExtensions();
    if (extensions.multitexture && extensions.glActiveTextureARB && unit >= 0 && unit < 3)
        extensions.glActiveTextureARB(units[unit]);
    glBindTexture(GL_TEXTURE_2D, entry->glName);
    handPixels(*entry, mipmaps);
}

void TextureBank::uploadAgain() {
    for (NamedTexture& entry : entries) {
        // Every entry gets a new name, even one never uploaded; such an entry gets no pixels,
        // since its uploadedMipmaps is -1.
        glGenTextures(1, &entry.glName);
        glBindTexture(GL_TEXTURE_2D, entry.glName);
        // An upload that replaced a mipmapped picture left its smaller levels in place,
        // unused by its filter; the plain upload alone gives the same picture.
        if (entry.uploadedMipmaps >= 0) handPixels(entry, static_cast<unsigned char>(entry.uploadedMipmaps));
    }
    // Leaves no bank texture bound on the active unit.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TextureBank::bind(const std::string& key) {
    if (NamedTexture* entry = findOrReport(key)) glBindTexture(GL_TEXTURE_2D, entry->glName);
}

void TextureBank::alphaFromBrightness(const std::string& key) {
    NamedTexture* entry = findOrReport(key);
    if (!entry) return;
    // Edits only the copy in memory; GL sees the change at the next upload of this key. The i + 3
    // bound stops at the last whole pixel.
    for (std::size_t i = 0; i + 3 < entry->pixels.size(); i += 4)
        entry->pixels[i + 3] = brightness(&entry->pixels[i]);
}

void TextureBank::alphaFromImage(const std::string& key, const std::string& memberName) {
    std::string name = memberName;
    lowerInPlace(name);
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    // The picture is read before the key is looked up, so for an absent key it is read and then
    // discarded.
    if (!loadArchiveImage(archiveName, name, rgb, width, height)) {
        reportLoadFailure();
        return;
    }
    NamedTexture* entry = findOrReport(key);
    if (!entry) return;
    // Example: an entry of 4 x 4 (16 pixels) and a picture of 2 x 2 (4): only the first 4 pixels
    // in memory order change, which is the entry's top row, not a 2 x 2 corner.
    const std::size_t count = std::min(entry->pixels.size() / 4, rgb.size() / 3);
    for (std::size_t i = 0; i < count; ++i) entry->pixels[i * 4 + 3] = brightness(&rgb[i * 3]);
}

unsigned char* TextureBank::pixels(const std::string& key) {
    NamedTexture* entry = findOrReport(key);
    // The pointer aims into the entry's vector and lasts while its size is unchanged; writes
    // through it reach GL only at the next upload.
    return entry ? entry->pixels.data() : nullptr;
}
