// Pictures of the stairs and city scenes: the band of notes, the old city's skyline,
// the film-edge bands that darken it, and the bare tree that rises in front of it.
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace style;

namespace {

// One note (head, stem, optional flag) whose head centre is at (x, y); stem up.
void note(cairo_t* cr, double x, double y, bool filled, bool flag) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.72);
    cairo_arc(cr, 0, 0, 6.8, 0, 2 * kPi);
    cairo_restore(cr);
    if (filled) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, x + 6.0, y - 1);
    cairo_line_to(cr, x + 6.0, y - 40);
    cairo_stroke(cr);
    if (flag) {
        cairo_move_to(cr, x + 6.0, y - 40);
        cairo_curve_to(cr, x + 10, y - 30, x + 20, y - 28, x + 16, y - 14);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

}  // namespace

Picture drawNotes() {
    // The stairs scene maps this 512 x 128 band upside down onto a strip of about
    // 5.3 : 1, and scrolls it sideways, so it is drawn upright in a 682-unit-wide space
    // that wraps, then flipped.
    Canvas canvas(512, 128);
    cairo_t* cr = canvas.cr;
    const double period = 512 / 0.75;
    cairo_save(cr);
    cairo_scale(cr, 0.75, 1.0);
    setColour(cr, kPaper, 0.75);
    cairo_set_line_width(cr, 1.0);
    for (int line = 0; line < 5; ++line) {
        cairo_move_to(cr, 0, 44.5 + line * 11);
        cairo_line_to(cr, period, 44.5 + line * 11);
    }
    cairo_stroke(cr);
    // A little tune: steps on the staff (0 = lowest line), with wrap-around copies.
    const int steps[] = {2, 4, 6, 5, 4, 2, 3, 7, 6, 4, 5, 3, 1, 2, 4, 8};
    setColour(cr, kPaper);
    for (int k = 0; k < 16; ++k) {
        const double x = 24 + k * period / 16;
        const double y = 88.5 - steps[k] * 5.5;
        for (double shift : {-period, 0.0, period}) note(cr, x + shift, y, k % 4 != 3, k % 5 == 1);
        if (k % 4 == 3) {
            cairo_set_line_width(cr, 1.0);
            setColour(cr, kWhite, 0.8);
            for (double shift : {-period, 0.0, period}) {
                cairo_move_to(cr, x + shift + period / 32, 44.5);
                cairo_line_to(cr, x + shift + period / 32, 88.5);
            }
            cairo_stroke(cr);
            setColour(cr, kPaper);
        }
    }
    cairo_restore(cr);
    addGrain(canvas, 141, 0.08f, true);
    return flippedVertically(canvasPicture(canvas));
}

namespace {

// Skyline helpers; coordinates are in the logical 848 x 512 space of the picture.
void house(cairo_t* cr, double x, double w, double top, double base, double roof) {
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + w / 2, top - roof);
    cairo_line_to(cr, x + w, top);
    cairo_line_to(cr, x + w, base);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void spireTower(cairo_t* cr, double x, double w, double top, double base, double spire) {
    cairo_rectangle(cr, x, top, w, base - top);
    cairo_fill(cr);
    cairo_move_to(cr, x - 2, top);
    cairo_line_to(cr, x + w / 2, top - spire);
    cairo_line_to(cr, x + w + 2, top);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Corner pinnacles.
    for (double px : {x - 1, x + w - 3}) {
        cairo_move_to(cr, px, top);
        cairo_line_to(cr, px + 2, top - spire * 0.25);
        cairo_line_to(cr, px + 4, top);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void domeTower(cairo_t* cr, double x, double w, double top, double base) {
    cairo_rectangle(cr, x, top, w, base - top);
    cairo_fill(cr);
    cairo_arc(cr, x + w / 2, top, w / 2 + 3, kPi, 2 * kPi);
    cairo_fill(cr);
    cairo_rectangle(cr, x + w / 2 - 3, top - w / 2 - 16, 6, 14);
    cairo_fill(cr);
    cairo_move_to(cr, x + w / 2 - 4, top - w / 2 - 16);
    cairo_line_to(cr, x + w / 2, top - w / 2 - 28);
    cairo_line_to(cr, x + w / 2 + 4, top - w / 2 - 16);
    cairo_fill(cr);
}

}  // namespace

Picture drawSkyline() {
    // Shown at about 1.66 : 1 on a 2 : 1 picture: drawn in a logical 848 x 512 space.
    Canvas canvas(1024, 512);
    cairo_t* cr = canvas.cr;
    const double waterline = 360;
    cairo_save(cr);
    cairo_scale(cr, 1024.0 / 848.0, 1.0);
    // Dusk sky, brightest low behind the towers.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, waterline);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.14, 0.14, 0.14);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.52, 0.52, 0.52);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.95, 0.95);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_pattern_t* sun = cairo_pattern_create_radial(560, 300, 4, 560, 300, 200);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 1, 1, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    Rng rng(151);
    // Far hill with the castle and cathedral, softened by the haze.
    setGrey(cr, 0.36);
    cairo_move_to(cr, 0, 300);
    cairo_curve_to(cr, 80, 230, 260, 215, 400, 250);
    cairo_curve_to(cr, 480, 270, 520, 300, 560, waterline);
    cairo_line_to(cr, 0, waterline);
    cairo_fill(cr);
    for (double x = 60; x < 380; x += rng.range(14, 22)) house(cr, x, 16, 232 + rng.range(-6, 6), 270, 8);
    cairo_rectangle(cr, 90, 200, 250, 40);  // the long castle front
    cairo_fill(cr);
    spireTower(cr, 228, 22, 150, 240, 70);
    spireTower(cr, 262, 22, 160, 240, 62);
    spireTower(cr, 150, 14, 185, 240, 34);
    domeTower(cr, 315, 18, 196, 240);
    // The town along the river in front, dark against the sky.
    struct Front {
        double x, w, top;
    };
    std::vector<Front> fronts;
    setGrey(cr, 0.2);
    for (double x = -10; x < 860; x += rng.range(16, 28)) {
        const Front front{x, rng.range(16, 26), 300 + rng.range(-18, 10)};
        house(cr, front.x, front.w, front.top, waterline, rng.range(6, 14));
        fronts.push_back(front);
    }
    spireTower(cr, 470, 20, 222, waterline, 56);
    spireTower(cr, 500, 20, 228, waterline, 50);
    domeTower(cr, 640, 34, 250, waterline);
    spireTower(cr, 740, 16, 256, waterline, 40);
    // Lamps lit in some windows, above the bridge.
    setGrey(cr, 0.95);
    for (const Front& front : fronts) {
        if (rng.uniform() < 0.45f) continue;
        cairo_rectangle(cr, std::round(front.x + front.w * rng.range(0.2f, 0.6f)),
                        std::round(front.top + rng.range(4, 10)), 3, 4);
        cairo_fill(cr);
    }
    // The bridge: a deck on piers, its arches cut out of one band (even-odd filling),
    // a gate tower at each end.
    setGrey(cr, 0.07);
    const double deck = 318;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, deck, 848, waterline + 4 - deck);
    for (double x = 48; x < 848; x += 96) {
        cairo_move_to(cr, x - 36, waterline + 4);
        cairo_line_to(cr, x - 36, deck + 40);
        cairo_arc(cr, x, deck + 40, 36, kPi, 2 * kPi);
        cairo_line_to(cr, x + 36, waterline + 4);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double x = 70; x < 848; x += 48) {  // statues on the parapet
        cairo_rectangle(cr, x - 2, deck - 12, 4, 12);
        cairo_arc(cr, x, deck - 14, 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
    spireTower(cr, 14, 30, 270, deck + 4, 44);
    spireTower(cr, 800, 30, 276, deck + 4, 40);
    cairo_restore(cr);
    // The river mirrors all of it, broken by ripples.
    {
        cairo_surface_flush(canvas.surface);
        const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
        const int stride = cairo_image_surface_get_stride(canvas.surface);
        std::vector<std::uint32_t> above(std::size_t(canvas.width) * canvas.height);
        for (int y = 0; y < canvas.height; ++y)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(data + y * stride), canvas.width,
                        &above[std::size_t(y) * canvas.width]);
        const int water = int(waterline);
        editPixels(canvas, [&](int x, int y, PixelColour& c) {
            if (y < water) return;
            const float ripple = (fractalNoise(x / 60.0f, y / 3.0f, 152, 3) - 0.5f) * 14.0f * (y - water + 8) / 60.0f;
            const int sx = std::clamp(int(x + ripple), 0, canvas.width - 1);
            const int sy = std::clamp(2 * water - y - 2, 0, canvas.height - 1);
            const std::uint32_t word = above[std::size_t(sy) * canvas.width + sx];
            const float fade = 0.55f - 0.25f * (y - water) / float(canvas.height - water);
            c.r = ((word >> 16) & 0xff) / 255.0f * fade;
            c.g = c.b = c.r;
        });
    }
    toneSepia(canvas);
    // The parapet of the bridge catches the light in one thin white line.
    setColour(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 0, 317.5);
    cairo_line_to(cr, 1024, 317.5);
    cairo_stroke(cr);
    addGrain(canvas, 153, 0.08f, false);
    vignette(canvas, 0.35f);
    return canvasPicture(canvas);
}

Picture drawFilmEdges() {
    // 256 x 128. The city scene turns this black and uses its brightness as opacity: the
    // upper half becomes a dark band across the top of the picture, the lower half one
    // across the bottom. Bright here means dark there; the perforations stay clear.
    // The bands are stretched about 1.7 times more across than down.
    Canvas canvas(256, 128);
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const int row = y % 64;
        const int fromOuter = y < 64 ? row : 63 - row;  // 0 at the picture's edge side
        float level = 0.82f;
        if (fromOuter < 10) level *= fromOuter / 10.0f;        // soft outer edge
        if (fromOuter > 48) level *= (63 - fromOuter) / 15.0f;  // soft inner edge
        // Perforations: rounded holes every 16 pixels across.
        const float hx = std::fabs((x % 16) + 0.5f - 8.0f) / 3.2f;
        const float hy = std::fabs(fromOuter + 0.5f - 24.0f) / 8.0f;
        const float hole = std::pow(hx, 4.0f) + std::pow(hy, 4.0f);
        if (hole < 1.0f) level = 0.0f;
        else if (hole < 1.6f) level *= (hole - 1.0f) / 0.6f;
        // A clear hairline gap along the frame line.
        if (fromOuter == 40) level *= 0.2f;
        c.r = c.g = c.b = level;
    });
    addGrain(canvas, 161, 0.1f, true);
    return canvasPicture(canvas);
}

namespace {

void branch(cairo_t* cr, Rng& rng, double x, double y, double angle, double length, double width, int depth) {
    const double bend = rng.range(-0.25f, 0.25f);
    const double mx = x + std::sin(angle + bend) * length * 0.5;
    const double my = y - std::cos(angle + bend) * length * 0.5;
    const double ex = x + std::sin(angle) * length;
    const double ey = y - std::cos(angle) * length;
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    cairo_stroke(cr);
    if (depth == 0 || width < 0.5) return;
    const int forks = depth > 5 ? 2 : (rng.uniform() < 0.4f ? 3 : 2);
    for (int k = 0; k < forks; ++k) {
        // Forks spread apart but lean back towards the light, so the crown grows tall.
        const double spread = rng.range(0.15f, 0.4f) * (k % 2 == 0 ? -1 : 1);
        branch(cr, rng, ex, ey, angle * 0.6 + spread + rng.range(-0.1f, 0.1f), length * rng.range(0.68f, 0.82f),
               width * 0.68, depth - 1);
    }
}

}  // namespace

Picture drawBareTree() {
    // The scene shows the picture's edges as the quad's edges: the tree is drawn once to
    // measure it, then fitted inside the picture with a margin, so no branch is cut off.
    Canvas canvas(256, 512);
    cairo_t* cr = canvas.cr;
    cairo_surface_t* tree = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* tc = cairo_create(tree);
    cairo_set_line_cap(tc, CAIRO_LINE_CAP_ROUND);
    Rng rng(171);
    setColour(tc, sepia(0.92f));
    // A tall leaning trunk that forks into the crown, and its roots.
    branch(tc, rng, 128, 500, 0.03, 150, 17, 0);
    branch(tc, rng, 128 + std::sin(0.03) * 150, 500 - std::cos(0.03) * 150, 0.05, 110, 15, 8);
    for (double a : {-1.2, -0.7, 0.8, 1.25}) branch(tc, rng, 128, 500, a + kPi, 22, 7, 1);
    cairo_destroy(tc);
    double x0 = 0, y0 = 0, w = 1, h = 1;
    cairo_recording_surface_ink_extents(tree, &x0, &y0, &w, &h);
    const double margin = 8;
    const double scale = std::min({1.0, (canvas.width - 2 * margin) / w, (canvas.height - 2 * margin) / h});
    const double left = (canvas.width - scale * w) / 2 - scale * x0;
    const double top = canvas.height - margin - scale * (y0 + h);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, tree, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tree);
    // A line of ground at the foot of the trunk.
    const double ground = std::floor(top + scale * 500) + 1.5;
    setColour(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 20, ground);
    cairo_line_to(cr, 236, ground);
    cairo_stroke(cr);
    addGrain(canvas, 172, 0.08f, true);
    return canvasPicture(canvas);
}
