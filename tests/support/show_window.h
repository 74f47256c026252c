// A test's GL window: the show's own RenderWindow, windowed and hidden, with gamma 1.0,
// and pixel read-back of the frame being drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/frame_readback.h"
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

// The back buffer, top row first (row 0 is the top of the window).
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
    readFrameRgb(width, height, pixels.rgb);
    return pixels;
}
