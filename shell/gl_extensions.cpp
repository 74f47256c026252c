// Extension queries of the current GL context, the swap interval and the multitexture
// entry point used by the texture bank.
#include "shell/gl_extensions.h"

#include <GL/gl.h>

#include <cstring>

#include "platform/platform.h"

bool GlExtensions::listContains(const char* extensions, const std::string& name) {
    if (!extensions || name.empty()) return false;
    const char* word = extensions;
    while (*word) {
        const char* end = std::strchr(word, ' ');
        std::size_t length = end ? static_cast<std::size_t>(end - word) : std::strlen(word);
        if (length == name.size() && std::memcmp(word, name.data(), length) == 0) return true;
        if (!end) break;
        word = end + 1;
    }
    return false;
}

bool GlExtensions::has(const std::string& name) {
    const GLubyte* list = glGetString(GL_EXTENSIONS);
    if (!list) return false;
    // A private copy: the driver's string is only borrowed.
    std::string copy(reinterpret_cast<const char*>(list));
    return listContains(copy.c_str(), name);
}

// The GL extension list of a GLX context does not carry the window system's swap-control
// extension; the platform knows whether its driver can set the interval and does so.
void GlExtensions::setSwapInterval(int interval) { platform::setSwapInterval(interval); }

void GlExtensions::detectMultitexture() { multitexture = has("GL_ARB_multitexture"); }

void GlExtensions::loadActiveTexture() {
    if (multitexture)
        glActiveTextureARB =
            reinterpret_cast<ActiveTextureFn>(platform::glProcAddress("glActiveTextureARB"));
}

GlExtensions& glExtensions() {
    static GlExtensions instance;
    return instance;
}
