// PNG files of captured frames (8-bit RGB, top row first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False with a message in `error` when the file cannot be written.
bool writePngRgb(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb, std::string& error);
// Reads an 8-bit RGB or RGBA PNG back as RGB; false when it cannot.
bool readPngRgb(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);
