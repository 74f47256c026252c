// JPEG decoding of bytes in memory into one pixel buffer (the IJG 6b API of libjpeg-turbo).
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/byte_buffer.h"

struct DecodedImage {
    ByteBuffer pixels;   // width * height * components bytes, top row first
    int width = 0;
    int height = 0;
    int components = 0;  // 3 for colour pictures, 1 for grey ones
};

// Decodes the bytes into `out`; returns 0. A fatal decoder error prints the library's
// message on stderr and ends the process with status 1, unless the error policy below
// says otherwise; then it returns 1 and leaves `out` untouched.
int decodeJpegFromMemory(const unsigned char* data, std::size_t length, DecodedImage& out);

// What a fatal decoder error does. The show keeps the default; tests and fuzz targets
// have the decode fail instead, and may refuse pictures above a pixel count.
struct JpegErrorPolicy {
    bool exitOnFatalError = true;
    std::size_t maxPixels = SIZE_MAX;  // more is a fatal error ("image too big")
};
void setJpegErrorPolicy(const JpegErrorPolicy& policy);
