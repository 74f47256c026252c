// JPEG encoding through libjpeg's memory destination.
#include "tools/writers/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& pixels, int width,
                                     int height, const JpegEncodeOptions& options) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * options.components;
    // Rejects sizes that are not positive and buffers holding fewer than height rows of rowBytes
    // bytes; for example, 4 by 2 RGB pixels need 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() < rowBytes * height) return {};

    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // With libjpeg's standard error manager, a fatal error exits the process instead of returning
    // to this function.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);

    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // libjpeg allocates the output buffer itself and fills in its pointer and size when
    // compression finishes.
    jpeg_mem_dest(&cinfo, &output, &outputSize);

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = options.components;
    cinfo.in_color_space = options.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Defaults must follow in_color_space because they depend on it, and the quality must follow
    // the defaults because they reset it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows but does not write them.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + rowBytes * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    // The bytes are copied out before the libjpeg buffer is released with free.
    std::vector<std::uint8_t> file(output, output + outputSize);
    std::free(output);
    return file;
}
