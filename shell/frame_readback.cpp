// Read-back of the output and of the picture.
#include "shell/frame_readback.h"

#include <GL/gl.h>

#include <cstring>

#include "shell/render_window.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

// Reads from the framebuffer the caller bound for reading; the picture's framebuffer is
// bound for reading again afterwards.
void readPixels(int x, int y, int width, int height, GLenum format, void* pixels) {
    // The gamma maps are pixel-transfer maps and would also apply to reading back.
    GLint mapColour = GL_FALSE;
    glGetIntegerv(GL_MAP_COLOR, &mapColour);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
    glPixelTransferi(GL_MAP_COLOR, mapColour);
    renderWindow().picture.bindPictureForReading();
}

// Bottom row first as read, to top row first.
void readRgbTopFirst(int x, int y, int width, int height, std::vector<std::uint8_t>& rgb) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    readPixels(x, y, width, height, GL_RGB, bottomUp.data());
    rgb.resize(bottomUp.size());
    for (int line = 0; line < height; ++line)
        std::memcpy(&rgb[static_cast<std::size_t>(line) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - line) * row], row);
}

}  // namespace

void readFrameRgb(int width, int height, std::vector<std::uint8_t>& rgb) {
    renderWindow().picture.bindOutputForReading();
    readRgbTopFirst(0, 0, width, height, rgb);
}

void readFrameBgra(int width, int height, std::uint8_t* bgra) {
    renderWindow().picture.bindOutputForReading();
    readPixels(0, 0, width, height, GL_BGRA, bgra);
}

void readPictureRgb(int width, int height, std::vector<std::uint8_t>& rgb) {
    const PictureFrame& picture = renderWindow().picture;
    picture.bindPictureForReading();
    const PicturePlacement area = picture.pictureArea();
    readRgbTopFirst(area.x, area.y, width, height, rgb);
}
