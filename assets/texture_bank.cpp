// Stand-in until the texture bank lands.
#include "assets/texture_bank.h"

TextureBank& textureBank() {
    static TextureBank bank;
    return bank;
}

void prepareSceneTextures() {}
