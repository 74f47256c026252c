// The render window in the browser: the page's canvas, sized to the chosen picture, with
// a WebGL 2 context (which the browser may take back and give again: events_web.cpp); the
// page scales it into the window (or browser fullscreen) with its 4:3 shape kept and black
// bars. Swapping hands control back to the browser: the live show waits for the next
// animation frame, an offline run (hidden window) only lets the page breathe now and then.
#include "platform/platform.h"
#include "platform/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace platform {

struct Window {
    bool hidden = false;
    double lastYieldMs = 0;
};

struct GlContext {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;
};

namespace {

const char* const kCanvas = "#canvas";

bool faulty(WindowStep step) { return windowFaults().fails(step); }

EM_ASYNC_JS(void, waitForAnimationFrame, (), {
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

EM_ASYNC_JS(void, waitBriefly, (), {
    await new Promise(resolve => setTimeout(resolve, 20));
});

// A message to itself comes back at once, without the clamping of nested timeouts.
EM_ASYNC_JS(void, yieldToBrowser, (), {
    await new Promise(resolve => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
});

EM_JS(void, setCanvasCursor, (int visible), {
    const canvas = document.querySelector("#canvas");
    if (canvas) canvas.style.cursor = visible ? "" : "none";
});

}  // namespace

bool initVideo() { return !faulty(WindowStep::InitVideo); }

bool quitVideo() { return !faulty(WindowStep::QuitVideo); }

// Browser fullscreen keeps the screen's own mode; the page scales the canvas into it.
bool fullscreenAvailable(int bits) {
    WindowFaults& faults = windowFaults();
    if (faults.fullscreenAnswer) return faults.fullscreenAnswer(bits);
    return true;
}

Window* createWindow(const WindowRequest& request) {
    if (faulty(WindowStep::CreateWindow)) return nullptr;
    if (emscripten_set_canvas_element_size(kCanvas, request.width, request.height) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return nullptr;
    web::listenForEvents();
    web::forgetEvents();
    Window* window = new Window;
    window->hidden = request.hidden;
    return window;
}

bool destroyWindow(Window* window) {
    if (!window) return false;
    delete window;
    return !faulty(WindowStep::DestroyWindow);
}

// A WebGL canvas always has 8-bit colour with depth and stencil; every format fits it.
int choosePixelFormat(void* surface, const PixelFormat&) {
    if (!surface || faulty(WindowStep::ChoosePixelFormat)) return 0;
    return 1;
}

GlContext* createGlContext(Window* window) {
    if (!window || faulty(WindowStep::CreateContext)) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // the show clears with alpha 0.5; the page must not show through
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attributes);
    if (handle <= 0) return nullptr;
    // Current at once, as a desktop context is once made.
    if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(handle);
        return nullptr;
    }
    if (glLibraryHooks().contextMade) glLibraryHooks().contextMade();
    GlContext* context = new GlContext;
    context->handle = handle;
    return context;
}

bool makeCurrent(Window* window, GlContext* context) {
    if (!context) {
        if (faulty(WindowStep::ReleaseCurrent)) return false;
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS;
    }
    if (!window || faulty(WindowStep::MakeCurrent)) return false;
    return emscripten_webgl_make_context_current(context->handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool glContextLost(GlContext* context) {
    return context && emscripten_is_webgl_context_lost(context->handle);
}

bool deleteGlContext(GlContext* context) {
    if (!context) return false;
    emscripten_webgl_destroy_context(context->handle);
    delete context;
    return !faulty(WindowStep::DeleteContext);
}

void showWindow(Window*) {}

void showCursor(bool visible) { setCanvasCursor(visible ? 1 : 0); }

void swapBuffers(Window* window) {
    if (!window) return;
    if (glLibraryHooks().beforeSwap) glLibraryHooks().beforeSwap();
    if (!window->hidden) {
        waitForAnimationFrame();
        return;
    }
    const double now = emscripten_get_now();
    if (now - window->lastYieldMs >= 100) {
        yieldToBrowser();
        window->lastYieldMs = emscripten_get_now();
    }
}

// Animation frames stop in a hidden tab, so a plain timeout.
void restBriefly(Window*) { waitBriefly(); }

// The page itself stops drawing while its tab is hidden.
bool windowUnseen(Window*) { return false; }

// The browser shows a frame per display refresh whatever is asked.
bool setSwapInterval(int) { return true; }

// Only the GL library's own entry points: everything the show draws goes through it.
void* glProcAddress(const char* name) {
    return glLibraryHooks().entryPoint ? glLibraryHooks().entryPoint(name) : nullptr;
}

void clientSize(Window* window, int& width, int& height) {
    width = height = 0;
    if (window) emscripten_get_canvas_element_size(kCanvas, &width, &height);
}

void outerPosition(Window*, int& x, int& y) { x = y = 0; }

namespace web {

void keepPageAnswering() {
    static double lastYieldMs = 0;
    if (emscripten_get_now() - lastYieldMs < 50) return;
    yieldToBrowser();
    lastYieldMs = emscripten_get_now();
}

}  // namespace web
}  // namespace platform
