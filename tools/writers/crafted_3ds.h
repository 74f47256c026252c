// Crafted .3ds files whose counts, repeats or links ask a loader for much more than the
// file's size: the amplifiers of the scene-file cost benchmark (tests/bench/
// bench_scene_file_cost.cpp) and seeds of the mesh scene fuzz target. Each is a valid
// chunk tree that a loader bounded by the file reads in time and memory in proportion
// to its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CraftedFile {
    std::string name;
    std::string what;
    std::vector<std::uint8_t> bytes;
};

// The number of amplifiers, and amplifier `index` about `size` bytes long (at least a
// few hundred).
std::size_t craftedAmplifierCount();
CraftedFile craftedAmplifier(std::size_t index, std::size_t size);
