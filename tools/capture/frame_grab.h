// Reads the frame just drawn (the back buffer, before the swap) as RGB, top row first.
#pragma once

#include <cstdint>
#include <vector>

void grabFrameRgb(int width, int height, std::vector<std::uint8_t>& rgb);
