// Smooth lines as quads: each line of a batch becomes two triangles two pixels wide,
// placed and faded by the smooth-line shader.
#pragma once

#include <vector>

#include "gles/layer.h"

namespace gles {

// A smooth line's quad corner: the vertex, the line's other end and which corner.
struct LineCorner {
    Vertex vertex;
    float otherEnd[3];
    float side[2];
};

// The corners of every line of `lines` (pairs of ends) under `mvp`, each line first
// clipped to the near plane as GL clips it: a line wholly behind it is dropped, one that
// crosses it ends where it crosses, with its colour, texture coordinate and normal taken
// at that point.
std::vector<LineCorner> smoothLineQuads(const std::vector<Vertex>& lines, const Mat4& mvp);

}  // namespace gles
