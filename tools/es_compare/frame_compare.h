// Comparing a frame drawn through the OpenGL ES layer with the same frame drawn by the
// desktop's GL 1.x: peak signal-to-noise ratio, and a picture of both with their difference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
};

// PSNR in dB over all colour components; infinity for identical pictures, -1 when the
// sizes differ.
double psnr(const RgbPicture& a, const RgbPicture& b);

// The two pictures at half size side by side, and their difference (four times
// brighter) as a third panel.
RgbPicture sideBySide(const RgbPicture& reference, const RgbPicture& other);

struct ComparedFrame {
    std::string name;
    double psnr = 0;
};

// The median of the figures (infinity counts as the largest).
double medianPsnr(std::vector<ComparedFrame> frames);
// The `count` lowest figures, lowest first.
std::vector<ComparedFrame> worstFrames(std::vector<ComparedFrame> frames, std::size_t count);
