// glBegin/glEnd with the current colour, texture coordinate and normal; interleaved
// arrays. Vertices are gathered on the CPU and handed on whole at glEnd.
#include <cstring>

#include "gles/layer.h"

using namespace gles;

void vglBegin(GLenum mode) {
    State& s = state();
    s.inBegin = true;
    s.beginMode = mode;
    s.primitive.clear();
}

void vglEnd() {
    State& s = state();
    if (!s.inBegin) return;
    s.inBegin = false;
    submit(s.beginMode, s.primitive);
    s.primitive.clear();
}

void vglVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    State& s = state();
    if (!s.inBegin) return;
    Vertex v;
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
    std::memcpy(v.colour, s.colour, sizeof v.colour);
    std::memcpy(v.texCoord, s.texCoord, sizeof v.texCoord);
    std::memcpy(v.normal, s.normal, sizeof v.normal);
    s.primitive.push_back(v);
}

void vglVertex2f(GLfloat x, GLfloat y) { vglVertex3f(x, y, 0.0f); }

namespace {

bool layoutOf(GLenum format, InterleavedParts& layout) {
    switch (format) {
        case GL_V3F: layout = {-1, -1, 0, 12}; return true;
        case GL_N3F_V3F: layout = {-1, 0, 12, 24}; return true;
        case GL_T2F_V3F: layout = {0, -1, 8, 20}; return true;
        case GL_T2F_N3F_V3F: layout = {0, 8, 20, 32}; return true;
        default: return false;
    }
}

}  // namespace

void vglInterleavedArrays(GLenum format, GLsizei stride, const void* pointer) {
    State& s = state();
    s.arrayFormat = format;
    s.arrayStride = stride;
    s.arrayPointer = static_cast<const unsigned char*>(pointer);
}

void vglDrawArrays(GLenum mode, GLint first, GLsizei count) {
    State& s = state();
    InterleavedParts layout;
    if (!s.arrayPointer || count <= 0 || first < 0 || !layoutOf(s.arrayFormat, layout)) return;
    const std::size_t stride = s.arrayStride ? static_cast<std::size_t>(s.arrayStride) : layout.size;
    if (mode == GL_TRIANGLES && fillsPolygons()) {
        drawInterleaved(s.arrayPointer + static_cast<std::size_t>(first) * stride, static_cast<GLsizei>(stride),
                        layout, count - count % 3);
        return;
    }
    // Anything else is split into the batch like immediate mode.
    std::vector<Vertex>& vertices = s.primitive;
    vertices.resize(static_cast<std::size_t>(count));
    for (GLsizei i = 0; i < count; ++i) {
        const unsigned char* in = s.arrayPointer + (static_cast<std::size_t>(first) + i) * stride;
        Vertex& v = vertices[static_cast<std::size_t>(i)];
        std::memcpy(v.position, in + layout.position, sizeof v.position);
        std::memcpy(v.colour, s.colour, sizeof v.colour);
        if (layout.texCoord >= 0)
            std::memcpy(v.texCoord, in + layout.texCoord, sizeof v.texCoord);
        else
            std::memcpy(v.texCoord, s.texCoord, sizeof v.texCoord);
        if (layout.normal >= 0)
            std::memcpy(v.normal, in + layout.normal, sizeof v.normal);
        else
            std::memcpy(v.normal, s.normal, sizeof v.normal);
    }
    submit(mode, vertices);
    vertices.clear();
}
