// Waveform and spectrogram pictures of rendered music, drawn with cairo.
#include "tools/datagen/music/preview_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr int kWidth = 1400;
constexpr int kTitleHeight = 28;
constexpr int kWaveHeight = 260;
constexpr int kSpectrumHeight = 380;
// The 20 extra pixels under the spectrogram hold the time ticks and their labels.
constexpr int kHeight = kTitleHeight + kWaveHeight + kSpectrumHeight + 20;
// Bins are rate/2048 apart, about 21.5 Hz at 44100 Hz, so the lowest rows share a few bins.
constexpr int kFftSize = 2048;
constexpr double kLowestHz = 30.0;
constexpr double kHighestHz = 16000.0;
constexpr double kPi = 3.141592653589793;

// Sums left and right; dividing by 65536 averages them into -1..1 (two -32768 give exactly -1).
double monoAt(const std::vector<std::int16_t>& samples, std::size_t frame) {
    return (samples[2 * frame] + samples[2 * frame + 1]) / 65536.0;
}

// In-place radix-2 FFT; `data.size()` is a power of two.
void fft(std::vector<std::complex<double>>& data) {
    std::size_t n = data.size();
    // Bit-reversal reordering: j is i with its bits reversed, kept up to date by a carry that runs
    // from the top bit down.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Butterfly passes with the span doubling each time, twiddled by e^(-2πi/len): a forward
    // transform without scaling.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> a = data[i + k], b = data[i + k + len / 2] * w;
                data[i + k] = a + b;
                data[i + k + len / 2] = a - b;
                w *= step;
            }
        }
    }
}

// Dark blue through red to pale yellow for levels 0..1.
void heatColour(double level, double& r, double& g, double& b) {
    // Red rises first, green from half way; blue starts at 0.25, bulges mid-range and fades, so 0
    // gives (0, 0, 0.25) and 1 gives (1, 1, 0).
    level = std::clamp(level, 0.0, 1.0);
    r = std::clamp(level * 2.2 - 0.3, 0.0, 1.0);
    g = std::clamp(level * 2.0 - 1.0, 0.0, 1.0);
    b = std::clamp(0.25 + 0.6 * std::sin(level * kPi) - 0.4 * level, 0.0, 1.0);
}

void drawWaveform(cairo_t* cr, const std::vector<std::int16_t>& samples, std::size_t first,
                  std::size_t count) {
    // A 4-pixel margin keeps full scale inside the band.
    double top = kTitleHeight, middle = top + kWaveHeight / 2.0, half = kWaveHeight / 2.0 - 4.0;
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    cairo_rectangle(cr, 0, top, kWidth, kWaveHeight);
    cairo_fill(cr);
    for (int x = 0; x < kWidth; ++x) {
        // Column x covers frames [a, e). e is at least a+1, so when count is below the width each
        // column still reads one frame: count 700 gives column 0 only the frame `first`.
        std::size_t a = first + count * static_cast<std::size_t>(x) / kWidth;
        std::size_t e = std::max(a + 1, first + count * static_cast<std::size_t>(x + 1) / kWidth);
        // low and high start at 0, so every peak bar touches the centre line.
        double low = 0.0, high = 0.0, sum = 0.0;
        for (std::size_t f = a; f < e; ++f) {
            double v = monoAt(samples, f);
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v * v;
        }
        double rms = std::sqrt(sum / static_cast<double>(e - a));
        cairo_set_source_rgb(cr, 0.35, 0.6, 0.9);
        // The peak bar spans low..high; the brighter RMS bar is drawn over it, symmetric about the
        // centre.
        cairo_rectangle(cr, x, middle - high * half, 1, std::max(1.0, (high - low) * half));
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
        cairo_rectangle(cr, x, middle - rms * half, 1, std::max(1.0, 2.0 * rms * half));
        cairo_fill(cr);
    }
    // Full scale, for judging the headroom.
    cairo_set_source_rgb(cr, 0.8, 0.25, 0.2);
    cairo_set_line_width(cr, 1.0);
    for (double y : {middle - half, middle + half}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kWidth, y);
    }
    cairo_stroke(cr);
}

// Written straight into the surface's pixels: one FFT per column, log frequency upwards.
void drawSpectrogram(cairo_t* cr, cairo_surface_t* surface, const std::vector<std::int16_t>& samples,
                     int rate, std::size_t first, std::size_t count) {
    int top = kTitleHeight + kWaveHeight;
    // Cairo requires the flush before raw pixel access and mark_dirty after it, so that the text
    // drawn later composes over these pixels.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::size_t frames = samples.size() / 2;
    std::vector<double> window(kFftSize);
    // A Hann window, which lowers spectral leakage between bins.
    for (int i = 0; i < kFftSize; ++i) window[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFftSize);
    std::vector<std::complex<double>> data(kFftSize);
    for (int x = 0; x < kWidth; ++x) {
        // The window is centred on the column's frame, frames centre-1024 to centre+1023; frames
        // before 0 or past the end read as silence. The first test keeps the unsigned subtraction
        // from wrapping.
        std::size_t centre = first + count * static_cast<std::size_t>(x) / kWidth;
        for (int i = 0; i < kFftSize; ++i) {
            std::size_t f = centre + static_cast<std::size_t>(i);
            double v = f >= static_cast<std::size_t>(kFftSize / 2) && f - kFftSize / 2 < frames
                           ? monoAt(samples, f - kFftSize / 2) : 0.0;
            data[static_cast<std::size_t>(i)] = v * window[static_cast<std::size_t>(i)];
        }
        fft(data);
        for (int y = 0; y < kSpectrumHeight; ++y) {
            // Row 0 is 16000 Hz and the bottom row 30 Hz, evenly spaced in log frequency.
            double fraction = 1.0 - static_cast<double>(y) / kSpectrumHeight;
            double hz = kLowestHz * std::pow(kHighestHz / kLowestHz, fraction);
            // At 44100 Hz, 1000 Hz maps to 1000·2048/44100 ≈ 46.4, bin 46; the clamp stops at the
            // Nyquist bin 1024.
            auto bin = static_cast<std::size_t>(std::lround(hz * kFftSize / rate));
            bin = std::min<std::size_t>(bin, kFftSize / 2);
            // A full-scale sine under a Hann window peaks near N/4, so about 0 dB is full scale;
            // 1e-9 keeps log10 away from zero.
            double magnitude = std::abs(data[bin]) / (kFftSize / 4.0);
            double db = 20.0 * std::log10(magnitude + 1e-9);
            double r, g, b;
            // Maps -95..0 dB onto the colour range; quieter bins clamp to dark blue.
            heatColour((db + 95.0) / 95.0, r, g, b);
            // RGB24 keeps each pixel as a 32-bit word with red in bits 16–23 and the top byte
            // unused; rows are stride bytes apart.
            auto* pixel = reinterpret_cast<std::uint32_t*>(pixels + (top + y) * stride) + x;
            *pixel = (static_cast<std::uint32_t>(r * 255.0) << 16) |
                     (static_cast<std::uint32_t>(g * 255.0) << 8) | static_cast<std::uint32_t>(b * 255.0);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (double hz : {50.0, 100.0, 250.0, 500.0, 1000.0, 2500.0, 5000.0, 10000.0}) {
        // Labels use the same log mapping as the rows, so each one sits at its frequency.
        double y = top + kSpectrumHeight * (1.0 - std::log(hz / kLowestHz) / std::log(kHighestHz / kLowestHz));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_move_to(cr, 4, y - 2);
        cairo_show_text(cr, (std::to_string(static_cast<int>(hz)) + " Hz").c_str());
    }
}

void drawTimeAxis(cairo_t* cr, int rate, std::size_t first, std::size_t count,
                  const std::vector<PreviewMark>& marks) {
    double start = static_cast<double>(first) / rate, span = static_cast<double>(count) / rate;
    double bottom = kTitleHeight + kWaveHeight + kSpectrumHeight;
    cairo_set_font_size(cr, 11);
    // Ticks come every 10 s when the span is over a minute, otherwise every second, each starting
    // at the first multiple at or after `start`.
    double tick = span > 60.0 ? 10.0 : 1.0;
    for (double t = std::ceil(start / tick) * tick; t <= start + span; t += tick) {
        double x = (t - start) / span * kWidth;
        cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
        cairo_move_to(cr, x, bottom);
        cairo_line_to(cr, x, bottom + 5);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 2, bottom + 15);
        cairo_show_text(cr, (std::to_string(static_cast<int>(t)) + "s").c_str());
    }
    for (const PreviewMark& mark : marks) {
        // Marks outside the shown time are skipped; the rest draw a line through both the waveform
        // and the spectrogram.
        if (mark.seconds < start || mark.seconds > start + span) continue;
        double x = (mark.seconds - start) / span * kWidth;
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.2);
        cairo_move_to(cr, x, kTitleHeight);
        cairo_line_to(cr, x, bottom);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 3, kTitleHeight + 14);
        cairo_show_text(cr, mark.label.c_str());
    }
}

}  // namespace

bool writeMusicPicture(const std::string& path, const std::vector<std::int16_t>& samples,
                       int rate, std::size_t first, std::size_t count, const std::string& title,
                       const std::vector<PreviewMark>& marks) {
    std::size_t frames = samples.size() / 2;
    // A zero rate, an empty range or a start past the end fail; a count that runs past the end is
    // cut down to the frames left.
    if (rate <= 0 || first >= frames || count == 0) return false;
    count = std::min(count, frames - first);
    // Drawn in order: background, title, waveform, spectrogram (whose labels are drawn over its
    // pixels), then the time axis.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.03);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_move_to(cr, 8, 20);
    cairo_show_text(cr, title.c_str());
    drawWaveform(cr, samples, first, count);
    drawSpectrogram(cr, surface, samples, rate, first, count);
    drawTimeAxis(cr, rate, first, count, marks);
    cairo_destroy(cr);
    // Only the PNG write decides the result; the surface is freed either way.
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
