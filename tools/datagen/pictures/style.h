// The show's one visual language: monochrome film grain, warm sepia light, thin white
// lines. Every picture takes its palette, grain, light fall-off and type from here, so
// the pictures read as one set.
#pragma once

#include "tools/datagen/pictures/canvas.h"

#include <cstdint>
#include <string>

namespace style {

struct Rgb {
    float r;
    float g;
    float b;
};

// The tone ramp: deep umber shadows, sepia middle tones, warm paper highlights.
Rgb sepia(float level);
// Warm light for glowing things on black (flares, fire, lamps): white-hot at the core.
Rgb emberLight(float level);

constexpr double kPi = 3.14159265358979;

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
constexpr Rgb kPaper{0.96f, 0.90f, 0.78f};
constexpr Rgb kUmber{0.16f, 0.11f, 0.07f};

void setColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void setGrey(cairo_t* cr, double level, double alpha = 1.0);

// Maps the canvas's brightness onto the sepia ramp (`amount` 1 = fully toned).
void toneSepia(Canvas& canvas, float amount = 1.0f);
// Film grain. Multiplicative grain leaves black black (pictures whose brightness becomes
// their alpha); additive grain also speckles the shadows.
void addGrain(Canvas& canvas, std::uint32_t seed, float amount, bool multiplicative);
// Darkens the corners like an old lens.
void vignette(Canvas& canvas, float strength);

// ---- Type -----------------------------------------------------------------------

enum class Font { Serif, SerifBold, SerifItalic, SerifBoldItalic, SerifCondensed, Sans, SansLight,
                  SansBold, SansCondensed, Mono };
// Selects a DejaVu face (Debian's fonts) at `size` pixels.
void useFont(cairo_t* cr, Font font, double size);
double textWidth(cairo_t* cr, const std::string& text);
// Draws `text` with its baseline at `y`, centred on `x` (or starting at `x`).
void textCentred(cairo_t* cr, const std::string& text, double x, double y);
void textAt(cairo_t* cr, const std::string& text, double x, double y);
// Letter-spaced capitals, centred: the look of the show's titles.
void spacedCentred(cairo_t* cr, const std::string& text, double x, double y, double spacing);
// Centred text squeezed sideways when it is wider than `maxWidth`.
void fittedCentred(cairo_t* cr, const std::string& text, double x, double y, double maxWidth);

// ---- Randomness and noise (seeded, the same on every run) -------------------------

struct Rng {
    explicit Rng(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    std::uint32_t next();
    float uniform();                       // [0, 1)
    float range(float low, float high);    // [low, high)
    float gauss();                         // about N(0, 1)
    std::uint32_t state;
};

// Hash of a lattice point, 0..1.
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smooth value noise, 0..1; with a period > 0 it tiles every `period` units.
float valueNoise(float x, float y, std::uint32_t seed, int period = 0);
// Fractal sum of value noise, 0..1; tiles when period > 0 (period doubles each octave).
float fractalNoise(float x, float y, std::uint32_t seed, int octaves, int period = 0);

}  // namespace style
