// Reads a frame back. The output (the window's back buffer once the picture is placed in
// it, before the swap) is what the capture tool writes: as RGB, top row first, for its
// stills, and as BGRA, bottom row first as GL keeps it, for its video (the layout GL
// reads fastest). The picture (what the show has drawn so far, at the picture's size) is
// what the GL tests look at.
#pragma once

#include <cstdint>
#include <vector>

void readFrameRgb(int width, int height, std::vector<std::uint8_t>& rgb);
// Fills `bgra` with width × height × 4 bytes.
void readFrameBgra(int width, int height, std::uint8_t* bgra);
// The picture's width x height pixels from its bottom-left corner, top row first.
void readPictureRgb(int width, int height, std::vector<std::uint8_t>& rgb);
