// Palette, grain, light and type of the show's pictures.
#include "tools/datagen/pictures/style.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <unistd.h>
#include <vector>

namespace style {

namespace {

// Linear blend with no clamping: t = 0 gives a, t = 1 gives b, and t outside 0..1 extrapolates;
// mix(0.2, 0.6, 0.5) = 0.4.
float mix(float a, float b, float t) { return a + (b - a) * t; }

Rgb mixRgb(Rgb a, Rgb b, float t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

// Smoothstep, 3t² − 2t³: it maps 0, 0.5 and 1 to themselves and has zero slope at both ends, so
// blends ease in and out without a kink; it expects t within 0..1.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// Three linear segments over the clamped level: shadow to umber on 0..0.3, umber to middle on
// 0.3..0.65, middle to kPaper on 0.65..1. For example, level 0.475 gives (0.475 − 0.3) / 0.35 =
// 0.5, halfway between umber and middle, which is {0.50, 0.38, 0.26}.
Rgb sepia(float level) {
    const float t = std::clamp(level, 0.0f, 1.0f);
    const Rgb shadow{0.05f, 0.035f, 0.025f};
    const Rgb umber{0.34f, 0.24f, 0.16f};
    const Rgb middle{0.66f, 0.52f, 0.36f};
    if (t < 0.3f) return mixRgb(shadow, umber, t / 0.3f);
    if (t < 0.65f) return mixRgb(umber, middle, (t - 0.3f) / 0.35f);
    return mixRgb(middle, kPaper, (t - 0.65f) / 0.35f);
}

// Black ramps to deep red-brown over 0..0.55, so only the top 45 percent of the range really
// glows; deep goes to amber over 0.55..0.85, then amber goes to near white. Level 0.7 gives a
// factor of 0.5 between deep and amber, which is {0.625, 0.37, 0.16}.
Rgb emberLight(float level) {
    const float t = std::clamp(level, 0.0f, 1.0f);
    const Rgb deep{0.30f, 0.12f, 0.04f};
    const Rgb amber{0.95f, 0.62f, 0.28f};
    if (t < 0.55f) return mixRgb({0, 0, 0}, deep, t / 0.55f);
    if (t < 0.85f) return mixRgb(deep, amber, (t - 0.55f) / 0.3f);
    return mixRgb(amber, {1.0f, 0.97f, 0.9f}, (t - 0.85f) / 0.15f);
}

void setColour(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void setGrey(cairo_t* cr, double level, double alpha) {
    cairo_set_source_rgba(cr, level, level, level, alpha);
}

void toneSepia(Canvas& canvas, float amount) {
    editPixels(canvas, [amount](int, int, PixelColour& c) {
        // The weights sum to 1, so a grey pixel keeps its level before being looked up on the
        // ramp; `amount` is not clamped, and 0.5 leaves each channel halfway between the original
        // and the toned colour.
        const float level = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        const Rgb toned = sepia(level);
        c.r = mix(c.r, toned.r, amount);
        c.g = mix(c.g, toned.g, amount);
        c.b = mix(c.b, toned.b, amount);
    });
}

void addGrain(Canvas& canvas, std::uint32_t seed, float amount, bool multiplicative) {
    editPixels(canvas, [&](int x, int y, PixelColour& c) {
        // Two hashes summed give a softer, film-like spread than one uniform draw.
        const float n = hash01(x, y, seed) + hash01(x, y, seed ^ 0x5bd1e995u) - 1.0f;
        // Each hash lies in [0, 1), so n lies in (−1, 1) with a triangular spread centred on 0;
        // the second hash uses a changed seed so the two draws differ at the same pixel. The grain
        // therefore stays within ±amount.
        const float grain = n * amount;
        if (multiplicative) {
            // A single factor scales all three channels, so black stays black; grain 0.1 gives k =
            // 1.16. No channel is clamped here.
            const float k = 1.0f + grain * 1.6f;
            c.r *= k;
            c.g *= k;
            c.b *= k;
        } else {
            // Green and blue get slightly less of the offset, so the speckle leans warm: grain 0.1
            // adds 0.1, 0.096 and 0.09.
            c.r += grain;
            c.g += grain * 0.96f;
            c.b += grain * 0.9f;
        }
    });
}

// The distance is measured from the centre and divided by the half-diagonal, so d is 0 at the
// centre and about 1 in the corners. Nothing darkens inside 0.45 of that; beyond it the smoothstep
// rises to full strength at the corner. At d = 0.725 the ramp is 0.5, so strength 0.6 leaves k =
// 0.7.
void vignette(Canvas& canvas, float strength) {
    const float cx = canvas.width * 0.5f;
    const float cy = canvas.height * 0.5f;
    const float reach = std::sqrt(cx * cx + cy * cy);
    editPixels(canvas, [&](int x, int y, PixelColour& c) {
        // The 0.5 offsets measure from each pixel's centre, not from its corner.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / reach;
        const float k = 1.0f - strength * smooth(std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f));
        c.r *= k;
        c.g *= k;
        c.b *= k;
    });
}

// ---- Type -----------------------------------------------------------------------

namespace {

// One face to try first, and a second file to try when the first can't be opened.
struct FontFile {
    const char* file;
    const char* fallback;  // in fonts-dejavu-core, should the extra faces be missing
};

// Every enumerator maps to a DejaVu file name; the final return covers a value outside the enum.
FontFile fontFile(Font font) {
    switch (font) {
    case Font::Serif: return {"DejaVuSerif.ttf", "DejaVuSerif.ttf"};
    case Font::SerifBold: return {"DejaVuSerif-Bold.ttf", "DejaVuSerif-Bold.ttf"};
    case Font::SerifItalic: return {"DejaVuSerif-Italic.ttf", "DejaVuSerif.ttf"};
    case Font::SerifBoldItalic: return {"DejaVuSerif-BoldItalic.ttf", "DejaVuSerif-Bold.ttf"};
    case Font::SerifCondensed: return {"DejaVuSerifCondensed.ttf", "DejaVuSerif.ttf"};
    case Font::Sans: return {"DejaVuSans.ttf", "DejaVuSans.ttf"};
    case Font::SansLight: return {"DejaVuSans-ExtraLight.ttf", "DejaVuSans.ttf"};
    case Font::SansBold: return {"DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"};
    case Font::SansCondensed: return {"DejaVuSansCondensed.ttf", "DejaVuSans.ttf"};
    case Font::Mono: return {"DejaVuSansMono.ttf", "DejaVuSansMono.ttf"};
    }
    return {"DejaVuSans.ttf", "DejaVuSans.ttf"};
}

// Faces are loaded once and kept for the run (cairo holds references to them).
cairo_font_face_t* loadFace(Font font) {
    // The FreeType library and the face map are function statics that are filled on first use and
    // never released, so each Font is opened at most once per run.
    static FT_Library library = nullptr;
    static std::map<Font, cairo_font_face_t*> faces;
    auto found = faces.find(font);
    if (found != faces.end()) return found->second;
    // If initialisation fails, library stays null and both file attempts below are skipped; the
    // next uncached font tries initialising again.
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    const std::string folder = "/usr/share/fonts/truetype/dejavu/";
    const FontFile names = fontFile(font);
    cairo_font_face_t* face = nullptr;
    for (const char* name : {names.file, names.fallback}) {
        const std::string path = folder + name;
        FT_Face ftFace = nullptr;
        if (library && access(path.c_str(), R_OK) == 0 &&
            FT_New_Face(library, path.c_str(), 0, &ftFace) == 0) {
            face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
            break;
        }
    }
    if (!face) {
        // The toy fallback keeps only serif versus sans-serif at normal slant and weight, so bold,
        // italic, condensed and Mono styles are lost.
        const bool serif = font == Font::Serif || font == Font::SerifBold || font == Font::SerifItalic ||
                           font == Font::SerifBoldItalic || font == Font::SerifCondensed;
        face = cairo_toy_font_face_create(serif ? "serif" : "sans-serif",
                                          CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    // The fallback face is cached too, so a font whose files failed once is not looked up again.
    faces[font] = face;
    return face;
}

}  // namespace

// Grey antialiasing with hinting and metric hinting turned off keeps glyph positions and widths
// unsnapped, so text measured by textWidth scales linearly with size. cairo copies the options,
// which is why they can be destroyed straight away.
void useFont(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, loadFace(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Returns the advance (how far the pen moves), not the inked width, using the face and size
// currently set on cr, so useFont must come first.
double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

void textAt(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void textCentred(cairo_t* cr, const std::string& text, double x, double y) {
    textAt(cr, text, x - textWidth(cr, text) / 2, y);
}

namespace {

// The text split into its UTF-8 characters, so that letters can be placed one by one.
std::vector<std::string> characters(const std::string& text) {
    // The piece length comes from the lead byte: 0xF0 and above is 4 bytes, 0xE0 and above is 3,
    // 0xC0 and above is 2, anything else is 1. For example, "Ä" (0xC3 0x84) becomes one two-byte
    // piece. substr clips a sequence cut short at the end of the text.
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xf0) length = 4;
        else if (lead >= 0xe0) length = 3;
        else if (lead >= 0xc0) length = 2;
        letters.push_back(text.substr(i, length));
        i += length;
    }
    return letters;
}

}  // namespace

// Total width is every advance plus `spacing` between letters, with n − 1 gaps. Three letters 10
// wide with spacing 4 give 3 × 14 − 4 = 38, so drawing starts at x − 19. Empty text draws nothing.
void spacedCentred(cairo_t* cr, const std::string& text, double x, double y, double spacing) {
    const std::vector<std::string> letters = characters(text);
    double total = 0;
    for (const std::string& letter : letters) total += textWidth(cr, letter) + spacing;
    total -= spacing;
    double at = x - total / 2;
    for (const std::string& letter : letters) {
        textAt(cr, letter, at, y);
        at += textWidth(cr, letter) + spacing;
    }
}

// Only x is scaled, by maxWidth / width, around (x, y). The text drawn from −width / 2 therefore
// lands at x − maxWidth / 2: with width 200 and maxWidth 150 the scale is 0.75 and −100 becomes
// −75. save/restore keeps the transform from leaking into later drawing.
void fittedCentred(cairo_t* cr, const std::string& text, double x, double y, double maxWidth) {
    const double width = textWidth(cr, text);
    if (width <= maxWidth) {
        textCentred(cr, text, x, y);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, maxWidth / width, 1.0);
    textAt(cr, text, -width / 2, 0);
    cairo_restore(cr);
}

// ---- Randomness and noise -------------------------------------------------------

std::uint32_t Rng::next() {
    // xorshift32: small, fast and the same everywhere.
    state ^= state << 13;
    // A state of 0 stays 0 on every step, so the state must be nonzero for the sequence to vary.
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Keeps the top 24 bits and scales them by 2⁻²⁴, which a float holds exactly, so the largest
// result is 16777215/16777216, just below 1.
float Rng::uniform() { return (next() >> 8) * (1.0f / 16777216.0f); }

float Rng::range(float low, float high) { return low + (high - low) * uniform(); }

// Four uniforms sum to a value with mean 2 and variance 4/12; subtracting 2 and multiplying by √3
// gives mean 0 and variance 1. Results never go beyond ±2√3 ≈ ±3.46.
float Rng::gauss() {
    float sum = 0;
    for (int i = 0; i < 4; ++i) sum += uniform();
    return (sum - 2.0f) * 1.7320508f;
}

// Multiplies the coordinates and seed by large odd constants with 32-bit wraparound, then mixes
// with shift-xor-multiply. Negative coordinates wrap through the unsigned cast, and the low 24
// bits are scaled into [0, 1).
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) * (1.0f / 16777216.0f);
}

namespace {

// C++ % keeps the sign of the dividend, so wrap(−1, 4) takes m = −1 and returns 3. A period of 0
// or less returns the value unchanged, which means no tiling.
int wrap(int value, int period) {
    if (period <= 0) return value;
    const int m = value % period;
    return m < 0 ? m + period : m;
}

}  // namespace

// floor, not truncation, picks the cell, so x = −0.25 uses x0 = −1 with fraction 0.75. The four
// corner hashes are blended bilinearly with smoothstep weights, which keeps the result within [0,
// 1). With a period, corner x0 + 1 = period wraps to 0, so opposite edges match.
float valueNoise(float x, float y, std::uint32_t seed, int period) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = int(fx);
    const int y0 = int(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const float a = hash01(wrap(x0, period), wrap(y0, period), seed);
    const float b = hash01(wrap(x0 + 1, period), wrap(y0, period), seed);
    const float c = hash01(wrap(x0, period), wrap(y0 + 1, period), seed);
    const float d = hash01(wrap(x0 + 1, period), wrap(y0 + 1, period), seed);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

// Each octave doubles the frequency, halves the weight (0.5, 0.25, ...) and offsets the seed by
// 101. Dividing by the summed weights, for example 0.875 for three octaves, keeps the result
// within 0..1. octaves must be at least 1, since total is the divisor.
float fractalNoise(float x, float y, std::uint32_t seed, int octaves, int period) {
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + i * 101u, period) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so the tile keeps the same size in input
        // units.
        if (period > 0) period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

}  // namespace style
