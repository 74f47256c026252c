// The OpenGL ES layer: a new context starts it again from GL's initial state, and it
// answers every entry-point lookup, and draws its batch before each swap.
#include "shell/gl_library.h"

#include <GL/gl.h>

#include "platform/platform.h"

void useGlLibrary() {
    platform::GlLibraryHooks hooks;
    hooks.contextMade = vglContextCreated;
    hooks.entryPoint = vglProcAddress;
    hooks.beforeSwap = vglFlush;
    platform::setGlLibraryHooks(hooks);
}
