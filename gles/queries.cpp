// What the show asks of GL (strings, matrices, switches), reading pixels back, and
// entry points looked up by name.
#include <cstring>
#include <string>

#include "gles/layer.h"

using namespace gles;

const GLubyte* vglGetString(GLenum name) {
    static std::string renderer, version;
    switch (name) {
        case GL_EXTENSIONS:
            // The layer offers multitexture's entry point (texturing uses unit 0) and
            // hands ES 3's frame-buffer objects through.
            return reinterpret_cast<const GLubyte*>("GL_ARB_multitexture GL_ARB_framebuffer_object");
        case GL_RENDERER: {
            const char* es = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            renderer = std::string(es ? es : "unknown") + " (GL 1.x layer over OpenGL ES 3)";
            return reinterpret_cast<const GLubyte*>(renderer.c_str());
        }
        case GL_VERSION: {
            const char* es = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            version = std::string("1.1 (") + (es ? es : "OpenGL ES") + ")";
            return reinterpret_cast<const GLubyte*>(version.c_str());
        }
        default:
            return glGetString(name);
    }
}

void vglGetFloatv(GLenum pname, GLfloat* params) {
    const State& s = state();
    switch (pname) {
        case GL_MODELVIEW_MATRIX:
            std::memcpy(params, s.modelview.entries[s.modelview.top].m, 16 * sizeof(float));
            return;
        case GL_PROJECTION_MATRIX:
            std::memcpy(params, s.projection.entries[s.projection.top].m, 16 * sizeof(float));
            return;
        case GL_COLOR_CLEAR_VALUE:
            std::memcpy(params, s.a.clearColour, 4 * sizeof(float));
            return;
        default:
            glGetFloatv(pname, params);
    }
}

void vglGetIntegerv(GLenum pname, GLint* params) {
    switch (pname) {
        case GL_MAP_COLOR: *params = state().a.mapColour ? GL_TRUE : GL_FALSE; return;
        case GL_MATRIX_MODE: *params = static_cast<GLint>(state().a.matrixMode); return;
        case GL_VIEWPORT: std::memcpy(params, state().a.viewport, 4 * sizeof(GLint)); return;
        case GL_DEPTH_BITS: {
            // ES 3 asks the bound frame buffer's depth attachment.
            GLint framebuffer = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, framebuffer ? GL_DEPTH_ATTACHMENT : GL_DEPTH,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, params);
            return;
        }
        default: glGetIntegerv(pname, params);
    }
}

void vglPixelStorei(GLenum pname, GLint param) {
    if (pname == GL_PACK_ALIGNMENT) state().packAlignment = param;
    glPixelStorei(pname, param);
}

// The back buffer of the window, or the first colour attachment of a bound frame buffer.
void vglReadBuffer(GLenum mode) {
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : mode);
}

// ES reads RGBA bytes; RGB and BGRA are made from them. Reading back changes nothing in
// the pixel maps (GL's maps would apply; the caller switches them off around it).
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   void* pixels) {
    flush();
    if (type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (format == GL_RGBA && state().packAlignment <= 4) {
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_PACK_ALIGNMENT, state().packAlignment);
        return;
    }
    std::vector<unsigned char> rgba(count * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, state().packAlignment);
    const int components = format == GL_RGB ? 3 : 4;
    const std::size_t alignment = static_cast<std::size_t>(state().packAlignment);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * components + alignment - 1) / alignment * alignment;
    unsigned char* out = static_cast<unsigned char*>(pixels);
    for (GLsizei row = 0; row < height; ++row) {
        unsigned char* to = out + static_cast<std::size_t>(row) * rowBytes;
        const unsigned char* from = &rgba[static_cast<std::size_t>(row) * width * 4];
        for (GLsizei i = 0; i < width; ++i, to += components, from += 4) {
            if (format == GL_BGRA) {
                to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];
            } else {
                std::memcpy(to, from, static_cast<std::size_t>(components));
            }
        }
    }
}

namespace {

// OpenGL ES 3's own frame-buffer calls, under their core and extension names: code that
// draws into a frame buffer of its own fetches them by name and reaches ES directly.
struct PassThrough {
    const char* name;
    void* entry;
};

const PassThrough kPassThrough[] = {
    {"glGenFramebuffers", reinterpret_cast<void*>(&glGenFramebuffers)},
    {"glBindFramebuffer", reinterpret_cast<void*>(&glBindFramebuffer)},
    {"glDeleteFramebuffers", reinterpret_cast<void*>(&glDeleteFramebuffers)},
    {"glCheckFramebufferStatus", reinterpret_cast<void*>(&glCheckFramebufferStatus)},
    {"glFramebufferRenderbuffer", reinterpret_cast<void*>(&glFramebufferRenderbuffer)},
    {"glFramebufferTexture2D", reinterpret_cast<void*>(&glFramebufferTexture2D)},
    {"glGenRenderbuffers", reinterpret_cast<void*>(&glGenRenderbuffers)},
    {"glBindRenderbuffer", reinterpret_cast<void*>(&glBindRenderbuffer)},
    {"glDeleteRenderbuffers", reinterpret_cast<void*>(&glDeleteRenderbuffers)},
    {"glRenderbufferStorage", reinterpret_cast<void*>(&glRenderbufferStorage)},
    {"glRenderbufferStorageMultisample", reinterpret_cast<void*>(&glRenderbufferStorageMultisample)},
    {"glBlitFramebuffer", reinterpret_cast<void*>(&glBlitFramebuffer)},
};

bool sameName(const char* asked, const char* name) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(asked, name, length) != 0) return false;
    const char* suffix = asked + length;
    return !*suffix || !std::strcmp(suffix, "EXT") || !std::strcmp(suffix, "ARB");
}

}  // namespace

void* vglProcAddress(const char* name) {
    if (!name) return nullptr;
    if (!std::strcmp(name, "glActiveTextureARB") || !std::strcmp(name, "glActiveTexture"))
        return reinterpret_cast<void*>(&vglActiveTextureARB);
    for (const PassThrough& entry : kPassThrough)
        if (sameName(name, entry.name)) return entry.entry;
    return nullptr;
}
