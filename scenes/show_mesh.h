// The steps every scene that plays a .3ds scene takes with it: load while loading, play
// one frame at a keyframe time, free at exit. Each step takes a missing scene (one that
// could not even be made) as an empty one, so the rest of the frame is always drawn.
#pragma once

#include "scene3d/mesh_scene.h"

// Made, given the option word 3, loaded from `path` (a Windows-style relative name) and
// set to keyframe time 0. The load's result is not looked at: a file that cannot be read
// leaves whatever the loader kept, and such a scene simply draws nothing.
MeshScene* loadShowMesh(const char* path);
// Sets the keyframe time, updates and renders through camera `cameraIndex`. Returns
// render's result (NoCamera, which also stands for a missing scene, when nothing is drawn).
SceneError playShowMesh(MeshScene* scene, float frame, int cameraIndex, float extraTransparency,
                        unsigned char blendOver);
// Frees the scene and forgets it.
void releaseShowMesh(MeshScene*& scene);
