// The viewer's choices from the setup dialog, and the gamma maps derived from them.
#pragma once

struct SetupOptions {
    int width = 800;
    int height = 600;
    int colourBits = 32;
    bool fullscreen = true;
    bool vsync = false;
    bool sound = true;
    float gamma = 1.0f;
    float gammaMap[256] = {};  // entry i = (i / 255) ^ (1 / gamma)
    float alphaMap[256] = {};  // entry i = i / 255
};
