// The bank of named textures: RGBA pixels in memory and a GL texture object per key.
#pragma once

#include <string>
#include <deque>
#include <vector>

struct NamedTexture {
    std::string key;                    // at most 254 characters
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 4, top row first
    unsigned int glName = 0;
};

struct TextureBank {
    // Entries in load order; lookups take the first exact key match.
    std::deque<NamedTexture> entries;  // a deque keeps entry addresses stable

    int load(const std::string& fileName, const std::string& key);
    void upload(const std::string& key, int unit, unsigned char mipmaps);
    void bind(const std::string& key);
    void alphaFromBrightness(const std::string& key);
    void alphaFromImage(const std::string& key, const std::string& memberName);
    unsigned char* pixels(const std::string& key);
    NamedTexture* find(const std::string& key);
};

// The process's one bank (created empty, never released).
TextureBank& textureBank();

// The one-time preparation of the scenes' textures after loading.
void prepareSceneTextures();
