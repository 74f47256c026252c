// Stand-in until the texture bank lands.
#include "assets/texture_bank.h"

TextureBank& textureBank() {
    static TextureBank bank;
    return bank;
}

int TextureBank::load(const std::string&, const std::string&) { return 0; }
void TextureBank::upload(const std::string&, int, unsigned char) {}
void TextureBank::bind(const std::string&) {}
void TextureBank::alphaFromBrightness(const std::string&) {}
void TextureBank::alphaFromImage(const std::string&, const std::string&) {}
unsigned char* TextureBank::pixels(const std::string&) { return nullptr; }
NamedTexture* TextureBank::find(const std::string&) { return nullptr; }

void prepareSceneTextures() {}
