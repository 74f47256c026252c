// The render window and its GL context over SDL2, step by step, with the fault seam
// that lets tests make any step fail.
#include "platform/platform.h"

#include <SDL.h>

namespace platform {

struct Window {
    SDL_Window* sdl = nullptr;
    PixelFormat format;      // what the window's visual was chosen for
    bool hidden = false;
};

struct GlContext {
    SDL_GLContext sdl = nullptr;
};

namespace {

bool faulty(WindowStep step) { return windowFaults().fails(step); }

void setFormatAttributes(const PixelFormat& format) {
    const bool sixteen = format.colourBits <= 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
#ifdef VANTLE_GLES
    // The fixed-function layer draws with OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#endif
}

bool sameFormat(const PixelFormat& a, const PixelFormat& b) {
    return a.colourBits == b.colourBits && a.alphaBits == b.alphaBits &&
           a.depthBits == b.depthBits && a.stencilBits == b.stencilBits &&
           a.doubleBuffer == b.doubleBuffer;
}

}  // namespace

bool initVideo() {
    if (faulty(WindowStep::InitVideo)) return false;
    // The show posts its own quit message when its window is closed.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Windows: window sizes in logical units at any display scale, as on Linux, and the GL
    // drawable in the display's pixels (the picture is placed in those).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return !faulty(WindowStep::QuitVideo);
}

// The desktop's own mode is kept: a display that has one takes a fullscreen window of
// any colour depth (X11 cannot change the depth anyway).
bool fullscreenAvailable(int bits) {
    WindowFaults& faults = windowFaults();
    if (faults.fullscreenAnswer) return faults.fullscreenAnswer(bits);
    SDL_DisplayMode desktop;
    return SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
}

Window* createWindow(const WindowRequest& request) {
    if (faulty(WindowStep::CreateWindow)) return nullptr;
    setFormatAttributes(request.format);
    // High density: the size is in logical units and the drawable has the display's pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    if (request.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int x = request.hidden ? 0 : SDL_WINDOWPOS_CENTERED, y = x;
    int width = request.width, height = request.height;
    SDL_Rect display;
    if (request.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
        // Made over the whole display already, so that it covers it even where no window
        // manager acts on the fullscreen request.
        x = display.x;
        y = display.y;
        width = display.w;
        height = display.h;
    }
    SDL_Window* sdl = SDL_CreateWindow(request.title.c_str(), x, y, width, height, flags);
    if (!sdl) return nullptr;
    Window* window = new Window;
    window->sdl = sdl;
    window->format = request.format;
    window->hidden = request.hidden;
    return window;
}

bool destroyWindow(Window* window) {
    if (!window) return false;
    SDL_DestroyWindow(window->sdl);
    delete window;
    return !faulty(WindowStep::DestroyWindow);
}

int choosePixelFormat(void* surface, const PixelFormat& format) {
    if (!surface || faulty(WindowStep::ChoosePixelFormat)) return 0;
    const Window* window = static_cast<const Window*>(surface);
    return sameFormat(window->format, format) ? 1 : 0;
}

GlContext* createGlContext(Window* window) {
    if (!window || faulty(WindowStep::CreateContext)) return nullptr;
    SDL_GLContext sdl = SDL_GL_CreateContext(window->sdl);
    if (!sdl) return nullptr;
    GlContext* context = new GlContext;
    context->sdl = sdl;
    // SDL has made it current.
    if (glLibraryHooks().contextMade) glLibraryHooks().contextMade();
    return context;
}

bool makeCurrent(Window* window, GlContext* context) {
    if (!context) {
        if (faulty(WindowStep::ReleaseCurrent)) return false;
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    }
    if (!window || faulty(WindowStep::MakeCurrent)) return false;
    return SDL_GL_MakeCurrent(window->sdl, context->sdl) == 0;
}

bool glContextLost(GlContext*) { return false; }

bool deleteGlContext(GlContext* context) {
    if (!context) return false;
    SDL_GL_DeleteContext(context->sdl);
    delete context;
    return !faulty(WindowStep::DeleteContext);
}

void showWindow(Window* window) {
    if (!window || window->hidden) return;
    SDL_ShowWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
    SDL_SetWindowInputFocus(window->sdl);
}

void showCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void swapBuffers(Window* window) {
    if (!window) return;
    if (glLibraryHooks().beforeSwap) glLibraryHooks().beforeSwap();
    SDL_GL_SwapWindow(window->sdl);
}

// A short sleep keeps a caller's loop from spinning while nothing can be drawn.
void restBriefly(Window*) { SDL_Delay(10); }

// SDL keeps the flags as the window system's events report them (peekMessage takes them).
bool windowUnseen(Window* window) {
    if (!window || window->hidden) return false;
    return (SDL_GetWindowFlags(window->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void* glProcAddress(const char* name) {
    // Where the GL library answers for entry points (the ES layer), it alone answers:
    // everything drawn goes through it.
    if (glLibraryHooks().entryPoint) return glLibraryHooks().entryPoint(name);
    return SDL_GL_GetProcAddress(name);
}

void clientSize(Window* window, int& width, int& height) {
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window->sdl, &width, &height);
}

void outerPosition(Window* window, int& x, int& y) {
    x = y = 0;
    if (!window) return;
    int top = 0, left = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowBordersSize(window->sdl, &top, &left, nullptr, nullptr);
    x -= left;
    y -= top;
}

}  // namespace platform
