// The steps of the render window that do not depend on the window system: the fault
// seam, the drawing surface and pixel format, which a window made for its format only
// hands through, and the GL library's hooks. Shared by the SDL and the browser windows.
#include "platform/platform.h"

namespace platform {

namespace {

GlLibraryHooks& hooksInUse() {
    static GlLibraryHooks hooks;
    return hooks;
}

}  // namespace

void setGlLibraryHooks(const GlLibraryHooks& hooks) { hooksInUse() = hooks; }

const GlLibraryHooks& glLibraryHooks() { return hooksInUse(); }

WindowFaults& windowFaults() {
    static WindowFaults faults;
    return faults;
}

void* drawingSurface(Window* window) {
    if (!window || windowFaults().fails(WindowStep::DrawingSurface)) return nullptr;
    return window;
}

bool releaseDrawingSurface(Window* window, void* surface) {
    return window && surface == window && !windowFaults().fails(WindowStep::ReleaseSurface);
}

bool setPixelFormat(void* surface, int formatId) {
    // The format was fixed with the window; only the choice is checked.
    return surface && formatId > 0 && !windowFaults().fails(WindowStep::SetPixelFormat);
}

}  // namespace platform
