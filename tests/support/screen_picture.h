// What an X server shows of a window, or of its whole screen, read through Xlib. Xlib's
// macros (None, Bool) break GoogleTest's and the show's headers: include this one last.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "tests/support/private_display.h"

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, top row first
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The window's pixels as the server shows them (0: the root window, the whole screen);
// empty when the display or window cannot be read.
inline Screenshot capture(const PrivateDisplay& display, unsigned long window) {
    Screenshot shot;
    Display* x = XOpenDisplay(display.name().c_str());
    if (!x) return shot;
    if (window == 0) window = DefaultRootWindow(x);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, window, &attributes)) {
        XImage* image = XGetImage(x, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (image) {
            shot.width = attributes.width;
            shot.height = attributes.height;
            shot.pixels.reserve(static_cast<std::size_t>(shot.width) * shot.height);
            // 32-bit pixels in the reader's byte order are copied row by row (a whole
            // screen in milliseconds); anything else goes through XGetPixel.
            const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
            for (int py = 0; py < shot.height; ++py) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    image->data + static_cast<std::size_t>(py) * image->bytes_per_line);
                for (int px = 0; px < shot.width; ++px)
                    shot.pixels.push_back((direct ? row[px] : XGetPixel(image, px, py)) & 0xffffff);
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(x);
    return shot;
}
