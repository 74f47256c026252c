// The four .3ds scenes of the show, each built by our own code from meshes and keys.
#pragma once

#include <cstdint>
#include <vector>

struct SceneFile {
    const char* file;                      // name inside DATA
    std::vector<std::uint8_t> (*build)();  // the file's bytes
};

std::vector<std::uint8_t> buildStairsScene();   // treppe.3ds
std::vector<std::uint8_t> buildObjectScene();   // objekt.3ds
std::vector<std::uint8_t> buildStarScene();     // stern.3ds
std::vector<std::uint8_t> buildFogScene();      // g.3ds

const std::vector<SceneFile>& showScenes();
