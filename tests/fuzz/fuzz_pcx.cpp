// Fuzz target: the PCX reader over any bytes. Headers that promise very large pictures are
// skipped to keep each run short; the reader itself bounds every read and write.
#include <cstddef>
#include <cstdint>

#include "assets/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 128) {
        const std::size_t width = std::size_t{data[65]} * (data[66] | data[67] << 8);
        const int height = (data[10] | data[11] << 8) - (data[6] | data[7] << 8) + 1;
        if (height > 0 && width * static_cast<std::size_t>(height) > (std::size_t{1} << 20))
            return 0;
    }
    PcxImage image;
    if (decodePcx(data, size, image)) {
        const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
        if (pixels > 0) image.pixels[pixels * 4 - 1] ^= 1;
    }
    image.release();
    return 0;
}
