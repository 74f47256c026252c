// Fuzz target: JPEG decoding from memory. Fatal decoder errors fail the decode instead of
// ending the process; pictures are bounded by the show's own picture limits.
#include <cstddef>
#include <cstdint>

#include "assets/jpeg_decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setJpegErrorPolicy(JpegErrorPolicy{false});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodedImage image;
    if (decodeJpegFromMemory(data, size, image) == jpegDecoded) {
        // Touch the last byte so that a short buffer shows up under the address sanitizer.
        const std::size_t bytes =
            static_cast<std::size_t>(image.width) * image.height * image.components;
        if (bytes > 0) image.pixels[bytes - 1] ^= 1;
    }
    return 0;
}
