// PSNR, the median and worst frames, and the side-by-side picture.
#include "tools/es_compare/frame_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

double psnr(const RgbPicture& a, const RgbPicture& b) {
    // The rgb size check is needed even when width and height agree, because the loop below
    // indexes both vectors up to a.rgb.size(). Empty pictures also give -1.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return -1;
    double sum = 0;
    // Every byte is one colour component, so red, green and blue each add their own squared
    // difference.
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        sum += d * d;
    }
    // Identical pictures would make the mean squared error zero, so they return infinity before
    // the division.
    if (sum == 0) return std::numeric_limits<double>::infinity();
    const double mse = sum / static_cast<double>(a.rgb.size());
    // Example: an mse of 1 gives 10·log10(65025) ≈ 48.1 dB; an mse of 65025 gives 0 dB.
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

RgbPicture sideBySide(const RgbPicture& reference, const RgbPicture& other) {
    RgbPicture out;
    // Halving rounds down, so an odd last row or column is dropped. A 256×256 reference gives
    // three 128-wide panels, 384×128 in all.
    const int w = reference.width / 2, h = reference.height / 2;
    out.width = w * 3;
    out.height = h;
    out.rgb.assign(static_cast<std::size_t>(out.width) * h * 3, 0);
    // Each output pixel is the 2×2 box average, truncated by integer division.
    auto sample = [](const RgbPicture& p, int x, int y, int k) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                sum += p.rgb[(static_cast<std::size_t>(2 * y + dy) * p.width + 2 * x + dx) * 3 + k];
        return sum / 4;
    };
    // `other` is only sampled when its size matches the reference, since sample indexes it with
    // the reference's panel size.
    const bool same = reference.width == other.width && reference.height == other.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                const int r = sample(reference, x, y, k);
                // With different sizes the middle panel stays black, and the difference panel
                // shows the reference itself, brightened.
                const int o = same ? sample(other, x, y, k) : 0;
                std::uint8_t* row = &out.rgb[static_cast<std::size_t>(y) * out.width * 3];
                row[x * 3 + k] = static_cast<std::uint8_t>(r);
                row[(w + x) * 3 + k] = static_cast<std::uint8_t>(o);
                // Example: r=100, o=90 gives 40; any difference of 64 or more clamps to 255.
                row[(2 * w + x) * 3 + k] = static_cast<std::uint8_t>(std::min(255, 4 * std::abs(r - o)));
            }
    return out;
}

// Frames are taken by value, so sorting leaves the caller's order alone. An empty list gives 0.
double medianPsnr(std::vector<ComparedFrame> frames) {
    if (frames.empty()) return 0;
    std::sort(frames.begin(), frames.end(),
              [](const ComparedFrame& a, const ComparedFrame& b) { return a.psnr < b.psnr; });
    const std::size_t n = frames.size();
    // With n=5 the result is index 2. With an even count it is the mean of indices n/2-1 and n/2.
    // A -1 from mismatched sizes sorts lowest.
    if (n % 2) return frames[n / 2].psnr;
    const double lo = frames[n / 2 - 1].psnr, hi = frames[n / 2].psnr;
    return (lo + hi) / 2;  // infinite when the upper one is
}

// Ascending sort puts -1 (sizes differ) first. When there are fewer frames than `count`, all of
// them are returned.
std::vector<ComparedFrame> worstFrames(std::vector<ComparedFrame> frames, std::size_t count) {
    std::sort(frames.begin(), frames.end(),
              [](const ComparedFrame& a, const ComparedFrame& b) { return a.psnr < b.psnr; });
    if (frames.size() > count) frames.resize(count);
    return frames;
}
