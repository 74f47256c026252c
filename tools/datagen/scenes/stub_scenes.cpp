/*
 * Each of the four scene builders returns whatever write3ds makes of a default-constructed
 * Scene3ds, holding no materials, meshes, lights, cameras or nodes.
 */
#include "tools/datagen/scenes/scenes.h"
#include "tools/writers/scene_3ds_writer.h"
std::vector<std::uint8_t> buildStairsScene() { return write3ds(Scene3ds{}); }
std::vector<std::uint8_t> buildObjectScene() { return write3ds(Scene3ds{}); }
std::vector<std::uint8_t> buildStarScene() { return write3ds(Scene3ds{}); }
std::vector<std::uint8_t> buildFogScene() { return write3ds(Scene3ds{}); }
