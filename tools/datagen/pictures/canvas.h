// A cairo drawing surface for one picture, and the plain RGB result the encoders take.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

// RGB pixels, three bytes each, rows packed, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// An opaque ARGB surface, cleared to black, with its cairo context.
struct Canvas {
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Colour of one pixel as 0..1 floats; edited in place by a pixel pass.
struct PixelColour {
    float r;
    float g;
    float b;
};

// Runs `edit` over every pixel, row by row from the top; the drawing may go on after it.
void editPixels(Canvas& canvas, const std::function<void(int x, int y, PixelColour& c)>& edit);

// The canvas as RGB bytes.
Picture canvasPicture(Canvas& canvas);

// A picture turned 180 degrees (for textures that the show maps upside down and mirrored).
Picture rotatedHalfTurn(const Picture& picture);
// A picture flipped top to bottom.
Picture flippedVertically(const Picture& picture);
