// The setup dialog's title picture as the build drew it (an uncompressed 8-bit BMP), and
// where it shows on a screenshot.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/screen_picture.h"

struct Bitmap {
    int width = 0, height = 0, bitsPerPixel = 0, compression = -1, coloursUsed = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<std::uint8_t> indices;   // top row first
};

inline std::uint32_t littleEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// Reads an uncompressed 8-bit BMP; an empty Bitmap when the file is not one.
inline Bitmap readBitmap(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    Bitmap bmp;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
    const std::size_t pixels = littleEndian(b, 10, 4), infoSize = littleEndian(b, 14, 4);
    bmp.width = static_cast<int>(littleEndian(b, 18, 4));
    bmp.height = static_cast<int>(littleEndian(b, 22, 4));
    bmp.bitsPerPixel = static_cast<int>(littleEndian(b, 28, 2));
    bmp.compression = static_cast<int>(littleEndian(b, 30, 4));
    bmp.coloursUsed = static_cast<int>(littleEndian(b, 46, 4));
    const int colours = bmp.coloursUsed ? bmp.coloursUsed : 256;
    const std::size_t rowBytes = (bmp.width + 3) / 4 * 4;
    if (bmp.bitsPerPixel != 8 || bmp.width <= 0 || bmp.height <= 0 || colours > 256 ||
        14 + infoSize + colours * 4 > pixels || pixels + rowBytes * bmp.height > b.size())
        return Bitmap{};
    for (int i = 0; i < colours; ++i) {
        const std::size_t at = 14 + infoSize + i * 4;
        bmp.palette.push_back(b[at + 2] << 16 | b[at + 1] << 8 | b[at]);
    }
    for (int y = bmp.height - 1; y >= 0; --y)
        for (int x = 0; x < bmp.width; ++x) bmp.indices.push_back(b[pixels + y * rowBytes + x]);
    return bmp;
}

// Counts pixels of the picture that differ from the screenshot with the picture's top
// left corner at (left, top).
inline int pictureMismatches(const Screenshot& shot, const Bitmap& bmp, int left, int top) {
    int mismatches = 0;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height ||
                shot.at(sx, sy) != bmp.palette[bmp.indices[y * bmp.width + x]])
                ++mismatches;
        }
    return mismatches;
}
