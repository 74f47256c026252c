// Draws the contact sheet's type (label_type.h) with cairo and writes it as a C++ source of
// glyph bitmaps: every printable ASCII character in DejaVu Sans, drawn alone at a whole
// pixel, as cairo draws each glyph of a line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/capture/label_type.h"
#include "tools/datagen/pictures/style.h"

namespace {

struct DrawnGlyph {
    int left = 0, top = 0, width = 0, height = 0;
    double advance = 0;
    std::vector<unsigned char> coverage;
};

// The glyph of `c` drawn with its pen at (kOrigin, kOrigin) of an alpha surface, cropped to
// the pixels it covers.
DrawnGlyph drawGlyph(char c) {
    constexpr int kSide = 48, kOrigin = 16;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    style::useFont(cr, style::Font::Sans, kLabelTypeSize);
    const std::string text(1, c);
    DrawnGlyph glyph;
    glyph.advance = style::textWidth(cr, text);
    style::textAt(cr, text, kOrigin, kOrigin);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int x0 = kSide, y0 = kSide, x1 = -1, y1 = -1;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (data[y * stride + x]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        glyph.left = x0 - kOrigin;
        glyph.top = y0 - kOrigin;
        glyph.width = x1 - x0 + 1;
        glyph.height = y1 - y0 + 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) glyph.coverage.push_back(data[y * stride + x]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return glyph;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_label_type OUT.cpp\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Written by make_label_type: DejaVu Sans glyphs for the contact sheet's labels.\n"
               "#include \"tools/capture/label_type.h\"\n\nnamespace {\n\n", out);
    std::vector<DrawnGlyph> glyphs;
    for (char c = ' '; c <= '~'; ++c) {
        glyphs.push_back(drawGlyph(c));
        std::fprintf(out, "const unsigned char glyph%d[] = {", c);
        for (unsigned char value : glyphs.back().coverage) std::fprintf(out, "%d,", value);
        std::fputs("0};\n", out);
    }
    std::fputs("\nconst LabelGlyph kGlyphs[] = {\n", out);
    for (char c = ' '; c <= '~'; ++c) {
        const DrawnGlyph& g = glyphs[c - ' '];
        std::fprintf(out, "    {%d, %d, %d, %d, %.6ff, glyph%d},\n", g.left, g.top, g.width, g.height, g.advance, c);
    }
    std::fputs("};\n\n}  // namespace\n\n"
               "const LabelGlyph* labelGlyph(char c) {\n"
               "    return c >= ' ' && c <= '~' ? &kGlyphs[c - ' '] : nullptr;\n}\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
