// Draws the setup dialog's title picture and writes it as a 192 x 59 BMP with a
// 256-colour palette. The picture is drawn in grey levels with cairo and DejaVu; each level
// then becomes the palette index of one colour on a night-blue to white ramp, so the
// picture needs no colour reduction. Usage: make_title_bitmap <output.bmp>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int pictureWidth = 192;
constexpr int pictureHeight = 59;

struct Rgb {
    int r, g, b;
};

// Palette entry for a grey level: a ramp through these stops.
Rgb paletteColour(int level) {
    struct Stop {
        int level;
        Rgb colour;
    };
    static const Stop stops[] = {
        {0, {2, 3, 12}}, {96, {20, 60, 110}}, {176, {60, 170, 210}}, {255, {255, 255, 255}}};
    for (int i = 1; i < 4; ++i) {
        if (level > stops[i].level) continue;
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        auto mix = [&](int from, int to) {
            return from + (to - from) * (level - a.level) / (b.level - a.level);
        };
        return {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g),
                mix(a.colour.b, b.colour.b)};
    }
    return stops[3].colour;
}

void setGrey(cairo_t* cr, int level, double alpha = 1.0) {
    double v = level / 255.0;
    cairo_set_source_rgba(cr, v, v, v, alpha);
}

void drawBackground(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, pictureHeight);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.02, 0.02, 0.02);
    cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.22, 0.22, 0.22);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.08, 0.08, 0.08);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A floor grid running to a horizon behind the title.
    const double horizon = 44.5;
    cairo_set_line_width(cr, 1.0);
    setGrey(cr, 90, 0.6);
    for (int i = -12; i <= 12; ++i) {
        cairo_move_to(cr, pictureWidth / 2.0 + i * 4.0, horizon);
        cairo_line_to(cr, pictureWidth / 2.0 + i * 40.0, pictureHeight);
    }
    for (double y = horizon + 2, step = 2; y < pictureHeight; step *= 1.5, y += step) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, pictureWidth, y);
    }
    cairo_stroke(cr);
    setGrey(cr, 170);
    cairo_move_to(cr, 0, horizon);
    cairo_line_to(cr, pictureWidth, horizon);
    cairo_stroke(cr);
}

void drawTitle(cairo_t* cr) {
    const char* title = "VANTLE";
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 34);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, title, &extents);
    const double x = (pictureWidth - extents.width) / 2 - extents.x_bearing;
    const double baseline = 38;
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, title);
    cairo_path_t* outline = cairo_copy_path(cr);

    // A soft glow: wide, faint strokes first, narrower ones over them.
    for (int width = 9; width >= 3; width -= 2) {
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setGrey(cr, 200, 0.18);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - 26, 0, baseline);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.62, 0.62, 0.62);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);

    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    cairo_set_line_width(cr, 1.0);
    setGrey(cr, 40);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
}

// Grey levels of the drawn picture, top row first.
std::vector<std::uint8_t> drawLevels() {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pictureWidth, pictureHeight);
    cairo_t* cr = cairo_create(surface);
    drawBackground(cr);
    drawTitle(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    std::vector<std::uint8_t> levels(pictureWidth * pictureHeight);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pictureHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < pictureWidth; ++x) levels[y * pictureWidth + x] = row[x] & 0xff;
    }
    cairo_surface_destroy(surface);
    return levels;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// An uncompressed 8-bit BMP: file header, info header, 256 palette entries (blue, green,
// red, 0), rows bottom-up. 192 is a multiple of 4, so rows need no padding.
std::vector<std::uint8_t> encodeBmp(const std::vector<std::uint8_t>& levels) {
    const std::uint32_t paletteBytes = 256 * 4;
    const std::uint32_t pixelOffset = 14 + 40 + paletteBytes;
    const std::uint32_t pixelBytes = pictureWidth * pictureHeight;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    put32(out, pictureWidth);
    put32(out, pictureHeight);
    put16(out, 1);   // planes
    put16(out, 8);   // bits per pixel
    put32(out, 0);   // no compression
    put32(out, pixelBytes);
    put32(out, 3780);  // 96 dots per inch
    put32(out, 3780);
    put32(out, 256);   // colours used
    put32(out, 0);     // all of them important
    for (int level = 0; level < 256; ++level) {
        Rgb c = paletteColour(level);
        out.push_back(static_cast<std::uint8_t>(c.b));
        out.push_back(static_cast<std::uint8_t>(c.g));
        out.push_back(static_cast<std::uint8_t>(c.r));
        out.push_back(0);
    }
    for (int y = pictureHeight - 1; y >= 0; --y)
        out.insert(out.end(), levels.begin() + y * pictureWidth,
                   levels.begin() + (y + 1) * pictureWidth);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bmp = encodeBmp(drawLevels());
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "%s: write failed\n", argv[1]);
        return 1;
    }
    return 0;
}
