// PCX decoding: header fields, trailing palette, run-length encoded indices.
#include "assets/pcx_reader.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "assets/data_file.h"
#include "assets/picture_limits.h"

namespace {

constexpr std::size_t headerSize = 128;
constexpr std::size_t paletteSize = 768;

unsigned readU16(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

// The picture size the header gives: width = colour planes * bytes per line, height =
// Ymax - Ymin + 1 (below 1 in a file without rows). False when the bytes are shorter than
// a header.
bool pcxPictureSize(const unsigned char* bytes, std::size_t length, int& width, int& height) {
    if (length < headerSize) return false;
    const int ymin = static_cast<int>(readU16(bytes + 6));
    const int ymax = static_cast<int>(readU16(bytes + 10));
    width = bytes[65] * static_cast<int>(readU16(bytes + 66));
    height = ymax - ymin + 1;
    return true;
}

}  // namespace

void PcxImage::release() {
    palette.reset();
    pixels.reset();
}

bool decodePcx(const unsigned char* bytes, std::size_t length, PcxImage& image) {
    image.pixels.reset();
    int width = 0;
    int height = 0;
    if (!pcxPictureSize(bytes, length, width, height) || bytes[64] != 0) return false;
    if (height < 1 || !pictureSizeAllowed(width, height)) return false;

    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    std::unique_ptr<unsigned char[]> palette(new (std::nothrow) unsigned char[paletteSize]());
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[pixelCount * 4]());
    if (!palette || !pixels) return false;
    if (length >= paletteSize)
        std::memcpy(palette.get(), bytes + length - paletteSize, paletteSize);

    std::size_t at = headerSize;  // next byte of pixel data
    std::size_t p = 0;            // next pixel; runs on from row to row
    auto put = [&](unsigned char index) {
        if (p < pixelCount) std::memcpy(pixels.get() + p * 4, palette.get() + index * 3, 3);
        ++p;
    };
    for (int row = 0; row < height && at < length; ++row) {
        int column = 0;
        while (column < width && at < length) {
            unsigned char b = bytes[at++];
            if (b >= 0xC0) {
                if (at >= length) break;
                unsigned char index = bytes[at++];
                int count = b & 0x3F;
                for (int i = 0; i < count; ++i) put(index);
                column += count;
            } else {
                put(b);
                ++column;
            }
        }
    }

    image.width = width;
    image.height = height;
    image.palette = std::move(palette);
    image.pixels = std::move(pixels);
    return true;
}

bool readPcx(const std::string& path, PcxImage& image) {
    image.pixels.reset();
    std::vector<unsigned char> bytes;
    if (!readDataFile(path, bytes)) return false;
    return decodePcx(bytes.data(), bytes.size(), image);
}
