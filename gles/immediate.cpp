// glBegin/glEnd with the current colour, texture coordinate and normal; interleaved
// arrays. Vertices are gathered on the CPU and handed on whole at glEnd.
#include <cstring>

#include "gles/layer.h"

using namespace gles;

namespace {

// GL's primitives up to quad strips are drawn; GL_POLYGON is GL's but not the layer's.
bool acceptedPrimitive(const char* call, GLenum mode) {
    // GL_POLYGON has no name in gl_enums.h, so its value is written here. That separates a known
    // but unimplemented mode, which is refused once on stderr, from a wrong value, which records
    // GL_INVALID_ENUM.
    constexpr GLenum kPolygon = 0x0009;
    if (mode <= GL_QUAD_STRIP) return true;
    if (mode == kPolygon)
        refuse(call, mode);
    else
        recordError(GL_INVALID_ENUM);
    return false;
}

// Colour, texture coordinate and normal are copied from the current values at the time of the
// call, so a later glColor does not change vertices already gathered.
Vertex vertexAt(const float position[3], const CurrentVertex& current) {
    Vertex v;
    std::memcpy(v.position, position, sizeof v.position);
    std::memcpy(v.colour, current.colour, sizeof v.colour);
    std::memcpy(v.texCoord, current.texCoord, sizeof v.texCoord);
    std::memcpy(v.normal, current.normal, sizeof v.normal);
    return v;
}

// Gives byte offsets of the texture coordinate, normal and position, then the vertex size, with -1
// for a missing part. For example, GL_T2F_N3F_V3F has texCoord at 0, normal at 8, position at 20
// and size 32.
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

void vglBegin(GLenum mode) {
    State& s = state();
    if (s.inBegin) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    // The nesting check comes first, so GL_INVALID_OPERATION takes precedence over a bad mode.
    if (!acceptedPrimitive("glBegin", mode)) return;
    s.inBegin = true;
    s.beginMode = mode;
    s.primitive.clear();
}

void vglEnd() {
    State& s = state();
    if (!s.inBegin) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    s.inBegin = false;
    // The primitive is handed on whole only here; a glBegin with no glEnd draws nothing.
    submit(s.beginMode, s.primitive);
    s.primitive.clear();
}

void vglVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    State& s = state();
    if (!s.inBegin) return;  // outside glBegin/glEnd a vertex does nothing
    const float position[3] = {x, y, z};
    s.primitive.push_back(vertexAt(position, s.current));
}

void vglVertex2f(GLfloat x, GLfloat y) { vglVertex3f(x, y, 0.0f); }

void vglInterleavedArrays(GLenum format, GLsizei stride, const void* pointer) {
    InterleavedParts layout;
    if (!layoutOf(format, layout)) {
        refuse("glInterleavedArrays", format);
        return;
    }
    // The format is checked before the stride, so an unknown format is refused even when the
    // stride is negative.
    if (stride < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    State& s = state();
    s.arrayFormat = format;
    s.arrayStride = stride;
    s.arrayPointer = static_cast<const unsigned char*>(pointer);
}

void vglDrawArrays(GLenum mode, GLint first, GLsizei count) {
    State& s = state();
    if (s.inBegin) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (!acceptedPrimitive("glDrawArrays", mode)) return;
    if (first < 0 || count < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    InterleavedParts layout;
    if (!s.arrayPointer || count == 0 || !layoutOf(s.arrayFormat, layout)) return;
    // A stride of 0 means tightly packed: with GL_N3F_V3F (24 bytes) and first 2, drawing starts
    // 48 bytes in.
    const std::size_t stride = s.arrayStride ? static_cast<std::size_t>(s.arrayStride) : layout.size;
    const unsigned char* start = s.arrayPointer + static_cast<std::size_t>(first) * stride;
    // When fillsPolygons() holds, filled triangles are drawn straight from the array, with count
    // rounded down to whole triangles: 10 vertices draw 9.
    if (mode == GL_TRIANGLES && fillsPolygons()) {
        drawInterleaved(start, static_cast<GLsizei>(stride), layout, count - count % 3);
        return;
    }
    // Anything else is split into the batch like immediate mode.
    std::vector<Vertex>& vertices = s.primitive;
    vertices.clear();
    for (GLsizei i = 0; i < count; ++i) {
        const unsigned char* in = start + static_cast<std::size_t>(i) * stride;
        float position[3];
        std::memcpy(position, in + layout.position, sizeof position);
        Vertex v = vertexAt(position, s.current);
        if (layout.texCoord >= 0) std::memcpy(v.texCoord, in + layout.texCoord, sizeof v.texCoord);
        if (layout.normal >= 0) std::memcpy(v.normal, in + layout.normal, sizeof v.normal);
        vertices.push_back(v);
    }
    submit(mode, vertices);
    vertices.clear();
}
