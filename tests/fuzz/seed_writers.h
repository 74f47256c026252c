// Seed corpora for the fuzz targets, written by our own code. A seeds_<name>.cpp file
// registers the writer of target <name> with a static SeedWriterRegistration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using SeedFiles = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
using SeedWriter = SeedFiles (*)();

struct SeedWriterRegistration {
    SeedWriterRegistration(const char* target, SeedWriter writer);
};
