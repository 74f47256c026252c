// JPEG decoding from memory: the library's standard error manager, our memory source,
// and a loop that gathers the rows into one malloc'ed buffer.
#include "assets/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "assets/memory_jpeg_source.h"
#include "assets/picture_limits.h"
#include "platform/platform.h"

namespace {

JpegErrorPolicy& errorPolicy() {
    static JpegErrorPolicy policy;
    return policy;
}

// The standard error manager, whose fatal-error exit ends the process as the library's
// own does, or, when the policy asks, jumps back to the decode so that it can fail.
struct DecodeErrors {
    jpeg_error_mgr standard;
    bool exitOnFatalError;
    std::jmp_buf failed;
    unsigned char* pixels;  // freed when the decode fails
};

[[noreturn]] void onFatalError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<DecodeErrors*>(cinfo->err);
    if (errors->exitOnFatalError) {
        // The library's message, where whoever started the program sees it (a box on a
        // Windows desktop), then the end of the process.
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        jpeg_destroy(cinfo);
        platform::tellStarter(std::string(message) + "\n", "Vantle", platform::BoxIcon::Error, stderr);
        std::exit(EXIT_FAILURE);
    }
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(errors->failed, 1);
}

void resetInput() { memoryJpegInput() = MemoryJpegInput{}; }

void reportTooLarge(const jpeg_decompress_struct& cinfo) {
    std::fprintf(stderr,
                 "JPEG picture of %u x %u pixels is too large (at most %ld a side, %zu in all)\n",
                 cinfo.output_width, cinfo.output_height, maxPictureSide, maxPicturePixels);
}

}  // namespace

void setJpegErrorPolicy(const JpegErrorPolicy& policy) { errorPolicy() = policy; }

int decodeJpegFromMemory(const unsigned char* data, std::size_t length, DecodedImage& out) {
    jpeg_decompress_struct cinfo;
    DecodeErrors errors;
    cinfo.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = onFatalError;
    errors.exitOnFatalError = errorPolicy().exitOnFatalError;
    errors.pixels = nullptr;
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(errors.pixels);
        resetInput();
        return jpegFailed;
    }

    jpeg_create_decompress(&cinfo);
    installMemoryJpegSource(&cinfo);
    memoryJpegInput() = MemoryJpegInput{data, length, 0};

    jpeg_read_header(&cinfo, TRUE);
    jpeg_calc_output_dimensions(&cinfo);
    if (!pictureSizeAllowed(cinfo.output_width, cinfo.output_height,
                            cinfo.output_components)) {
        reportTooLarge(cinfo);
        jpeg_destroy_decompress(&cinfo);
        resetInput();
        return jpegTooLarge;
    }
    const std::size_t rowBytes =
        static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(rowBytes), 1);
    errors.pixels = static_cast<unsigned char*>(std::malloc(rowBytes * cinfo.output_height));
    if (!errors.pixels) ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);

    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        std::size_t y = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, row, 1);
        std::memcpy(errors.pixels + y * rowBytes, row[0], rowBytes);
    }
    jpeg_finish_decompress(&cinfo);

    out.pixels.reset(errors.pixels);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.components = cinfo.output_components;
    jpeg_destroy_decompress(&cinfo);
    resetInput();
    return jpegDecoded;
}
