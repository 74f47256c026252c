// Fuzz target: the PCX reader over any bytes, with the show's own picture limits; the
// reader bounds every read and write.
#include <cstddef>
#include <cstdint>

#include "assets/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PcxImage image;
    if (decodePcx(data, size, image)) {
        const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
        if (pixels > 0) image.pixels[pixels * 4 - 1] ^= 1;
    }
    image.release();
    return 0;
}
