// Fuzz target: the PCX reader over any bytes. Headers that promise very large pictures are
// skipped to keep each run short; the reader itself bounds every read and write.
#include <cstddef>
#include <cstdint>

#include "assets/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0;
    int height = 0;
    if (pcxPictureSize(data, size, width, height) && height > 0 &&
        static_cast<std::size_t>(width) * height > (std::size_t{1} << 20))
        return 0;
    PcxImage image;
    if (decodePcx(data, size, image)) {
        const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
        if (pixels > 0) image.pixels[pixels * 4 - 1] ^= 1;
    }
    image.release();
    return 0;
}
