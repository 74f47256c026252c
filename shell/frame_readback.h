// Reads the frame being drawn (the back buffer, before the swap): as RGB, top row first,
// for the capture tool's stills and the GL tests' pixel checks; as BGRA, bottom row first
// as GL keeps it, for the video capture (the layout GL reads fastest).
#pragma once

#include <cstdint>
#include <vector>

void readFrameRgb(int width, int height, std::vector<std::uint8_t>& rgb);
// Fills `bgra` with width × height × 4 bytes.
void readFrameBgra(int width, int height, std::uint8_t* bgra);
