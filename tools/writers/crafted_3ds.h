// Crafted .3ds files whose counts, repeats or links ask a loader for much more than the
// file's size: the amplifiers of the scene-file cost benchmark (tests/bench/
// bench_scene_file_cost.cpp) and seeds of the mesh scene fuzz target. Each is a valid
// chunk tree that a loader bounded by the file reads in time and memory in proportion
// to its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/writers/scene_3ds_writer.h"

// Hand-made chunk trees, for what the scene writer never produces.
using ChunkBody = std::function<void(ChunkWriter&)>;
// The main chunk with the version chunks (laid out as the 3D Studio editor does, so the
// byte at offset 28 is the mesh version, 3), the editor section's body and, when
// `keyframer` is given, the keyframer section with its body.
std::vector<std::uint8_t> raw3dsFile(const ChunkBody& editor, const ChunkBody& keyframer);
// A named triangle mesh (a named object chunk holding a mesh chunk) whose chunks `body`
// writes.
void raw3dsMesh(ChunkWriter& w, const std::string& name, const ChunkBody& body);
// A node header chunk: the name, flags 0 and the parent index.
void raw3dsNodeHeader(ChunkWriter& w, const std::string& name, std::int16_t parent = -1);
// The 14-byte header at the start of a track chunk's data.
void raw3dsTrackHeader(ChunkWriter& w, std::uint16_t flags, std::uint32_t keyCount);

struct CraftedFile {
    std::string name;
    std::string what;
    std::vector<std::uint8_t> bytes;
};

// The number of amplifiers, and amplifier `index` about `size` bytes long (at least a
// few hundred).
std::size_t craftedAmplifierCount();
CraftedFile craftedAmplifier(std::size_t index, std::size_t size);
