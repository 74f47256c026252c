// Contact sheets: many pictures on one PNG, each labelled, for people to look at.
#pragma once

#include "tools/datagen/pictures/canvas.h"

#include <string>
#include <vector>

struct SheetItem {
    std::string label;
    Picture picture;
};

// Lays the pictures out in rows of `columns` cells of `cell` pixels (`cellHeight` high
// when given), each picture fitted into its cell keeping its shape, its label below.
// False when the PNG cannot be written.
bool writeContactSheet(const std::string& path, const std::vector<SheetItem>& items, int columns, int cell,
                       int cellHeight = 0);
