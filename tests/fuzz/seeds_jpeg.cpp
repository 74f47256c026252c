// Seeds of fuzz_jpeg: small baseline, progressive and grey pictures, a truncated one, and
// one whose frame header claims more pixels than the picture limits allow.
#include "tests/fuzz/seed_writers.h"
#include "tests/support/damaged_pictures.h"
#include "tools/writers/jpeg_writer.h"

namespace {

std::vector<std::uint8_t> picture(int width, int height, int components) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(static_cast<std::uint8_t>(x * 16 + y * 8 + c * 60));
    return pixels;
}

SeedFiles jpegSeeds() {
    const std::vector<std::uint8_t> baseline =
        encodeJpeg(picture(16, 16, 3), 16, 16, JpegEncodeOptions{80, 3, false});
    return {
        {"baseline.jpg", baseline},
        {"progressive.jpg", encodeJpeg(picture(24, 8, 3), 24, 8, JpegEncodeOptions{60, 3, true})},
        {"grey.jpg", encodeJpeg(picture(8, 8, 1), 8, 8, JpegEncodeOptions{90, 1, false})},
        {"truncated.jpg", {baseline.begin(), baseline.begin() + baseline.size() * 3 / 4}},
        {"beyond-limit.jpg", withJpegFrameSize(baseline, 60000, 60000)},
    };
}

SeedWriterRegistration registration("fuzz_jpeg", jpegSeeds);

}  // namespace
