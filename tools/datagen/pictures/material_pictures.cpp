// Material maps of the .3ds scenes. Each face of a block gets the whole picture, so the
// pictures carry darkened, outlined edges: that keeps the forms readable with or without
// lighting (the fog scene draws its blocks unlit).
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <algorithm>
#include <cmath>

using namespace style;

namespace {

// Darkens towards the edges of the picture, like dirt gathered at the corners of a block.
float edgeShade(int x, int y, int size, float depth, float reach) {
    const float d = std::min({x + 0.5f, y + 0.5f, size - x - 0.5f, size - y - 0.5f}) / size;
    return 1.0f - depth * std::max(0.0f, 1.0f - d / reach);
}

void whiteEdge(Canvas& canvas, double inset, double alpha) {
    setColour(canvas.cr, kWhite, alpha);
    cairo_set_line_width(canvas.cr, 1.0);
    cairo_rectangle(canvas.cr, inset + 0.5, inset + 0.5, canvas.width - 2 * inset - 1,
                    canvas.height - 2 * inset - 1);
    cairo_stroke(canvas.cr);
}

}  // namespace

Picture drawStoneSteps() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float grain = fractalNoise(x / 24.0f, y / 24.0f, 241, 5);
        const float pits = hash01(x, y, 242) < 0.02f ? 0.75f : 1.0f;
        const float level = (0.45f + 0.45f * grain) * pits * edgeShade(x, y, 256, 0.55f, 0.12f);
        c.r = c.g = c.b = level;
    });
    toneSepia(canvas);
    whiteEdge(canvas, 6, 0.5);
    addGrain(canvas, 243, 0.05f, false);
    return canvasPicture(canvas);
}

Picture drawPlaster() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float stain = fractalNoise(x / 32.0f, y / 32.0f, 251, 5, 8);
        const float rough = hash01(x, y, 252);
        c.r = c.g = c.b = 0.62f + 0.22f * stain + 0.05f * rough;
    });
    toneSepia(canvas);
    addGrain(canvas, 253, 0.05f, false);
    return canvasPicture(canvas);
}

Picture drawBrass() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float brushed = fractalNoise(x / 64.0f, y / 1.5f, 261, 3, 4);
        const float sheen = 0.5f + 0.5f * std::sin(x * 2 * float(kPi) / 256.0f * 2.0f);
        const Rgb brass = emberLight(0.72f + 0.2f * sheen + 0.08f * brushed);
        c.r = brass.r;
        c.g = brass.g;
        c.b = brass.b;
    });
    addGrain(canvas, 262, 0.04f, false);
    return canvasPicture(canvas);
}

Picture drawChrome() {
    // A sphere map: the room as a chrome ball sees it, bright lamplit sky above a dark
    // floor, with a ring of windows along the horizon.
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float nx = (x + 0.5f - 128) / 128.0f;
        const float ny = (y + 0.5f - 128) / 128.0f;
        const float r = std::min(1.0f, std::hypot(nx, ny));
        // Height above the horizon of the reflected direction, bent by the ball's curve.
        const float up = -ny * (1.0f + 0.6f * r * r);
        float level = up > 0 ? 0.55f + 0.4f * up : 0.25f + 0.2f * up;
        const float stripe = std::fabs(up) < 0.08f ? 1.0f : 0.0f;
        const float window = (std::fmod(std::atan2(ny, nx) + 7.0f, 0.6f) < 0.28f && up > 0.1f && up < 0.35f) ? 0.35f : 0.0f;
        level = std::clamp(level + stripe * 0.4f + window, 0.0f, 1.0f);
        const Rgb tone = sepia(level);
        c.r = tone.r;
        c.g = tone.g;
        c.b = tone.b;
    });
    cairo_t* cr = canvas.cr;
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_arc(cr, 128, 128, 110, 0, 2 * kPi);
    cairo_stroke(cr);
    return canvasPicture(canvas);
}

Picture drawStarSkin() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float hammered = fractalNoise(x / 12.0f, y / 12.0f, 271, 3, 21);
        const float rays = 0.5f + 0.5f * std::cos((x - y) * 2 * float(kPi) / 32.0f);
        c.r = c.g = c.b = 0.5f + 0.3f * hammered + 0.15f * rays;
    });
    toneSepia(canvas);
    addGrain(canvas, 272, 0.05f, false);
    return canvasPicture(canvas);
}

Picture drawConcrete() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float cloud = fractalNoise(x / 40.0f, y / 40.0f, 281, 4);
        const float board = (y % 64) < 2 ? 0.7f : 1.0f;  // formwork seams
        const float pores = hash01(x, y, 282) < 0.03f ? 0.6f : 1.0f;
        c.r = c.g = c.b = (0.55f + 0.35f * cloud) * board * pores * edgeShade(x, y, 256, 0.8f, 0.1f);
    });
    toneSepia(canvas, 0.6f);
    whiteEdge(canvas, 3, 0.6);
    addGrain(canvas, 283, 0.05f, false);
    return canvasPicture(canvas);
}

Picture drawWindow() {
    // An arched stairwell window: bright warm glass behind dark lead bars.
    Canvas canvas(128, 256);
    cairo_t* cr = canvas.cr;
    setColour(cr, sepia(0.5f));  // the reveal around the arch, close to the wall's tone
    cairo_paint(cr);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgb(glass, 0, 1.0, 0.97, 0.9);
    cairo_pattern_add_color_stop_rgb(glass, 1, 0.85, 0.7, 0.48);
    cairo_move_to(cr, 14, 250);
    cairo_line_to(cr, 14, 64);
    cairo_arc(cr, 64, 64, 50, kPi, 2 * kPi);
    cairo_line_to(cr, 114, 250);
    cairo_close_path(cr);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    setColour(cr, kUmber);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.5);
    for (double y = 88; y < 250; y += 40) {
        cairo_move_to(cr, 14, y);
        cairo_line_to(cr, 114, y);
    }
    cairo_move_to(cr, 64, 14);
    cairo_line_to(cr, 64, 250);
    cairo_stroke(cr);
    addGrain(canvas, 291, 0.06f, false);
    return canvasPicture(canvas);
}
