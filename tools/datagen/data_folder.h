// Writes the show's whole DATA folder: demo.script, tex.zip, the PCX pictures, the four
// .3ds scenes and the music module.
#pragma once

#include "tools/datagen/pictures/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// False (with a line on stderr) when a file cannot be written.
bool writeDataFolder(const std::string& dir);

// Palette indices and the 256-colour palette of a PCX picture: grey levels toned sepia,
// the brightest entries running out to white so white lines stay white.
std::vector<std::uint8_t> pcxPalette();
std::vector<std::uint8_t> pcxIndices(const Picture& picture);
