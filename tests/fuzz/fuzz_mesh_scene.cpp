// Fuzz target: MeshScene loading from the bytes of a .3ds file (both passes, the load-time
// geometry and the update at frame 0), then updates at a few later frames.
#include <cstddef>
#include <cstdint>

#include "scene3d/mesh_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MeshScene scene;
    scene.setOptions(3);
    scene.loadFromMemory(data, size);
    for (float frame : {7.5f, 100.0f, 3.0f, 1e6f}) {
        scene.frame = frame;
        scene.update();
    }
    return 0;
}
