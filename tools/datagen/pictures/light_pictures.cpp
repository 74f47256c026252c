// Light on black: the lens flare (intro swarm, the big flare, the city's thread) and the
// five sprites that fly at the viewer in state 1. Black is see-through for all of them
// (their brightness becomes alpha, or they are added), so every edge fades to black.
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <algorithm>
#include <cmath>

using namespace style;

namespace {

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Fades everything outside `radius` (pixels from the centre) to black.
void roundEdge(Canvas& canvas, float radius) {
    const float cx = canvas.width / 2.0f;
    const float cy = canvas.height / 2.0f;
    editPixels(canvas, [&](int x, int y, PixelColour& c) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const float k = 1.0f - smoothstep(radius * 0.85f, radius, d);
        c.r *= k;
        c.g *= k;
        c.b *= k;
    });
}

// A shaded sphere lit from the upper left, toned warm.
void shadedBall(cairo_t* cr, double x, double y, double r, Rgb body) {
    cairo_pattern_t* shade = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(shade, 0, body.r * 1.5, body.g * 1.5, body.b * 1.5);
    cairo_pattern_add_color_stop_rgb(shade, 0.6, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, body.r * 0.25, body.g * 0.25, body.b * 0.25);
    cairo_set_source(cr, shade);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    setColour(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, x, y, r * 0.72, kPi * 1.05, kPi * 1.45);
    cairo_stroke(cr);
}

void wheel(cairo_t* cr, double x, double y, double r, int spokes, double line) {
    cairo_set_line_width(cr, line * 2.2);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, line * 0.8);
    cairo_arc(cr, x, y, r - line * 3, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, line * 0.5);
    for (int k = 0; k < spokes; ++k) {
        const double a = k * 2 * kPi / spokes;
        cairo_move_to(cr, x + std::cos(a) * 3, y + std::sin(a) * 3);
        cairo_line_to(cr, x + std::cos(a + 0.3) * (r - line * 3), y + std::sin(a + 0.3) * (r - line * 3));
    }
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 4, 0, 2 * kPi);
    cairo_fill(cr);
}

void strokeSegments(cairo_t* cr, std::initializer_list<double> xy) {
    const double* p = xy.begin();
    for (std::size_t k = 0; k + 3 < xy.size(); k += 4) {
        cairo_move_to(cr, p[k], p[k + 1]);
        cairo_line_to(cr, p[k + 2], p[k + 3]);
    }
    cairo_stroke(cr);
}

}  // namespace

Picture drawLensFlare() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float dx = x + 0.5f - 128;
        const float dy = y + 0.5f - 128;
        const float d = std::hypot(dx, dy) / 128.0f;
        const float core = std::exp(-d * d * 60.0f);
        const float glow = std::exp(-d * d * 9.0f) * 0.55f;
        const float ring = std::exp(-std::pow((d - 0.62f) / 0.03f, 2.0f)) * 0.22f;
        const float angle = std::atan2(dy, dx);
        const float rays = std::pow(std::fabs(std::cos(angle * 3.0f)), 40.0f) * std::exp(-d * 3.2f) * 0.7f;
        const Rgb light = emberLight(std::clamp(glow + ring + rays + core, 0.0f, 1.0f) * 0.92f + core * 0.08f);
        c.r = light.r;
        c.g = light.g;
        c.b = light.b;
    });
    cairo_t* cr = canvas.cr;
    // Two thin white rays across the core.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double a : {0.35, 0.35 + kPi / 2}) {
        cairo_pattern_t* fade = cairo_pattern_create_linear(128 - std::cos(a) * 110, 128 - std::sin(a) * 110,
                                                            128 + std::cos(a) * 110, 128 + std::sin(a) * 110);
        cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(fade, 0.5, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
        cairo_set_source(cr, fade);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, 128 - std::cos(a) * 110, 128 - std::sin(a) * 110);
        cairo_line_to(cr, 128 + std::cos(a) * 110, 128 + std::sin(a) * 110);
        cairo_stroke(cr);
        cairo_pattern_destroy(fade);
    }
    roundEdge(canvas, 126);
    return canvasPicture(canvas);
}

Picture drawFire() {
    Canvas canvas(256, 256);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float u = (x + 0.5f - 128) / 128.0f;
        const float v = 1.0f - (y + 0.5f) / 256.0f;  // 0 at the bottom, 1 at the top
        const float rise = y / 38.0f;
        const float turbulence = fractalNoise(x / 34.0f, rise + 3.0f, 91, 4);
        const float sway = (turbulence - 0.5f) * 0.9f * v;
        const float width = 0.8f * std::pow(std::max(0.0f, 1.0f - v * 1.0f), 0.7f) + 0.02f;
        const float body = std::clamp(1.0f - std::fabs(u + sway) / width, 0.0f, 1.0f);
        const float tongues = fractalNoise(x / 18.0f, y / 22.0f + 7.0f, 92, 3);
        float heat = body * (0.75f + 0.8f * tongues) * (1.25f - v * 0.7f);
        heat *= smoothstep(0.02f, 0.16f, v);  // a soft base
        const Rgb light = emberLight(std::clamp(heat, 0.0f, 1.0f));
        c.r = light.r;
        c.g = light.g;
        c.b = light.b;
    });
    cairo_t* cr = canvas.cr;
    Rng rng(93);
    for (int k = 0; k < 26; ++k) {
        const double x = 128 + rng.gauss() * 32;
        const double y = rng.range(20, 120);
        setColour(cr, emberLight(rng.range(0.8f, 1.0f)), rng.range(0.4f, 0.9f));
        cairo_arc(cr, x, y, rng.range(0.6f, 1.8f), 0, 2 * kPi);
        cairo_fill(cr);
    }
    addGrain(canvas, 94, 0.08f, true);
    roundEdge(canvas, 127);
    return canvasPicture(canvas);
}

Picture drawGrapes() {
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr;
    // Stem and leaf first, the berries over them.
    setColour(cr, sepia(0.55f));
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 128, 70);
    cairo_curve_to(cr, 126, 50, 134, 36, 150, 28);
    cairo_stroke(cr);
    cairo_move_to(cr, 136, 44);
    cairo_curve_to(cr, 170, 20, 210, 30, 214, 62);
    cairo_curve_to(cr, 196, 76, 160, 72, 136, 44);
    setColour(cr, sepia(0.42f));
    cairo_fill_preserve(cr);
    setColour(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, 138, 46);
    cairo_curve_to(cr, 165, 44, 190, 52, 212, 62);
    cairo_stroke(cr);
    // Rows of berries narrowing downwards.
    const int rows[] = {5, 5, 4, 4, 3, 2, 1};
    double y = 84;
    Rng rng(101);
    for (int row = 0; row < 7; ++row) {
        const int count = rows[row];
        for (int k = 0; k < count; ++k) {
            const double x = 128 + (k - (count - 1) / 2.0) * 25 + rng.range(-3, 3);
            const float tone = rng.range(0.42f, 0.55f);
            shadedBall(cr, x, y + rng.range(-3, 3), 14.5, {tone * 0.9f, tone * 0.62f, tone * 0.42f});
        }
        y += 21;
    }
    addGrain(canvas, 102, 0.07f, true);
    roundEdge(canvas, 127);
    return canvasPicture(canvas);
}

Picture drawBeerGlass() {
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr;
    // A tall glass, slightly wider at the top, filled to below the rim.
    auto glassOutline = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, 84 + inset, 50);
        cairo_line_to(cr, 172 - inset, 50);
        cairo_line_to(cr, 160 - inset, 222);
        cairo_curve_to(cr, 150, 232, 106, 232, 96 + inset, 222);
        cairo_close_path(cr);
    };
    glassOutline(3);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_pattern_t* beer = cairo_pattern_create_linear(84, 0, 172, 0);
    cairo_pattern_add_color_stop_rgb(beer, 0.0, 0.35, 0.18, 0.05);
    cairo_pattern_add_color_stop_rgb(beer, 0.3, 0.92, 0.62, 0.22);
    cairo_pattern_add_color_stop_rgb(beer, 0.55, 0.75, 0.45, 0.14);
    cairo_pattern_add_color_stop_rgb(beer, 1.0, 0.30, 0.15, 0.04);
    cairo_set_source(cr, beer);
    cairo_rectangle(cr, 0, 84, 256, 172);
    cairo_fill(cr);
    cairo_pattern_destroy(beer);
    Rng rng(111);
    for (int k = 0; k < 60; ++k) {
        const double x = rng.range(96, 160);
        const double y = rng.range(92, 220);
        setColour(cr, kPaper, rng.range(0.3f, 0.8f));
        cairo_set_line_width(cr, 0.8);
        cairo_arc(cr, x, y, rng.range(0.8f, 2.2f), 0, 2 * kPi);
        cairo_stroke(cr);
    }
    // The foam head, lumpy at its top.
    cairo_move_to(cr, 80, 92);
    for (int k = 0; k <= 10; ++k) {
        const double x = 80 + k * 9.6;
        cairo_curve_to(cr, x + 2, 70 - rng.range(0, 6), x + 7, 70 - rng.range(0, 6), x + 9.6, 74);
    }
    cairo_line_to(cr, 176, 92);
    cairo_close_path(cr);
    setColour(cr, kPaper, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    // Glass edges and reflections in thin white lines.
    glassOutline(0);
    setColour(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, kWhite, 0.5);
    cairo_move_to(cr, 96, 62);
    cairo_line_to(cr, 106, 205);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 158, 66);
    cairo_line_to(cr, 151, 180);
    cairo_stroke(cr);
    addGrain(canvas, 112, 0.07f, true);
    roundEdge(canvas, 127);
    return canvasPicture(canvas);
}

Picture drawBicycle() {
    // Grey line art on black; the palette of the PCX file tones it.
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setGrey(cr, 0.8);
    wheel(cr, 66, 164, 46, 24, 1.4);
    wheel(cr, 190, 164, 46, 24, 1.4);
    setGrey(cr, 1.0);
    cairo_set_line_width(cr, 3.2);
    // Frame: rear hub, crank, seat cluster, head tube, front hub.
    strokeSegments(cr, {66, 164, 118, 168,   118, 168, 104, 100,   104, 100, 66, 164,
                        104, 100, 168, 104,  168, 104, 118, 168,   168, 104, 174, 90,
                        174, 90, 190, 164});
    cairo_set_line_width(cr, 2.4);
    strokeSegments(cr, {104, 100, 100, 86,   88, 84, 116, 84,   174, 90, 164, 74,
                        164, 74, 150, 76,    118, 168, 130, 180, 118, 168, 108, 158});
    setGrey(cr, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, 118, 168, 9, 0, 2 * kPi);
    cairo_stroke(cr);
    addGrain(canvas, 121, 0.06f, true);
    return canvasPicture(canvas);
}

Picture drawHighWheeler() {
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, sepia(0.85f));
    wheel(cr, 118, 140, 86, 36, 1.3);
    wheel(cr, 214, 206, 20, 12, 1.3);
    setColour(cr, kPaper);
    cairo_set_line_width(cr, 3.4);
    // The curved backbone from the big wheel's crown to the small rear wheel.
    cairo_move_to(cr, 124, 52);
    cairo_curve_to(cr, 170, 56, 206, 120, 214, 206);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.6);
    strokeSegments(cr, {118, 140, 124, 52,   124, 52, 124, 40,   100, 44, 148, 44,
                        132, 54, 158, 52});
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.0);
    strokeSegments(cr, {118, 140, 104, 150,   118, 140, 132, 130});
    addGrain(canvas, 131, 0.07f, true);
    roundEdge(canvas, 127);
    return canvasPicture(canvas);
}
