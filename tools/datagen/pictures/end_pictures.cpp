// Pictures of the end scene: the portrait that slides in with its silhouette mask, the
// closing line, and the column of greetings shown in two parts.
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <cmath>

using namespace style;

namespace {

// Face and neck in profile, looking left.
void faceOutline(cairo_t* cr) {
    cairo_move_to(cr, 232, 140);
    cairo_curve_to(cr, 205, 160, 196, 190, 196, 212);   // forehead
    cairo_curve_to(cr, 196, 222, 190, 228, 186, 240);   // brow to the bridge of the nose
    cairo_curve_to(cr, 178, 256, 168, 268, 166, 276);   // nose
    cairo_curve_to(cr, 170, 282, 180, 284, 186, 286);   // under the nose
    cairo_curve_to(cr, 184, 292, 178, 298, 180, 303);   // upper lip
    cairo_curve_to(cr, 186, 306, 186, 308, 182, 312);   // lips
    cairo_curve_to(cr, 180, 318, 188, 322, 188, 326);   // lower lip
    cairo_curve_to(cr, 186, 340, 190, 352, 204, 360);   // chin
    cairo_curve_to(cr, 222, 368, 236, 372, 244, 386);   // jaw to throat
    cairo_curve_to(cr, 250, 420, 246, 450, 232, 480);   // neck
    cairo_curve_to(cr, 220, 500, 200, 512, 180, 520);   // shoulder
    cairo_line_to(cr, 470, 520);
    cairo_curve_to(cr, 420, 480, 380, 450, 360, 400);   // back of the neck
    cairo_line_to(cr, 340, 300);
    cairo_curve_to(cr, 330, 200, 300, 140, 232, 140);
    cairo_close_path(cr);
}

// Hair swept back into a knot.
void hairOutline(cairo_t* cr) {
    cairo_move_to(cr, 236, 128);
    cairo_curve_to(cr, 200, 150, 190, 190, 204, 206);
    cairo_curve_to(cr, 240, 196, 280, 210, 300, 250);
    cairo_curve_to(cr, 310, 290, 320, 330, 350, 352);
    cairo_curve_to(cr, 390, 380, 430, 340, 420, 300);
    cairo_curve_to(cr, 470, 280, 470, 190, 420, 160);
    cairo_curve_to(cr, 380, 100, 290, 90, 236, 128);
    cairo_close_path(cr);
}

}  // namespace

Picture drawPortrait() {
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.cr;
    cairo_pattern_t* skin = cairo_pattern_create_linear(160, 0, 380, 0);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.92, 0.92, 0.92);
    cairo_pattern_add_color_stop_rgb(skin, 0.5, 0.7, 0.7, 0.7);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.35, 0.35, 0.35);
    faceOutline(cr);
    cairo_set_source(cr, skin);
    cairo_fill(cr);
    cairo_pattern_destroy(skin);
    // Eye, brow and ear-drop.
    setGrey(cr, 0.15);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 204, 246);
    cairo_curve_to(cr, 210, 240, 220, 240, 226, 246);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 200, 226);
    cairo_curve_to(cr, 212, 218, 228, 220, 236, 228);
    cairo_stroke(cr);
    setGrey(cr, 0.25);
    cairo_move_to(cr, 184, 304);
    cairo_line_to(cr, 194, 305);
    cairo_stroke(cr);
    // Hair, dark, with strands in thin light lines.
    hairOutline(cr);
    setGrey(cr, 0.2);
    cairo_fill(cr);
    cairo_save(cr);
    hairOutline(cr);
    cairo_clip(cr);
    Rng rng(221);
    cairo_set_line_width(cr, 0.9);
    for (int k = 0; k < 60; ++k) {
        setGrey(cr, rng.range(0.45f, 0.85f), 0.8);
        const double y = 120 + k * 4.2;
        cairo_move_to(cr, 190, y);
        cairo_curve_to(cr, 280, y - 40 + rng.range(-10, 10), 360, y + rng.range(-20, 20), 480, y - 30);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    setGrey(cr, 1.0);
    cairo_arc(cr, 318, 318, 5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, 318, 336, 8, 0, 2 * kPi);
    cairo_fill(cr);
    // A string of pearls at the throat.
    for (int k = 0; k < 14; ++k) {
        const double t = k / 13.0;
        cairo_arc(cr, 250 + t * 160, 446 + std::sin(t * kPi) * 36 - t * 20, 4.5, 0, 2 * kPi);
        cairo_fill(cr);
    }
    toneSepia(canvas);
    // A thin light line along the profile; it stops where the hair lies over the face.
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, canvas.width, canvas.height);
    hairOutline(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    faceOutline(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    addGrain(canvas, 222, 0.07f, false);
    return canvasPicture(canvas);
}

Picture drawPortraitMask() {
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.cr;
    setGrey(cr, 1.0);
    faceOutline(cr);
    cairo_fill(cr);
    hairOutline(cr);
    cairo_fill(cr);
    cairo_arc(cr, 318, 336, 8, 0, 2 * kPi);
    cairo_fill(cr);
    // The picture fades out at its foot rather than ending in a hard edge.
    editPixels(canvas, [](int, int y, PixelColour& c) {
        const float k = y < 430 ? 1.0f : std::max(0.0f, (512 - y) / 82.0f);
        c.r *= k;
        c.g *= k;
        c.b *= k;
    });
    return canvasPicture(canvas);
}

Picture drawClosingLine() {
    // Shown at 8 : 1 across the lower middle of the screen.
    Canvas canvas(512, 64);
    cairo_t* cr = canvas.cr;
    useFont(cr, Font::SerifItalic, 27);
    setColour(cr, kPaper);
    fittedCentred(cr, "the reel runs out \xe2\x80\x94 the lamps stay lit", 256, 41, 410);
    setColour(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 8, 31.5);
    cairo_line_to(cr, 40, 31.5);
    cairo_move_to(cr, 472, 31.5);
    cairo_line_to(cr, 504, 31.5);
    cairo_stroke(cr);
    addGrain(canvas, 231, 0.06f, true);
    return canvasPicture(canvas);
}

Picture drawGreetings() {
    // One column in two parts: the whole left half (shown at 1 : 2), then the top 55 % of
    // the right half, shown below it. The end scene adds it over full-strength film noise,
    // which it can only brighten: the lettering is bold, thickened by its own outline and
    // near white, so every stroke stands clear of the grey grain it lies on.
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.cr;
    const char* first[] = {"the night trams", "the lamplighters", "the ferrymen", "the bridge crows",
                           "the projectionist", "the rain on the roofs", "the bakers at four",
                           "the night porters", "the last bus home"};
    const char* second[] = {"the dancers", "all who stay for", "the credits", "and you."};
    auto boldLine = [&](const char* text, double x, double y) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        const double width = textWidth(cr, text);
        const double squeeze = width > 244 ? 244 / width : 1.0;
        cairo_scale(cr, squeeze, 1.0);
        cairo_move_to(cr, -width / 2, 0);
        cairo_text_path(cr, text);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    };
    useFont(cr, Font::SansBold, 17);
    setColour(cr, kPaper);
    spacedCentred(cr, "GREETINGS TO", 128, 42, 3);
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, 68, 56);
    cairo_line_to(cr, 188, 56);
    cairo_stroke(cr);
    useFont(cr, Font::SerifBoldItalic, 25);
    setColour(cr, kPaper);
    for (int k = 0; k < 9; ++k) boldLine(first[k], 128, 100 + k * 46);
    // The second part is shown from 0.475 on, just below the first: its lines start where
    // the first part's next line would be.
    for (int k = 0; k < 4; ++k) boldLine(second[k], 384, 31 + k * 46);
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, 334, 203);
    cairo_line_to(cr, 434, 203);
    cairo_stroke(cr);
    addGrain(canvas, 232, 0.05f, true);
    return canvasPicture(canvas);
}
