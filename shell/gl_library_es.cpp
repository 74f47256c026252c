// The OpenGL ES layer: a new context starts it again from GL's initial state, and it
// answers entry-point lookups first.
#include "shell/gl_library.h"

#include <GL/gl.h>

#include "platform/platform.h"

void useGlLibrary() {
    platform::GlLibraryHooks hooks;
    hooks.contextMade = vglContextCreated;
    hooks.entryPoint = vglProcAddress;
    platform::setGlLibraryHooks(hooks);
}
