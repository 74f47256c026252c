// Read-back through pixel-buffer objects.
#include "shell/frame_readback_async.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "platform/platform.h"
#include "shell/frame_readback.h"

namespace {

// The buffer-object entry points, as desktop GL 3.0 and OpenGL ES 3 name them.
struct BufferCalls {
    void (*genBuffers)(GLsizei, GLuint*) = nullptr;
    void (*deleteBuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bindBuffer)(GLenum, GLuint) = nullptr;
    void (*bufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
    void* (*mapBufferRange)(GLenum, GLintptr, GLsizeiptr, GLbitfield) = nullptr;
    GLboolean (*unmapBuffer)(GLenum) = nullptr;
};

// One table, filled by create; start, take and release call through it and count on create having
// succeeded.
BufferCalls gl;

template <typename Function>
bool fetch(Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::glProcAddress(name));
    return function != nullptr;
}

bool fetchBufferCalls() {
    // The && stops at the first name not found, and create then returns false with no buffers
    // made.
    return fetch(gl.genBuffers, "glGenBuffers") && fetch(gl.deleteBuffers, "glDeleteBuffers") &&
           fetch(gl.bindBuffer, "glBindBuffer") && fetch(gl.bufferData, "glBufferData") &&
           fetch(gl.mapBufferRange, "glMapBufferRange") && fetch(gl.unmapBuffer, "glUnmapBuffer");
}

}  // namespace

bool AsyncFrameReader::create(int frameWidth, int frameHeight) {
    release();
    if (!fetchBufferCalls()) return false;
    width = frameWidth;
    height = frameHeight;
    // Four bytes per BGRA pixel: 1920 × 1080 gives 8294400.
    const GLsizeiptr size = static_cast<GLsizeiptr>(width) * height * 4;
    gl.genBuffers(2, buffers);
    for (unsigned buffer : buffers) {
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl.bufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
    }
    // Unbound so that later reads without a reader go into client memory.
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Any GL error while making the buffers undoes both.
    const bool made = glGetError() == GL_NO_ERROR;
    if (!made) release();
    return made;
}

void AsyncFrameReader::release() {
    // Both names come from one genBuffers call, so the first being set stands for both.
    if (buffers[0]) gl.deleteBuffers(2, buffers);
    buffers[0] = buffers[1] = 0;
    next = 0;
    pending = 0;
}

void AsyncFrameReader::start() {
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffers[next]);
    readFrameBgra(width, height, nullptr);  // with a pack buffer bound, an offset into it
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    next = 1 - next;
    ++pending;
}

bool AsyncFrameReader::take(std::uint8_t* bgra) {
    if (pending == 0) return false;
    // With two pending, next has come round to the first buffer written: reads into 0 then 1 leave
    // next at 0, the oldest. With one, it is the buffer just before next.
    const int oldest = pending == 2 ? next : 1 - next;
    // The count drops even when mapping fails, so that read is lost.
    --pending;
    const GLsizeiptr size = static_cast<GLsizeiptr>(width) * height * 4;
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, buffers[oldest]);
    const void* pixels = gl.mapBufferRange(GL_PIXEL_PACK_BUFFER, 0, size, GL_MAP_READ_BIT);
    if (pixels) {
        std::memcpy(bgra, pixels, static_cast<std::size_t>(size));
        gl.unmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return pixels != nullptr;
}
