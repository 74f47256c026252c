// The one-time preparation of the textures the scenes rely on, after the script has
// loaded everything: derived alpha channels, two edits, and a re-upload without mipmaps.
#include <GL/gl.h>

#include <algorithm>

#include "assets/texture_bank.h"

namespace {

// Pixels of `key`, at most `limit` of them, as far as the picture goes.
std::size_t editablePixels(TextureBank& bank, const std::string& key, std::size_t limit) {
    NamedTexture* entry = bank.find(key);
    return entry ? std::min(limit, entry->pixels.size() / 4) : 0;
}

// The first 32768 pixels (a 256 x 128 picture) turn black; alpha stays.
void blackenKanten(TextureBank& bank) {
    unsigned char* pixels = bank.pixels("KANTEN");
    std::size_t count = editablePixels(bank, "KANTEN", 32768);
    for (std::size_t i = 0; i < count; ++i) std::fill_n(pixels + i * 4, 3, 0);
}

// The first 65536 pixels (a 256 x 256 picture) get inverted colours; alpha stays, so it
// still follows the colours before the inversion.
void invertPoem(TextureBank& bank) {
    unsigned char* pixels = bank.pixels("POEM");
    std::size_t count = editablePixels(bank, "POEM", 65536);
    for (std::size_t i = 0; i < count * 4; ++i)
        if (i % 4 != 3) pixels[i] = static_cast<unsigned char>(255 - pixels[i]);
}

}  // namespace

void setSceneLightModel() {
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

void prepareSceneTextures() {
    setSceneLightModel();

    TextureBank& bank = textureBank();
    const char* const keys[] = {"NOISE", "FEUER", "SCROLL1", "FLARE", "ZEL",
                                "NOTEN", "KANTEN", "TALVA", "CREDITS", "BAUM",
                                "POEM", "WOMAN", "ENDTEXT", "GREETS"};
    for (const char* key : keys) {
        const std::string name = key;
        if (name == "WOMAN")
            bank.alphaFromImage(name, "woman4_a.jpg");
        else
            bank.alphaFromBrightness(name);
        if (name == "KANTEN") blackenKanten(bank);
        if (name == "POEM") invertPoem(bank);
        bank.upload(name, 0, 0);
    }
}
