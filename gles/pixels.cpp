// Pixel storage, the pixel-transfer colour maps and reading pixels back. The caller's
// row alignments are kept on the CPU and applied by the layer's own copies; ES keeps its
// initial alignment of 4, which the layer's RGBA rows always meet.
#include <cstring>

#include "gles/layer.h"

using namespace gles;

void vglPixelStorei(GLenum pname, GLint param) {
    if (pname != GL_PACK_ALIGNMENT && pname != GL_UNPACK_ALIGNMENT) {
        refuse("glPixelStorei", pname);
        return;
    }
    if (param != 1 && param != 2 && param != 4 && param != 8) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    State& s = state();
    (pname == GL_PACK_ALIGNMENT ? s.packAlignment : s.unpackAlignment) = param;
}

void vglPixelTransferi(GLenum pname, GLint param) {
    if (pname != GL_MAP_COLOR) {
        refuse("glPixelTransferi", pname);
        return;
    }
    state().attributes.mapColour = param != 0;
}

void vglPixelMapfv(GLenum map, GLsizei size, const GLfloat* values) {
    if (map < GL_PIXEL_MAP_R_TO_R || map > GL_PIXEL_MAP_A_TO_A) {
        refuse("glPixelMapfv", map);
        return;
    }
    if (size < 1 || !values) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    state().pixelMaps[map - GL_PIXEL_MAP_R_TO_R].assign(values, values + size);
}

void vglGetPixelMapfv(GLenum map, GLfloat* values) {
    if (map < GL_PIXEL_MAP_R_TO_R || map > GL_PIXEL_MAP_A_TO_A) {
        refuse("glGetPixelMapfv", map);
        return;
    }
    const std::vector<float>& kept = state().pixelMaps[map - GL_PIXEL_MAP_R_TO_R];
    std::memcpy(values, kept.data(), kept.size() * sizeof(float));
}

// The back buffer of the window, or the first colour attachment of a bound frame buffer.
void vglReadBuffer(GLenum mode) {
    if (mode != GL_BACK) {
        refuse("glReadBuffer", mode);
        return;
    }
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
}

// ES reads RGBA bytes; RGB and BGRA are made from them, in rows of the caller's pack
// alignment. Reading back changes nothing in the pixel maps (GL's maps would apply; the
// caller switches them off around it).
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   void* pixels) {
    if (format != GL_RGB && format != GL_RGBA && format != GL_BGRA) {
        refuse("glReadPixels", format);
        return;
    }
    if (type != GL_UNSIGNED_BYTE) {
        refuse("glReadPixels", type);
        return;
    }
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    flush();
    if (width == 0 || height == 0) return;
    const std::size_t alignment = static_cast<std::size_t>(state().packAlignment);
    if (format == GL_RGBA && alignment <= 4) {  // rows of RGBA bytes meet any alignment up to 4
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> rgba(count * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t components = format == GL_RGB ? 3 : 4;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * components + alignment - 1) / alignment * alignment;
    unsigned char* out = static_cast<unsigned char*>(pixels);
    for (GLsizei row = 0; row < height; ++row) {
        unsigned char* to = out + static_cast<std::size_t>(row) * rowBytes;
        const unsigned char* from = &rgba[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4];
        for (GLsizei i = 0; i < width; ++i, to += components, from += 4) {
            if (format == GL_BGRA) {
                to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];
            } else {
                std::memcpy(to, from, components);
            }
        }
    }
}
