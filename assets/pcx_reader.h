// The 256-colour run-length encoded PCX picture, read into RGB pixels.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct PcxImage {
    // width * height * 4 bytes: red, green, blue from the palette and a fourth byte left
    // for the caller (0 here); rows top row first. Pixels the file does not reach are black.
    std::unique_ptr<unsigned char[]> pixels;
    std::unique_ptr<unsigned char[]> palette;  // 768 bytes, 256 RGB triples
    int width = 0;   // colour planes * bytes per line
    int height = 0;  // Ymax - Ymin + 1

    void release();
};

// Reads the file at a data-folder path ("DATA\name.pcx"). False when it cannot be opened,
// is shorter than its header, has a non-zero reserved byte, no rows, a size beyond the
// picture limits (assets/picture_limits.h; checked before any pixel memory is taken), or
// the pixels do not fit in memory.
bool readPcx(const std::string& path, PcxImage& image);

// The same from bytes in memory. Every read and write stays within the bytes and the
// picture: a run past the last pixel is cut there, a file that ends early leaves the rest
// of the picture black, and a file shorter than its palette gets a black palette.
bool decodePcx(const unsigned char* bytes, std::size_t length, PcxImage& image);
