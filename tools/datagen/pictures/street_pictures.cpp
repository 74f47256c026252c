// Pictures of the street scene: the misty street at night behind the star (only its top
// three quarters show) and the four poem lines that slide in over its lit left side.
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace style;

namespace {

void glow(cairo_t* cr, double x, double y, double radius, double level) {
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, level);
    cairo_pattern_add_color_stop_rgba(light, 0.25, 1, 1, 1, level * 0.45);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0);
    cairo_set_source(cr, light);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// A light's reflection on the wet road: a soft upright oval centred on (x, y), brightest
// at `focus` (-1 top .. 1 bottom of the oval).
void reflection(cairo_t* cr, double x, double y, double halfWidth, double halfHeight, double focus, double level) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, halfWidth, halfHeight);
    cairo_pattern_t* streak = cairo_pattern_create_radial(0, focus, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(streak, 0, 1, 1, 1, level);
    cairo_pattern_add_color_stop_rgba(streak, 1, 1, 1, 1, 0);
    cairo_set_source(cr, streak);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(streak);
    cairo_restore(cr);
}

// A point on the line from (x, y) towards the vanishing point, at fraction t.
struct Perspective {
    double vx;
    double vy;
    double x(double x0, double t) const { return x0 + (vx - x0) * t; }
    double y(double y0, double t) const { return y0 + (vy - y0) * t; }
};

}  // namespace

Picture drawNightStreet() {
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.cr;
    const Perspective view{740, 420};
    struct LitWindow {
        double x, y, size;
    };
    std::vector<LitWindow> litWindows;
    // Night sky and mist: lamplight pools in the fog on the left, where the poem lies.
    setGrey(cr, 0.16);
    cairo_paint(cr);
    glow(cr, 300, 360, 560, 0.55);
    glow(cr, 120, 180, 260, 0.5);
    // Houses on the right, nearest first drawn last; roofs step down towards the vanishing point.
    for (int k = 7; k >= 0; --k) {
        const double t0 = k / 8.0;
        const double t1 = (k + 1) / 8.0;
        const double roofNear = 40 + 30 * std::sin(k * 1.7);
        const double fog = 0.1 + 0.3 * t0;  // farther houses melt into the mist
        setGrey(cr, fog);
        cairo_move_to(cr, view.x(1060, t0), view.y(roofNear, t0));
        cairo_line_to(cr, view.x(1060, t1), view.y(roofNear, t1));
        cairo_line_to(cr, view.x(1060, t1), view.y(1000, t1));
        cairo_line_to(cr, view.x(1060, t0), view.y(1000, t0));
        cairo_close_path(cr);
        cairo_fill(cr);
        // Lit windows in two rows.
        for (int row = 0; row < 3; ++row) {
            for (int w = 0; w < 2; ++w) {
                const double ta = t0 + (t1 - t0) * (0.2 + 0.4 * w);
                const double tb = ta + (t1 - t0) * 0.2;
                const double top = 180 + row * 150;
                const bool lit = hash01(k, row * 2 + w, 211) < 0.55f;
                setGrey(cr, lit ? 0.85 - 0.2 * t0 : fog * 0.6);
                cairo_move_to(cr, view.x(1060, ta), view.y(top, ta));
                cairo_line_to(cr, view.x(1060, tb), view.y(top, tb));
                cairo_line_to(cr, view.x(1060, tb), view.y(top + 80, tb));
                cairo_line_to(cr, view.x(1060, ta), view.y(top + 80, ta));
                cairo_close_path(cr);
                cairo_fill(cr);
                if (lit) litWindows.push_back({view.x(1060, (ta + tb) / 2), view.y(top + 40, (ta + tb) / 2),
                                               (1 - t0) * 0.8 + 0.2});
            }
        }
    }
    // Pale far houses on the left, almost lost in the mist.
    for (int k = 3; k < 8; ++k) {
        const double t0 = k / 8.0;
        const double t1 = (k + 1) / 8.0;
        setGrey(cr, 0.5 + 0.03 * k, 0.55);
        cairo_move_to(cr, view.x(-40, t0), view.y(150 + 40 * std::cos(k * 2.1), t0));
        cairo_line_to(cr, view.x(-40, t1), view.y(150 + 40 * std::cos(k * 2.1), t1));
        cairo_line_to(cr, view.x(-40, t1), view.y(900, t1));
        cairo_line_to(cr, view.x(-40, t0), view.y(900, t0));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The wet road and pavements.
    cairo_move_to(cr, -40, 1024);
    cairo_line_to(cr, view.vx - 14, view.vy + 40);
    cairo_line_to(cr, view.vx + 14, view.vy + 40);
    cairo_line_to(cr, 1060, 1024);
    cairo_close_path(cr);
    setGrey(cr, 0.2);
    cairo_fill(cr);
    // Lamps along the right kerb, each with its halo and its streak on the wet road.
    for (int k = 0; k < 6; ++k) {
        const double t = 0.08 + k * 0.15;
        const double x = view.x(880, t);
        const double base = view.y(1000, t);
        const double top = view.y(210, t);
        const double size = 1 - t;
        glow(cr, x, top, 120 * size + 20, 0.9);
        // The lamp's long soft reflection on the wet road.
        reflection(cr, x, base + 130 * size, 10 * size + 4, 130 * size, -0.6, 0.5);
        setGrey(cr, 0.05);
        cairo_set_line_width(cr, 6 * size + 1);
        cairo_move_to(cr, x, base);
        cairo_line_to(cr, x, top + 10 * size);
        cairo_stroke(cr);
        setGrey(cr, 1.0);
        cairo_arc(cr, x, top, 10 * size + 2, 0, 2 * kPi);
        cairo_fill(cr);
    }
    // Lit windows glow into the mist and lie as long smears on the wet pavement below them.
    for (const LitWindow& lit : litWindows) {
        glow(cr, lit.x, lit.y, 40 * lit.size + 6, 0.35);
        const double foot = view.y(1000, (lit.x - 1060) / (view.vx - 1060));
        reflection(cr, lit.x - 18 * lit.size, foot + (foot - lit.y) * 0.35, 5 * lit.size + 2,
                   (foot - lit.y) * 0.3 + 4, 0, 0.35);
    }
    // Cobbles: short arcs that get smaller towards the distance.
    Rng rng(212);
    setGrey(cr, 0.32, 0.6);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 900; ++k) {
        const double t = std::pow(rng.uniform(), 0.6);
        const double y = view.vy + 40 + (1024 - view.vy - 40) * t;
        const double half = (y - view.vy) * 1.25;
        const double x = view.vx + rng.range(-1, 1) * half;
        const double size = 2 + 14 * t;
        cairo_arc(cr, x, y, size, kPi * 1.1, kPi * 1.9);
        cairo_stroke(cr);
    }
    // The big lamp on the left that lights the mist.
    glow(cr, 110, 170, 150, 1.0);
    setGrey(cr, 0.06);
    cairo_set_line_width(cr, 9);
    cairo_move_to(cr, 40, 1024);
    cairo_line_to(cr, 40, 150);
    cairo_curve_to(cr, 40, 120, 70, 110, 100, 140);
    cairo_stroke(cr);
    setGrey(cr, 1.0);
    cairo_arc(cr, 108, 168, 14, 0, 2 * kPi);
    cairo_fill(cr);
    toneSepia(canvas);
    // Rain: fine slanting streaks, faint in the dark and bright where they cross the light
    // of a lamp; few over the lit mist on the left, where the poem's lines lie.
    Rng rain(214);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 1400; ++k) {
        const double x = rain.range(-40, 1060);
        const double y = rain.range(-20, 800);
        const double length = rain.range(14, 34);
        const float strength = rain.uniform();
        const double nearLamp = std::max({std::exp(-std::hypot(x - 110, y - 170) / 120),
                                          std::exp(-std::hypot(x - view.x(880, 0.08), y - view.y(210, 0.08)) / 110),
                                          std::exp(-std::hypot(x - view.x(880, 0.23), y - view.y(210, 0.23)) / 80)});
        const bool poemSide = x < 560 && y > 130 && y < 640;
        if (poemSide && strength > 0.25f) continue;
        setColour(cr, kPaper, 0.08 + 0.5 * nearLamp * strength);
        cairo_set_line_width(cr, 0.6 + 0.7 * strength);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - length * 0.22, y + length);
        cairo_stroke(cr);
    }
    // Tram wires in thin white lines, converging on the vanishing point.
    setColour(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 1.2);
    for (double y0 : {40.0, 110.0}) {
        cairo_move_to(cr, -10, y0);
        cairo_curve_to(cr, 300, y0 + 90, 500, view.vy - 80, view.vx, view.vy - 60);
    }
    cairo_stroke(cr);
    addGrain(canvas, 213, 0.08f, false);
    vignette(canvas, 0.35f);
    return canvasPicture(canvas);
}

Picture drawPoem() {
    // Four lines in the bands the street scene cuts out: rows 0..75, 75..128, 128..195
    // and 195..256. Every band is shown at the same 3.4 : 1, so each line is drawn in a
    // 256 x 75 box and squeezed to its band's height. White on black: the show turns it
    // into dark letters whose opacity is this brightness.
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr;
    const char* lines[4] = {"Under the lamps", "the wet street keeps", "every step we took",
                            "and gives back light."};
    const double bands[5] = {0.0, 0.2929, 0.5, 0.7617, 1.0};
    for (int k = 0; k < 4; ++k) {
        const double top = bands[k] * 256;
        const double height = (bands[k + 1] - bands[k]) * 256;
        cairo_save(cr);
        cairo_rectangle(cr, 0, top, 256, height);
        cairo_clip(cr);
        cairo_translate(cr, 0, top);
        cairo_scale(cr, 1.0, height / 75.0);
        useFont(cr, Font::SerifItalic, 25);
        setGrey(cr, 1.0);
        fittedCentred(cr, lines[k], 128, 46, 240);
        cairo_set_line_width(cr, 1.0);
        setGrey(cr, 0.8);
        cairo_move_to(cr, 128 - 30, 62.5);
        cairo_line_to(cr, 128 + 30, 62.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return canvasPicture(canvas);
}
