// JPEG encoding of pixel buffers in memory, for test fixtures and the data generator.
#pragma once

#include <cstdint>
#include <vector>

struct JpegEncodeOptions {
    int quality = 90;          // 1..100
    int components = 3;        // 3: RGB pixels; 1: grey pixels
    bool progressive = false;  // a progressive file instead of a baseline one
};

// The JPEG file of `pixels` (width * height * components bytes, top row first).
std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& pixels, int width,
                                     int height, const JpegEncodeOptions& options);

// An RGB picture at the given quality.
inline std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int width,
                                            int height, int quality = 90) {
    JpegEncodeOptions options;
    options.quality = quality;
    return encodeJpeg(rgb, width, height, options);
}
