// A test's GL window: the show's own RenderWindow, windowed and hidden, with gamma 1.0,
// and pixel read-back of the picture being drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/frame_readback.h"
#include "shell/overlay_2d.h"
#include "shell/render_window.h"
#include "shell/setup_dialog_logic.h"
#include "shell/setup_options.h"

inline SetupOptions identityGammaOptions(int width = 800, int height = 600) {
    SetupOptions options;
    options.width = width;
    options.height = height;
    options.fullscreen = false;
    options.sound = false;
    SetupDialog::computeGammaMaps("1.0", options);
    return options;
}

// Opens the process's render window; false when no GL window can be made here.
inline bool openTestWindow(int width = 800, int height = 600) {
    RenderWindow& window = renderWindow();
    window.hidden = true;
    return window.create("Vantle", width, height, 32, false, identityGammaOptions(width, height));
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The picture, top row first (row 0 is the top of the picture).
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Pixels readBackBuffer(int width = 800, int height = 600) {
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    readPictureRgb(width, height, pixels.rgb);
    return pixels;
}

// Brightness of a pixel, 0..255: the mean of its channels, or its brightest channel.
inline int brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }
inline int brightness(const Pixels& pixels, int x, int y) { return brightness(pixels.at(x, y)); }
inline int brightest(Rgb c) { return std::max({c.r, c.g, c.b}); }

// Pixel column and row (row 0 at the top) of a point in overlay space (x 0..1, y 0..0.75).
inline int overlayColumn(const Pixels& pixels, float x) {
    return std::clamp(static_cast<int>(x * static_cast<float>(pixels.width)), 0, pixels.width - 1);
}
inline int overlayRow(const Pixels& pixels, float y) {
    return std::clamp(static_cast<int>(y / Overlay2D::kBottom * static_cast<float>(pixels.height)), 0,
                      pixels.height - 1);
}
