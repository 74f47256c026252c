// The two passes of loading a .3ds file: the editor pass builds the object list, the
// keyframer pass the node list bound to those objects. MeshScene::load runs both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene3d/scene_records.h"

struct MeshScene;

// Checks the file type (the text after the path's first '.' must be "3DS", any case),
// clears the scene, reads the objects and derives bounds (and normals with option 2).
SceneError loadEditor(const std::string& path, MeshScene& scene);
// NotLoaded without objects; else reads the nodes and evaluates them at frame 0.
SceneError loadKeyframer(const std::string& path, MeshScene& scene);
