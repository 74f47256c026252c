// The JPEG library's data source for bytes already in memory: 65536-byte chunks.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

constexpr std::size_t memoryJpegChunkSize = 65536;

// The bytes being decoded, shared by fill and skip; null, 0 and 0 between decodes, so
// one decode runs at a time.
struct MemoryJpegInput {
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    std::size_t position = 0;  // bytes handed to the decoder so far
};
MemoryJpegInput& memoryJpegInput();

// Makes the source (and its chunk buffer) in the decoder's permanent pool.
void installMemoryJpegSource(j_decompress_ptr cinfo);

// The source's two working calls, public for tests. Past the end of the data, fill hands
// the decoder an end-of-image marker with the library's premature-end warning, so a
// truncated file ends its picture instead of looping or reading beyond the data.
boolean memoryJpegFill(j_decompress_ptr cinfo);
void memoryJpegSkip(j_decompress_ptr cinfo, long count);
