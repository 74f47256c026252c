// Primitives into batches: GL's primitives split into triangles, lines or points, in GL's
// order, polygons drawn as their face's polygon mode says.
#include "gles/layer.h"

namespace gles {

namespace {

void append(Batch kind, const Vertex& v) { batchOf(kind).push_back(v); }

// The orientation of a polygon (its first three corners) in window coordinates, from the
// homogeneous clip coordinates under `mvp`: positive is counter-clockwise, the front.
float signedArea(const Mat4& mvp, const Vertex& a, const Vertex& b, const Vertex& c) {
    float clip[3][4];
    const Vertex* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const float in[4] = {corners[i]->position[0], corners[i]->position[1], corners[i]->position[2], 1.0f};
        transformPoint(mvp, in, clip[i]);
    }
    const float det = clip[0][0] * (clip[1][1] * clip[2][3] - clip[2][1] * clip[1][3]) -
                      clip[1][0] * (clip[0][1] * clip[2][3] - clip[2][1] * clip[0][3]) +
                      clip[2][0] * (clip[0][1] * clip[1][3] - clip[1][1] * clip[0][3]);
    const float w = clip[0][3] * clip[1][3] * clip[2][3];
    return (w < 0 ? -det : det);
}

// One polygon given as corners in GL's order (3 or 4) and the triangles that fill it,
// drawn as the polygon mode says; `mvp` decides its face. A polygon of no area has no
// face and is culled whenever culling is on.
void polygon(const std::vector<Vertex>& v, const Mat4& mvp, std::initializer_list<int> corners,
             std::initializer_list<int> triangles) {
    const Attributes& attributes = state().attributes;
    int c[4];
    int count = 0;
    for (int i : corners) c[count++] = i;
    if (attributes.polygonModeFront == GL_FILL && attributes.polygonModeBack == GL_FILL) {
        // Filled polygons are culled by ES.
        for (int i : triangles) append(Batch::Triangles, v[static_cast<std::size_t>(i)]);
        return;
    }
    GLenum mode = attributes.polygonModeFront;
    if (attributes.cullFace || attributes.polygonModeFront != attributes.polygonModeBack) {
        const float area = signedArea(mvp, v[c[0]], v[c[1]], v[c[2]]);
        if (attributes.cullFace && (attributes.cullMode == GL_FRONT_AND_BACK || area == 0 ||
                           (attributes.cullMode == GL_BACK ? area < 0 : area > 0)))
            return;
        if (area < 0) mode = attributes.polygonModeBack;
    }
    if (mode == GL_FILL) {
        for (int i : triangles) append(Batch::Triangles, v[static_cast<std::size_t>(i)]);
    } else if (mode == GL_LINE) {
        for (int k = 0; k < count; ++k) {
            append(Batch::Lines, v[c[k]]);
            append(Batch::Lines, v[c[(k + 1) % count]]);
        }
    } else {
        for (int k = 0; k < count; ++k) append(Batch::Points, v[c[k]]);
    }
}

}  // namespace

bool fillsPolygons() {
    const Attributes& attributes = state().attributes;
    return attributes.polygonModeFront == GL_FILL && attributes.polygonModeBack == GL_FILL;
}

void submit(GLenum mode, const std::vector<Vertex>& v) {
    const int n = static_cast<int>(v.size());
    const bool fill = fillsPolygons();
    if (fill && mode == GL_TRIANGLES) {
        // Filled triangles go to the batch as they are (culling is ES's).
        std::vector<Vertex>& batch = batchOf(Batch::Triangles);
        batch.insert(batch.end(), v.begin(), v.begin() + (n - n % 3));
        return;
    }
    // Faces are decided on the CPU only for polygons not drawn filled.
    const Mat4 mvp = fill ? identityMatrix() : modelViewProjection();
    switch (mode) {
        case GL_POINTS:
            for (const Vertex& x : v) append(Batch::Points, x);
            break;
        case GL_LINES:
            for (int i = 0; i + 1 < n; i += 2) {
                append(Batch::Lines, v[i]);
                append(Batch::Lines, v[i + 1]);
            }
            break;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            for (int i = 0; i + 1 < n; ++i) {
                append(Batch::Lines, v[i]);
                append(Batch::Lines, v[i + 1]);
            }
            if (mode == GL_LINE_LOOP && n > 2) {
                append(Batch::Lines, v[n - 1]);
                append(Batch::Lines, v[0]);
            }
            break;
        case GL_TRIANGLES:
            for (int i = 0; i + 2 < n; i += 3) polygon(v, mvp, {i, i + 1, i + 2}, {i, i + 1, i + 2});
            break;
        case GL_TRIANGLE_STRIP:
            for (int i = 0; i + 2 < n; ++i) {
                if (i % 2 == 0)
                    polygon(v, mvp, {i, i + 1, i + 2}, {i, i + 1, i + 2});
                else
                    polygon(v, mvp, {i + 1, i, i + 2}, {i + 1, i, i + 2});
            }
            break;
        case GL_TRIANGLE_FAN:
            for (int i = 1; i + 1 < n; ++i) polygon(v, mvp, {0, i, i + 1}, {0, i, i + 1});
            break;
        case GL_QUADS:
            // Split as Mesa splits them: (0, 1, 3) and (1, 2, 3), so the shared edge is the same.
            for (int i = 0; i + 3 < n; i += 4)
                polygon(v, mvp, {i, i + 1, i + 2, i + 3}, {i, i + 1, i + 3, i + 1, i + 2, i + 3});
            break;
        case GL_QUAD_STRIP:
            for (int i = 0; i + 3 < n; i += 2)
                polygon(v, mvp, {i, i + 1, i + 3, i + 2}, {i + 2, i, i + 3, i, i + 1, i + 3});
            break;
        default:
            break;
    }
}

}  // namespace gles
