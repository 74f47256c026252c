// JPEG decoding of bytes in memory into one pixel buffer (the IJG 6b API of libjpeg-turbo).
#pragma once

#include <cstddef>

#include "assets/byte_buffer.h"

struct DecodedImage {
    ByteBuffer pixels;   // width * height * components bytes, top row first
    int width = 0;
    int height = 0;
    int components = 0;  // 3 for colour pictures, 1 for grey ones
};

// What decodeJpegFromMemory gives back.
enum JpegDecodeResult : int {
    jpegDecoded = 0,
    jpegFailed = 1,    // a fatal decoder error under the failing policy below
    jpegTooLarge = 2,  // the header claims more than assets/picture_limits.h allows
};

// Decodes the bytes into `out`; returns jpegDecoded. A fatal decoder error prints the
// library's message on stderr and ends the process with status 1, unless the error policy
// below says otherwise; then it returns jpegFailed. A picture beyond the picture limits is
// refused after its header is read, before any pixel memory is taken: a line on stderr,
// and jpegTooLarge; nothing is corrupt, so the process goes on. `out` is only written on
// success.
int decodeJpegFromMemory(const unsigned char* data, std::size_t length, DecodedImage& out);

// What a fatal decoder error does. The show keeps the default; tests and fuzz targets
// have the decode fail instead.
struct JpegErrorPolicy {
    bool exitOnFatalError = true;
};
void setJpegErrorPolicy(const JpegErrorPolicy& policy);
