// Pictures of the credits scene: the ornamental surface that spins behind everything
// (it repeats, so it tiles without a seam), the name plate and the two-part credits card.
// The plate and the card are added to the picture, so black is see-through.
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <cmath>

using namespace style;

namespace {

// A guilloché rosette: interleaved looping curves, as engraved on old certificates.
void rosette(cairo_t* cr, double cx, double cy, double radius, int loops, int strands) {
    for (int s = 0; s < strands; ++s) {
        const double phase = s * 2 * kPi / (strands * loops);
        for (int k = 0; k <= 720; ++k) {
            const double t = k * 2 * kPi / 720;
            const double r = radius * (0.62 + 0.3 * std::cos(loops * t + phase * loops) +
                                       0.08 * std::cos(3 * loops * t));
            const double x = cx + r * std::cos(t + phase);
            const double y = cy + r * std::sin(t + phase);
            k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    }
    cairo_stroke(cr);
}

// Draws `draw` at the nine offsets that make it wrap around a square tile of `size`.
template <typename Draw>
void tiled(double size, Draw draw) {
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) draw(ox * size, oy * size);
}

}  // namespace

Picture drawEnvironment() {
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.cr;
    // Marbled ground that repeats every 512 pixels.
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float warp = fractalNoise(x / 64.0f, y / 64.0f, 181, 4, 8);
        const float veins = 0.5f + 0.5f * std::sin((x + y) * 2 * float(kPi) / 256.0f + warp * 9.0f);
        c.r = c.g = c.b = 0.25f + 0.3f * warp + 0.2f * veins * veins;
    });
    cairo_set_line_width(cr, 1.0);
    // Waves whose periods divide the tile, so they join at the edges.
    for (int k = 0; k < 16; ++k) {
        setGrey(cr, 0.85, 0.45);
        for (int x = 0; x <= 512; x += 4) {
            const double y = k * 32 + 10 * std::sin(x * 2 * kPi / 128 + k * 0.7);
            x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    tiled(512, [&](double ox, double oy) {
        setGrey(cr, 0.95, 0.85);
        cairo_set_line_width(cr, 0.9);
        rosette(cr, ox + 128, oy + 128, 100, 12, 3);
        rosette(cr, ox + 384, oy + 384, 100, 12, 3);
        setGrey(cr, 0.7, 0.8);
        rosette(cr, ox + 384, oy + 128, 60, 9, 2);
        rosette(cr, ox + 128, oy + 384, 60, 9, 2);
        rosette(cr, ox, oy, 46, 7, 2);
    });
    toneSepia(canvas);
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.0);
    tiled(512, [&](double ox, double oy) {
        for (double c : {128.0, 384.0}) {
            cairo_arc(cr, ox + c, oy + c, 30, 0, 2 * kPi);
            cairo_stroke(cr);
        }
    });
    addGrain(canvas, 182, 0.06f, false);
    return canvasPicture(canvas);
}

namespace {

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

// A short rule with a diamond in its middle.
void ornamentRule(cairo_t* cr, double cx, double y, double half) {
    cairo_move_to(cr, cx - half, y);
    cairo_line_to(cr, cx - 8, y);
    cairo_move_to(cr, cx + 8, y);
    cairo_line_to(cr, cx + half, y);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, y - 4);
    cairo_line_to(cr, cx + 4, y);
    cairo_line_to(cr, cx, y + 4);
    cairo_line_to(cr, cx - 4, y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

Picture drawNamePlate() {
    Canvas canvas(512, 256);
    cairo_t* cr = canvas.cr;
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.2);
    roundedRectangle(cr, 14.5, 14.5, 483, 227, 18);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    roundedRectangle(cr, 22.5, 22.5, 467, 211, 12);
    cairo_stroke(cr);
    useFont(cr, Font::Serif, 84);
    setColour(cr, kPaper);
    spacedCentred(cr, "VANTLE", 256, 140, 14);
    setColour(cr, sepia(0.8f));
    cairo_set_line_width(cr, 1.0);
    ornamentRule(cr, 256, 168, 150);
    // The plate is added over the spinning surface: the small line is drawn bold enough
    // to stay clear of its bright streaks.
    useFont(cr, Font::SerifBoldItalic, 23);
    setColour(cr, kPaper);
    textCentred(cr, "a show in eight scenes", 256, 204);
    addGrain(canvas, 191, 0.07f, true);
    return canvasPicture(canvas);
}

Picture drawCredits() {
    // Upper part rows 0..133 (v 0..0.52), lower part rows 133..256; each is shown
    // on a strip of 4 : 1.
    Canvas canvas(512, 256);
    cairo_t* cr = canvas.cr;
    struct Card {
        double top;
        double height;
        const char* role;
        const char* name;
    };
    const Card cards[2] = {{0, 133, "CODE  \xc2\xb7  SCENES", "Wickerlamp"},
                           {133, 123, "PICTURES  \xc2\xb7  MUSIC", "Gravel & Grain"}};
    for (const Card& card : cards) {
        const double mid = card.top + card.height / 2;
        useFont(cr, Font::SansBold, 17);
        setColour(cr, kPaper);
        spacedCentred(cr, card.role, 256, mid - 22, 3);
        useFont(cr, Font::SerifItalic, 54);
        setColour(cr, kPaper);
        textCentred(cr, card.name, 256, mid + 30);
        setColour(cr, kWhite, 0.85);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, 40, mid - 28.5);
        cairo_line_to(cr, 126, mid - 28.5);
        cairo_move_to(cr, 386, mid - 28.5);
        cairo_line_to(cr, 472, mid - 28.5);
        cairo_stroke(cr);
    }
    addGrain(canvas, 201, 0.07f, true);
    return canvasPicture(canvas);
}
