// Entry points looked up by name. Frame-buffer objects are OpenGL ES 3's own, reached
// through functions of the layer that first draw what is batched: a frame-buffer switch
// or copy never overtakes drawing made before it.
#include <cstring>

#include "gles/layer.h"

namespace gles {

namespace {

// An ES call made by the layer after the waiting batch is drawn.
template <auto esCall>
struct DrawnFirst;

template <typename Result, typename... Arguments, Result (*esCall)(Arguments...)>
struct DrawnFirst<esCall> {
    static Result call(Arguments... arguments) {
        flush();
        return esCall(arguments...);
    }
};

template <auto esCall>
void* drawnFirst() {
    return reinterpret_cast<void*>(&DrawnFirst<esCall>::call);
}

struct NamedEntry {
    const char* name;
    void* entry;
};

// Under their core names; the extension names (…EXT, …ARB) find the same entries.
const NamedEntry kEntries[] = {
    {"glActiveTexture", reinterpret_cast<void*>(&vglActiveTextureARB)},
    {"glGenFramebuffers", drawnFirst<&glGenFramebuffers>()},
    {"glBindFramebuffer", drawnFirst<&glBindFramebuffer>()},
    {"glDeleteFramebuffers", drawnFirst<&glDeleteFramebuffers>()},
    {"glCheckFramebufferStatus", drawnFirst<&glCheckFramebufferStatus>()},
    {"glFramebufferRenderbuffer", drawnFirst<&glFramebufferRenderbuffer>()},
    {"glFramebufferTexture2D", drawnFirst<&glFramebufferTexture2D>()},
    {"glGenRenderbuffers", drawnFirst<&glGenRenderbuffers>()},
    {"glBindRenderbuffer", drawnFirst<&glBindRenderbuffer>()},
    {"glDeleteRenderbuffers", drawnFirst<&glDeleteRenderbuffers>()},
    {"glRenderbufferStorage", drawnFirst<&glRenderbufferStorage>()},
    {"glRenderbufferStorageMultisample", drawnFirst<&glRenderbufferStorageMultisample>()},
    {"glBlitFramebuffer", drawnFirst<&glBlitFramebuffer>()},
};

bool sameName(const char* asked, const char* name) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(asked, name, length) != 0) return false;
    const char* suffix = asked + length;
    return !*suffix || !std::strcmp(suffix, "EXT") || !std::strcmp(suffix, "ARB");
}

}  // namespace

}  // namespace gles

using namespace gles;

void* vglProcAddress(const char* name) {
    if (!name) return nullptr;
    for (const NamedEntry& entry : kEntries)
        if (sameName(name, entry.name)) return entry.entry;
    return nullptr;
}
