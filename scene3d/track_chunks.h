// Handlers of the keyframer's track chunks: each reads a track with its keys, prepares
// it and puts it into the matching slot of the current node.
#pragma once

#include "scene3d/chunk_reader.h"

SceneError positionTrack(LoadContext& context);
SceneError scaleTrack(LoadContext& context);
SceneError colourTrack(LoadContext& context);
SceneError rotationTrack(LoadContext& context);
SceneError fovTrack(LoadContext& context);
SceneError rollTrack(LoadContext& context);
SceneError morphTrack(LoadContext& context);
SceneError hideTrack(LoadContext& context);
