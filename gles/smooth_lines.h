// Smooth lines as quads: each line of a batch becomes two triangles two pixels wide,
// placed and faded by the smooth-line shader, drawn as one instance a line.
#pragma once

#include <vector>

#include "gles/layer.h"

namespace gles {

// A smooth line's two ends, one instance of the line's quad (the shader makes its corners).
struct LineEnds {
    Vertex first;
    Vertex second;
};

// The ends of every line of `lines` (pairs of ends) under `mvp`, each line first clipped
// to the near plane as GL clips it: a line wholly behind it is dropped, one that crosses it
// ends where it crosses, with its colour, texture coordinate and normal taken at that point.
std::vector<LineEnds> clippedLines(const std::vector<Vertex>& lines, const Mat4& mvp);

}  // namespace gles
