// Drawing steps of MeshScene::render that are worth knowing on their own.
#pragma once

#include "scene3d/scene_records.h"

// Transforms the mesh's box corners by the model-view rows `view` into eyeCorners and
// says whether any part of the box may be in sight: the test rejects only boxes that
// lie wholly behind z = -0.1 or wholly outside a 90-degree pyramid around -z.
bool viewTest(Mesh& mesh, const Mat34& view);

// The material drawn for a mesh whose first face has none: GL's own default colours.
const Material& defaultMaterial();
