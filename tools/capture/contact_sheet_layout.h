// The contact sheet's page: small pictures in rows of cells, each labelled below, drawn
// into plain RGB without a graphics library (the type comes from label_type.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SheetTile {
    std::string label;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, top row first
};

struct SheetPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Lays the tiles out in rows of `columns` cells of cellWidth x cellHeight pixels, 10 apart,
// each tile scaled to fit its cell with its shape kept (each pixel the mean of the area it
// covers) and centred in it, its label below on a dark grey page.
SheetPage layOutContactSheet(const std::vector<SheetTile>& tiles, int columns, int cellWidth, int cellHeight);
