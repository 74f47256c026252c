// Canvas set-up and the conversion of cairo's ARGB words to RGB bytes.
#include "tools/datagen/pictures/canvas.h"

#include <algorithm>
#include <cmath>

// The members are initialised in declaration order, so the surface exists before cairo_create uses
// it. RGB24 stores each pixel as a 32-bit word whose top byte is unused; the initial black paint
// gives every pixel a defined value.
Canvas::Canvas(int w, int h)
    : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)),
      cr(cairo_create(surface)) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
}

// The context is destroyed before the surface it draws on.
Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

namespace {

std::uint8_t toByte(float value) {
    // Values are clamped before scaling: 0.5 becomes 127.5, which lround takes to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void editPixels(Canvas& canvas, const std::function<void(int x, int y, PixelColour& c)>& edit) {
    // The flush pushes pending drawing into memory before the raw words are read; mark_dirty
    // afterwards tells cairo that memory changed, so later drawing builds on the edits.
    cairo_surface_flush(canvas.surface);
    unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int y = 0; y < canvas.height; ++y) {
        // Rows are addressed through the stride, which may be larger than width × 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint32_t word = row[x];
            PixelColour c{((word >> 16) & 0xff) / 255.0f, ((word >> 8) & 0xff) / 255.0f,
                          (word & 0xff) / 255.0f};
            edit(x, y, c);
            // The unused top byte is written as 0xff.
            row[x] = 0xff000000u | (std::uint32_t(toByte(c.r)) << 16) |
                     (std::uint32_t(toByte(c.g)) << 8) | toByte(c.b);
        }
    }
    cairo_surface_mark_dirty(canvas.surface);
}

Picture canvasPicture(Canvas& canvas) {
    cairo_surface_flush(canvas.surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    Picture picture{canvas.width, canvas.height, {}};
    picture.rgb.resize(std::size_t(canvas.width) * canvas.height * 3);
    std::size_t at = 0;
    for (int y = 0; y < canvas.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width; ++x) {
            picture.rgb[at++] = (row[x] >> 16) & 0xff;
            picture.rgb[at++] = (row[x] >> 8) & 0xff;
            picture.rgb[at++] = row[x] & 0xff;
        }
    }
    return picture;
}

Picture rotatedHalfTurn(const Picture& picture) {
    Picture turned = picture;
    const std::size_t count = std::size_t(picture.width) * picture.height;
    for (std::size_t i = 0; i < count; ++i) {
        // Reversing the pixel order flips both axes at once: in a 3 × 1 picture, pixel 0 takes
        // pixel 2.
        std::copy_n(&picture.rgb[(count - 1 - i) * 3], 3, &turned.rgb[i * 3]);
    }
    return turned;
}

Picture flippedVertically(const Picture& picture) {
    Picture flipped = picture;
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        // Row y goes to row height − 1 − y as a whole, so pixels within each row keep their order.
        std::copy_n(&picture.rgb[y * rowBytes], rowBytes,
                    &flipped.rgb[(picture.height - 1 - y) * rowBytes]);
    }
    return flipped;
}
