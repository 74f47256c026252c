// The largest picture the show reads. Every picture reader checks the size its header
// claims against these before it takes any pixel memory, so that a damaged header cannot
// make loading take gigabytes and minutes; a refused picture is one that cannot be read.
//
// A side may be 16384 pixels, the largest texture side GL implementations offer. The whole
// picture may have 16 Mpixel (4096 x 4096, or 16384 x 1024): 64 MB as RGBA, and under
// 200 MB in the few buffers the texture path holds while it loads one picture. The show's
// own textures are far smaller, and any texture a GL 1.x card could hold fits.
#pragma once

#include <cstddef>

constexpr long maxPictureSide = 16384;
constexpr std::size_t maxPicturePixels = std::size_t{1} << 24;
// Decoded bytes of one picture at most: its pixels as RGBA.
constexpr std::size_t maxPictureBytes = maxPicturePixels * 4;

// Whether a picture of width x height pixels (neither negative) with `bytesPerPixel`
// bytes each is within the limits above.
constexpr bool pictureSizeAllowed(long width, long height, int bytesPerPixel = 4) {
    if (width > maxPictureSide || height > maxPictureSide) return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return pixels <= maxPicturePixels &&
           pixels * static_cast<std::size_t>(bytesPerPixel) <= maxPictureBytes;
}
