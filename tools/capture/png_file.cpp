// PNG writing and reading through libpng's simplified API.
#include "tools/capture/png_file.h"

#include <png.h>

#include <cstring>

// The buffer must hold exactly three bytes per pixel with no row padding, because the write below
// passes a row stride of 0, which libpng's simplified API takes as width times the format's
// channels; for example, 4x2 needs 24 bytes.
bool writePngRgb(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb, std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        error = "frame of " + std::to_string(width) + "x" + std::to_string(height) +
                " has the wrong number of bytes";
        return false;
    }
    png_image image;
    // The simplified API needs the struct zeroed, with only the version set, before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        // png_image_free releases what libpng allocated for the failed write.
        png_image_free(&image);
        return false;
    }
    return true;
}

bool readPngRgb(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Setting the format after the header is read asks libpng to convert whatever the file holds,
    // RGBA included, to packed RGB; PNG_IMAGE_SIZE then sizes the buffer for that format.
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The sizes are set only on success, so a failed read leaves the caller's width and height as
    // they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}
