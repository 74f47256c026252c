// A screenshot written as a PNG file (cairo), for a look by eye after a test.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "tests/support/screen_picture.h"

// Saves a screenshot as a PNG by copying each 0xRRGGBB pixel straight into a cairo RGB24 surface,
// whose 32-bit words use the same layout, one row per stride. The surface is flushed before the
// direct writes and marked dirty after them. Returns false when the screenshot has zero width or
// cairo fails to write the file.
inline bool savePng(const Screenshot& shot, const std::string& path) {
    if (shot.width == 0) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, shot.width, shot.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = shot.at(x, y);
    cairo_surface_mark_dirty(surface);
    const bool saved = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved;
}
