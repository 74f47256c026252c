// The memory source manager of the JPEG decoder.
#include "assets/memory_jpeg_source.h"

#include <cstring>

#include <jerror.h>

namespace {

// pub must stay the first member: cinfo->src points at it, and memoryJpegFill casts that pointer
// back to the whole struct to reach the buffer.
struct MemoryJpegSource {
    jpeg_source_mgr pub;
    JOCTET* buffer;  // memoryJpegChunkSize bytes
};

// Neither hook has work to do, because the input is set through memoryJpegInput() before reading
// and the pool frees the buffer with the decoder.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

}  // namespace

MemoryJpegInput& memoryJpegInput() {
    static MemoryJpegInput input;
    return input;
}

void installMemoryJpegSource(j_decompress_ptr cinfo) {
    // Both allocations come from the permanent pool, so they last until the decompressor is
    // destroyed and need no free of their own.
    auto* source = static_cast<MemoryJpegSource*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryJpegSource)));
    source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, memoryJpegChunkSize));
    source->pub.init_source = initSource;
    source->pub.fill_input_buffer = memoryJpegFill;
    source->pub.skip_input_data = memoryJpegSkip;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = termSource;
    // An empty buffer makes the decoder call fill on its first read.
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    cinfo->src = &source->pub;
}

boolean memoryJpegFill(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemoryJpegSource*>(cinfo->src);
    MemoryJpegInput& input = memoryJpegInput();
    // The two bytes 0xFF and JPEG_EOI form an end-of-image marker, so fill still returns TRUE and
    // never suspends.
    if (input.position >= input.length) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        source->pub.next_input_byte = source->buffer;
        source->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    // With length 100000 and position 65536, the sum 131072 is not below the length, so chunk is
    // 100000 - 65536 = 34464.
    std::size_t chunk = input.position + memoryJpegChunkSize < input.length
                            ? memoryJpegChunkSize
                            : input.length - input.position;
    std::memcpy(source->buffer, input.data + input.position, chunk);
    input.position += chunk;
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = chunk;
    return TRUE;
}

void memoryJpegSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    MemoryJpegInput& input = memoryJpegInput();
    // Buffered bytes are dropped and refilled until the rest fits: count 70000 with 1000 buffered
    // leaves 69000, then 3464 after one full chunk.
    while (static_cast<std::size_t>(count) > source->bytes_in_buffer) {
        count -= static_cast<long>(source->bytes_in_buffer);
        if (input.position >= input.length) {
            // Nothing is left to skip over; the next fill hands out the end marker.
            source->next_input_byte += source->bytes_in_buffer;
            source->bytes_in_buffer = 0;
            return;
        }
        memoryJpegFill(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}
