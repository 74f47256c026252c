// Back-buffer read-back.
#include "shell/frame_readback.h"

#include <GL/gl.h>

#include <cstring>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

void readBackBuffer(int width, int height, GLenum format, void* pixels) {
    // The gamma maps are pixel-transfer maps and would also apply to reading back.
    GLint mapColour = GL_FALSE;
    glGetIntegerv(GL_MAP_COLOR, &mapColour);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    glPixelTransferi(GL_MAP_COLOR, mapColour);
}

}  // namespace

void readFrameRgb(int width, int height, std::vector<std::uint8_t>& rgb) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    readBackBuffer(width, height, GL_RGB, bottomUp.data());
    rgb.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgb[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
}

void readFrameBgra(int width, int height, std::uint8_t* bgra) {
    readBackBuffer(width, height, GL_BGRA, bgra);
}
