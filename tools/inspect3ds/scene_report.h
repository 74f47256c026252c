// The scene report of vantle-3ds: what a load returned and what the scene holds, as JSON.
#pragma once

#include <string>

#include "scene3d/mesh_scene.h"

// "Ok", "ReadFailed", ... ; "SceneError(n)" for a value without a name.
std::string sceneErrorName(SceneError error);

// The load's result by name, the frame range, every object and node, and the cameras,
// lights and meshes as they stand now (after the caller's update at `frame`).
std::string sceneReport(const MeshScene& scene, SceneError loadResult, float frame);
