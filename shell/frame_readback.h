// Reads the frame being drawn (the back buffer, before the swap) as RGB, top row first:
// the capture tool's stills and the GL tests' pixel checks.
#pragma once

#include <cstdint>
#include <vector>

void readFrameRgb(int width, int height, std::vector<std::uint8_t>& rgb);
