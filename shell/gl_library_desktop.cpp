// The desktop's OpenGL: contexts and entry points are the driver's own.
#include "shell/gl_library.h"

#include "platform/platform.h"

void useGlLibrary() { platform::setGlLibraryHooks(platform::GlLibraryHooks{}); }
