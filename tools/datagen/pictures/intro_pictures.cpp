// The intro's pictures: the old city map that jumps behind the static, the static itself,
// the four countdown marks, the two-band scroller and the tall title column.
#include "tools/datagen/pictures/pictures.h"
#include "tools/datagen/pictures/style.h"

#include <cmath>
#include <string>
#include <vector>

using namespace style;

namespace {

// The river's centre line across the map, as y for a given x (map pixels).
double riverY(double x) { return 300 + 70 * std::sin(x * 0.009 + 0.6) + 25 * std::sin(x * 0.023); }

struct Point {
    double x;
    double y;
};

}  // namespace

Picture drawCityMap() {
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.cr;
    // Paper with foxing stains.
    editPixels(canvas, [](int x, int y, PixelColour& c) {
        const float stain = fractalNoise(x / 90.0f, y / 90.0f, 11, 4);
        const float fibre = fractalNoise(x / 6.0f, y / 40.0f, 12, 2);
        c.r = c.g = c.b = 0.80f - 0.18f * stain * stain + 0.05f * fibre;
    });
    // An old town grown in rings around its market square: blocks between ring streets
    // and radial lanes, with shared corners so the streets between blocks stay even.
    const Point market{236, 214};
    const int spokes = 30;
    const int rings = 17;
    auto corner = [&](int i, int j) {
        const double radius = 26 + j * 24 + (hash01(i, j, 23) - 0.5) * 8;
        const double angle = (i + (hash01(i % spokes, j, 21) - 0.5) * 0.45) * 2 * kPi / spokes + radius * 0.0016;
        return Point{market.x + radius * std::cos(angle), market.y + radius * std::sin(angle) * 0.92};
    };
    Rng rng(31);
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < spokes; ++i) {
            const Point corners[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
            Point centre{0, 0};
            for (const Point& p : corners) centre = {centre.x + p.x / 4, centre.y + p.y / 4};
            const bool river = std::fabs(centre.y - riverY(centre.x)) < 30;
            const bool boulevard = j == 6 || i % 10 == 4;  // the ring road and three avenues
            if (river || boulevard) continue;
            const bool park = rng.uniform() < 0.06;
            const double shrink = j < 3 ? 0.7 : 0.8;
            cairo_new_path(cr);
            for (const Point& p : corners) {
                cairo_line_to(cr, centre.x + (p.x - centre.x) * shrink,
                              centre.y + (p.y - centre.y) * shrink);
            }
            cairo_close_path(cr);
            if (park) {
                setGrey(cr, 0.68);
                cairo_fill(cr);
                setGrey(cr, 0.42);
                for (int t = 0; t < 7; ++t) {
                    cairo_arc(cr, centre.x + rng.range(-7, 7), centre.y + rng.range(-7, 7), 1.6, 0, 2 * kPi);
                    cairo_fill(cr);
                }
                continue;
            }
            setGrey(cr, 0.40 + 0.08 * rng.uniform());
            cairo_fill_preserve(cr);
            // Engraver's hatching inside the block.
            cairo_save(cr);
            cairo_clip(cr);
            setGrey(cr, 0.28, 0.8);
            cairo_set_line_width(cr, 0.6);
            for (double k = -40; k < 40; k += 3.2) {
                cairo_move_to(cr, centre.x + k - 30, centre.y - 30);
                cairo_line_to(cr, centre.x + k + 30, centre.y + 30);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // The market square with its church, drawn as a cross in a circle.
    setGrey(cr, 0.25);
    cairo_set_line_width(cr, 1.4);
    cairo_arc(cr, market.x, market.y, 9, 0, 2 * kPi);
    cairo_move_to(cr, market.x - 5, market.y);
    cairo_line_to(cr, market.x + 5, market.y);
    cairo_move_to(cr, market.x, market.y - 6);
    cairo_line_to(cr, market.x, market.y + 6);
    cairo_stroke(cr);
    // The river, engraved with lines along its flow, and its embankments.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int band = -12; band <= 12; ++band) {
        setGrey(cr, band == -12 || band == 12 ? 0.2 : 0.52, band == -12 || band == 12 ? 1.0 : 0.6);
        cairo_set_line_width(cr, band == -12 || band == 12 ? 1.6 : 0.7);
        for (int x = -10; x <= 522; x += 4) {
            const double y = riverY(x) + band * 2.4;
            x == -10 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    // Bridges.
    for (double bx : {70.0, 205.0, 330.0, 455.0}) {
        const double y = riverY(bx);
        setGrey(cr, 0.86);
        cairo_rectangle(cr, bx - 5, y - 36, 10, 72);
        cairo_fill(cr);
        setGrey(cr, 0.2);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, bx - 5, y - 36);
        cairo_line_to(cr, bx - 5, y + 36);
        cairo_move_to(cr, bx + 5, y - 36);
        cairo_line_to(cr, bx + 5, y + 36);
        cairo_stroke(cr);
    }
    // Street names in small italic.
    useFont(cr, Font::SerifItalic, 9);
    setGrey(cr, 0.18);
    const char* names[] = {"Lampengasse", "Am Uferweg", "Glockenstr.", "Kornmarkt", "Brunnenplatz",
                           "Zollbrücke", "Altes Tor", "Weidengasse"};
    for (int n = 0; n < 8; ++n) {
        cairo_save(cr);
        cairo_translate(cr, 40 + (n % 4) * 120 + rng.range(0, 20), 60 + (n / 4) * 330 + rng.range(0, 30));
        cairo_rotate(cr, rng.range(-0.5f, 0.5f));
        textAt(cr, names[n], 0, 0);
        cairo_restore(cr);
    }
    // Cartouche.
    setGrey(cr, 0.86);
    cairo_rectangle(cr, 300, 440, 180, 48);
    cairo_fill(cr);
    setGrey(cr, 0.15);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, 303, 443, 174, 42);
    cairo_stroke(cr);
    useFont(cr, Font::Serif, 13);
    spacedCentred(cr, "PLAN DER ALTSTADT", 390, 465, 1.5);
    useFont(cr, Font::SerifItalic, 9);
    textCentred(cr, "gezeichnet im Maßstab 1 : 4000", 390, 479);
    toneSepia(canvas);
    // Thin white graticule and a compass over the toned paper.
    setColour(cr, kWhite, 0.55);
    cairo_set_line_width(cr, 0.8);
    for (int k = 64; k < 512; k += 128) {
        cairo_move_to(cr, k + 0.5, 0);
        cairo_line_to(cr, k + 0.5, 512);
        cairo_move_to(cr, 0, k + 0.5);
        cairo_line_to(cr, 512, k + 0.5);
    }
    cairo_stroke(cr);
    setColour(cr, kWhite, 0.9);
    cairo_arc(cr, 60, 450, 26, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        cairo_move_to(cr, 60 + std::sin(a) * 34, 450 - std::cos(a) * 34);
        cairo_line_to(cr, 60 + std::sin(a + 0.35) * 6, 450 - std::cos(a + 0.35) * 6);
        cairo_line_to(cr, 60 + std::sin(a - 0.35) * 6, 450 - std::cos(a - 0.35) * 6);
        cairo_close_path(cr);
        k == 0 ? cairo_fill(cr) : cairo_stroke(cr);
    }
    useFont(cr, Font::Serif, 10);
    textCentred(cr, "N", 60, 408);
    addGrain(canvas, 41, 0.07f, false);
    vignette(canvas, 0.45f);
    return canvasPicture(canvas);
}

Picture drawStatic() {
    Canvas canvas(256, 256);
    std::vector<float> rowGain(256);
    Rng rng(51);
    for (float& gain : rowGain) gain = 0.85f + 0.3f * rng.uniform();
    editPixels(canvas, [&](int x, int y, PixelColour& c) {
        // Snow in clumps of one to two pixels, brighter on some scan lines. The intro lays
        // it on with its own brightness as alpha, so a pixel shows about level squared:
        // the snow is kept bright, or the static reads as black with a few specks.
        const float fine = hash01(x, y, 52);
        const float clump = hash01(x / 2, y, 53);
        float level = (0.55f * fine + 0.45f * clump) * rowGain[y];
        level = 0.12f + 0.95f * std::pow(level, 0.8f);
        if (y % 3 == 0) level *= 0.82f;
        c.r = level;
        c.g = level * 0.97f;
        c.b = level * 0.9f;
    });
    cairo_t* cr = canvas.cr;
    // Scratches and dust of old film.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 5; ++k) {
        const double x = rng.range(10, 246);
        setColour(cr, kWhite, rng.range(0.5f, 0.9f));
        cairo_set_line_width(cr, rng.range(0.6f, 1.3f));
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + rng.range(-4, 4), 90, x + rng.range(-4, 4), 170, x + rng.range(-3, 3), 256);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 40; ++k) {
        setGrey(cr, rng.uniform() < 0.5 ? 0.0 : 1.0, 0.8);
        cairo_arc(cr, rng.range(0, 256), rng.range(0, 256), rng.range(0.6f, 2.2f), 0, 2 * kPi);
        cairo_fill(cr);
    }
    return canvasPicture(canvas);
}

Picture drawCountdown() {
    // Quarters in the order the intro flashes them: top left, top right, bottom right,
    // bottom left. Each is a film-leader frame numbered as it flashes, 1 to 4.
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr;
    const Point centres[4] = {{64, 64}, {192, 64}, {192, 192}, {64, 192}};
    for (int n = 0; n < 4; ++n) {
        const Point c = centres[n];
        cairo_save(cr);
        cairo_rectangle(cr, c.x - 64, c.y - 64, 128, 128);
        cairo_clip(cr);
        // Sweep of the leader: a lighter sector behind the count.
        cairo_move_to(cr, c.x, c.y);
        cairo_arc(cr, c.x, c.y, 90, -kPi / 2, -kPi / 2 + (n + 1) * kPi / 2.5);
        cairo_close_path(cr);
        setGrey(cr, 0.22);
        cairo_fill(cr);
        setGrey(cr, 0.85);
        cairo_set_line_width(cr, 2.2);
        cairo_arc(cr, c.x, c.y, 50, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_arc(cr, c.x, c.y, 42, 0, 2 * kPi);
        cairo_stroke(cr);
        setGrey(cr, 1.0);
        cairo_move_to(cr, c.x - 64, c.y + 0.5);
        cairo_line_to(cr, c.x + 64, c.y + 0.5);
        cairo_move_to(cr, c.x + 0.5, c.y - 64);
        cairo_line_to(cr, c.x + 0.5, c.y + 64);
        cairo_stroke(cr);
        useFont(cr, Font::SerifBold, 62);
        setGrey(cr, 1.0);
        cairo_text_extents_t extents;
        const std::string digit = std::to_string(n + 1);
        cairo_text_extents(cr, digit.c_str(), &extents);
        textAt(cr, digit, c.x - extents.x_bearing - extents.width / 2,
               c.y - extents.y_bearing - extents.height / 2);
        cairo_restore(cr);
    }
    addGrain(canvas, 61, 0.05f, false);
    return canvasPicture(canvas);
}

namespace {

// Text repeated across the full width of a band, squeezed or stretched so that a whole
// number of repeats fills it exactly and the band wraps without a seam.
void seamlessLine(cairo_t* cr, const std::string& text, double width, double baseline) {
    const double natural = textWidth(cr, text);
    const int repeats = std::max(1, int(std::lround(width / natural)));
    const double scale = width / (natural * repeats);
    cairo_save(cr);
    cairo_scale(cr, scale, 1.0);
    for (int k = 0; k < repeats; ++k) textAt(cr, text, k * natural, baseline);
    cairo_restore(cr);
}

}  // namespace

Picture drawScroller() {
    // 1024 x 128: the upper band (v 0..0.39, 50 rows) scrolls one way, the lower band
    // (v 0.39..1, 78 rows) the other. Both show at about 8 : 1, so letters keep their shape.
    Canvas canvas(1024, 128);
    cairo_t* cr = canvas.cr;
    const double split = 0.39 * 128;
    useFont(cr, Font::Serif, 25);
    setColour(cr, kPaper);
    seamlessLine(cr, "V A N T L E   \xc2\xb7   A REAL-TIME FILM IN EIGHT SCENES   \xc2\xb7   ", 1024, 35);
    useFont(cr, Font::SerifItalic, 40);
    setColour(cr, kWhite);
    seamlessLine(cr, "grain, lamplight and a little music \xe2\x80\x94 ", 1024, split + 50);
    setColour(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 1.0);
    for (double y : {4.5, split - 4.5, split + 5.5, 123.5}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 1024, y);
    }
    cairo_stroke(cr);
    addGrain(canvas, 71, 0.08f, true);
    return canvasPicture(canvas);
}

Picture drawTitleColumn() {
    // The logo grid shows v 0..0.95 of this 128 x 512 picture at about 1 : 4.4, upside
    // down and mirrored, so the column is drawn upright, then turned half around. The
    // column is drawn below the strip the grid leaves out, which the turn puts at v 0.95..1.
    Canvas canvas(128, 512);
    cairo_t* cr = canvas.cr;
    const double used = 0.95 * 512;
    const double stretch = 4.36 / (used / 128.0);  // how much the grid stretches it
    const std::string title = "VANTLE";
    cairo_translate(cr, 0, 512 - used);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 1.0 / stretch);
    const double cell = used * stretch / title.size();
    useFont(cr, Font::SerifBold, 96);
    for (std::size_t k = 0; k < title.size(); ++k) {
        const std::string letter(1, title[k]);
        cairo_text_extents_t e;
        cairo_text_extents(cr, letter.c_str(), &e);
        const double cy = (k + 0.5) * cell;
        // A soft glow behind each letter, then the letter itself.
        for (int halo = 3; halo >= 1; --halo) {
            setColour(cr, sepia(0.7f), 0.12);
            cairo_move_to(cr, 64 - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
            cairo_text_path(cr, letter.c_str());
            cairo_set_line_width(cr, halo * 5.0);
            cairo_stroke(cr);
        }
        setColour(cr, kPaper);
        textAt(cr, letter, 64 - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    }
    cairo_restore(cr);
    setColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.0);
    for (double x : {6.5, 121.5}) {
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x, used - 4);
    }
    cairo_stroke(cr);
    addGrain(canvas, 81, 0.06f, true);
    return rotatedHalfTurn(canvasPicture(canvas));
}
