// 256-colour run-length encoded PCX pictures, for test fixtures and the data generator.
// The pieces are public so that tests can build deliberately broken files.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/byte_writer.h"

struct PcxHeaderFields {
    int bytesPerLine = 0;  // stored line length; the format makes it even
    int planes = 1;
    int ymin = 0;
    int ymax = 0;
    int xmax = 0;
    std::uint8_t reserved = 0;  // offset 64, 0 in a valid file
};

// The 128-byte header.
void writePcxHeader(ByteWriter& out, const PcxHeaderFields& fields);
// One line of palette indices, run-length encoded, padded with index 0 to bytesPerLine.
void writePcxRow(ByteWriter& out, const std::uint8_t* indices, int width, int bytesPerLine);
// The marker byte 0x0C and the 768-byte palette (shorter palettes are padded with 0).
void writePcxPalette(ByteWriter& out, const std::vector<std::uint8_t>& palette);

// A whole file: `indices` holds width * height palette indices, top row first;
// `palette` 256 RGB triples. `ymin` is stored as given (the height stays `height`).
std::vector<std::uint8_t> encodePcx(const std::vector<std::uint8_t>& indices,
                                    const std::vector<std::uint8_t>& palette, int width,
                                    int height, int ymin = 0);
