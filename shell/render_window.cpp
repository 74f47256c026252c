// The render window: creation with its failure boxes, the initial GL state and gamma
// maps, release in reverse order, and the window's message handling.
#include "shell/render_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "assets/colour_maps.h"
#include "shell/gl_library.h"

namespace {

// Creation failures use this box: title "ERROR", one OK button and the exclamation icon; create()
// returns false right after it.
void errorBox(const char* text) {
    platform::messageBox(text, "ERROR", platform::BoxButtons::Ok, platform::BoxIcon::Exclamation);
}

// Used only by destroy() when one release step fails. It shows the information icon and destroy()
// goes on to the next step, so one failure never leaves later handles unreleased.
void shutdownBox(const char* text) {
    platform::messageBox(text, "SHUTDOWN ERROR", platform::BoxButtons::Ok,
                         platform::BoxIcon::Information);
}

}  // namespace

bool RenderWindow::create(const std::string& title, int width, int height, int colourBits,
                          bool fullscreenWanted, const SetupOptions& options) {
    fullscreen = fullscreenWanted;
    if (!platform::initVideo()) {
        errorBox("Failed to register window class.");
        return false;
    }
    // Set before any later step can fail, so that destroy() in a failure path calls quitVideo for
    // the initVideo that succeeded.
    videoReady = true;

    int bits = colourBits;
    if (fullscreen) {
        bool available = platform::fullscreenAvailable(bits);
        // Only a 32-bit request falls back, to 16 bits. Any other depth that is unavailable goes
        // straight to the windowed-mode question.
        if (!available && bits == 32) {
            bits = 16;
            available = platform::fullscreenAvailable(bits);
        }
        if (!available) {
            platform::BoxAnswer answer = platform::messageBox(
                "Requested fullscreen mode is not supported.\n Use windowed mode instead?", "Info",
                platform::BoxButtons::YesNo, platform::BoxIcon::Exclamation);
            if (answer != platform::BoxAnswer::Yes) {
                destroy();
                return false;
            }
            fullscreen = false;
        }
    }
    // Hidden only for fullscreen. destroy() always shows the cursor again, whichever path ends the
    // window.
    if (fullscreen) platform::showCursor(false);

    pixelFormat = platform::PixelFormat{};
    pixelFormat.colourBits = bits;

    platform::WindowRequest request;
    request.title = title;
    // A fixed output size replaces the picture's size for the window only. For example, a
    // 1920x1080 output with a 640x480 picture still gets a 640x480 picture in setUpContext, and
    // placement scales it into the window.
    request.width = outputWidth > 0 ? outputWidth : width;
    request.height = outputHeight > 0 ? outputHeight : height;
    request.fullscreen = fullscreen;
    // A window with a fixed output size is never resizable, so captured frames keep the size they
    // were asked for.
    request.resizable = !fullscreen && outputWidth == 0;
    request.hidden = hidden;
    request.format = pixelFormat;

    // A failed step releases what the earlier ones made, then says which step failed.
    auto fail = [this](const char* text) {
        destroy();
        errorBox(text);
        return false;
    };
    window = platform::createWindow(request);
    if (!window) return fail("Window Creation Error.");
    deviceContext = platform::drawingSurface(window);
    if (!deviceContext) return fail("Can't create a GL Device Context.");
    int format = platform::choosePixelFormat(deviceContext, pixelFormat);
    if (format == 0) return fail("Can't find a suitable PixelFormat.");
    if (!platform::setPixelFormat(deviceContext, format)) return fail("Can't set the PixelFormat.");
    useGlLibrary();
    renderContext = platform::createGlContext(window);
    if (!renderContext) return fail("Can't create GL Rendering Context.");
    if (!platform::makeCurrent(window, renderContext))
        return fail("Can't activate GL Rendering Context.");
    platform::showWindow(window);
    // Needs the context that makeCurrent just made current, since every call in it is a GL call.
    setUpContext(width, height, options);
    return true;
}

void RenderWindow::setUpContext(int width, int height, const SetupOptions& options) {
    // Sets the viewport for the picture's size. beginPicture then replaces it with the route's own
    // viewport, because the picture owns the viewport.
    resize(width, height);
    initGLState();

    // The picture's depth buffer is as deep as the window's, so depth tests decide alike.
    GLint depthBits = 16;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // A false return is not a failure here: the picture is then drawn in the output, and create()
    // makes the copy texture instead of a framebuffer.
    picture.create(width, height, depthBits);
    // The route is chosen and bound before the show draws anything, so the first frame starts like
    // every later one.
    beginPicture();

    // Gamma as pixel-transfer maps: they apply to every later texture upload.
    installColourMaps(options.gammaMap, options.alphaMap);
}

bool RenderWindow::contextLost() const {
    return lostContext || (renderContext && platform::glContextLost(renderContext));
}

void RenderWindow::setUpRestoredContext(const SetupOptions& options) {
    // The lost context's objects are gone with it; nothing is left to release.
    const int width = picture.width, height = picture.height;
    // The names are dropped without release(), because deleting them would touch objects the lost
    // context already took with it.
    picture = PictureFrame{};
    setUpContext(width, height, options);
    lostContext = false;
}

void RenderWindow::destroy() {
    platform::showCursor(true);
    if (renderContext) {
        // Released while the context is still current, before makeCurrent(nullptr) detaches it.
        picture.release();
        if (!platform::makeCurrent(nullptr, nullptr)) shutdownBox("Release of DC and RC failed.");
        if (!platform::deleteGlContext(renderContext))
            shutdownBox("Release rendering context failed.");
        renderContext = nullptr;
    }
    // Reset even without a context, so a later create() never starts with names left from an
    // earlier one.
    picture = PictureFrame{};
    if (deviceContext) {
        if (!platform::releaseDrawingSurface(window, deviceContext))
            shutdownBox("Release device context failed.");
        deviceContext = nullptr;
    }
    if (window) {
        if (!platform::destroyWindow(window)) shutdownBox("Could not release hWnd.");
        window = nullptr;
    }
    // Only a set-up windowing system is taken down, so a second destroy stays silent.
    if (videoReady) {
        if (!platform::quitVideo()) shutdownBox("Could not unregister class.");
        videoReady = false;
    }
}

void RenderWindow::resize(int width, int height) {
    // A zero height would divide by zero in the aspect ratio below.
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The negative aspect ratio makes the projection's x scale negative, so the picture comes out
    // mirrored left to right.
    gluPerspective(static_cast<double>(73.74f), -(static_cast<double>(width) / height),
                   static_cast<double>(0.1f), 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void RenderWindow::initGLState() {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Only the generation mode is set here; GL_TEXTURE_GEN_S and T stay disabled until a scene
    // enables them.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

// The window's size is read for every picture, so a resized or maximised window places the
// next one anew.
void RenderWindow::placePicture() {
    int outputW = 0, outputH = 0;
    // Read again at placing time, so a resize between beginPicture and placePicture is placed for
    // the new size.
    platform::clientSize(window, outputW, outputH);
    picture.place(outputW, outputH);
}

void RenderWindow::beginPicture() {
    int outputW = 0, outputH = 0;
    platform::clientSize(window, outputW, outputH);
    picture.beginPicture(outputW, outputH);
}

void RenderWindow::swapBuffers() {
    platform::swapBuffers(window);
    ++swapCount;
}

void RenderWindow::handleMessage(const platform::Message& message) {
    switch (message.kind) {
        case platform::MessageKind::Close:
            platform::postQuitMessage(0);  // the window itself goes later, in destroy
            break;
        case platform::MessageKind::KeyDown:
            // Codes outside 0..255 are ignored, because they would index past the array. A flag
            // stays set once pressed, so escapePressed stays true after one Escape.
            if (message.code >= 0 && message.code < 256) keyDown[message.code] = true;
            break;
        case platform::MessageKind::ContextLost:
            // Only recorded here; setUpRestoredContext clears it once the context comes back.
            lostContext = true;
            break;
        default:
            break;
    }
}

RenderWindow& renderWindow() {
    // Made on the first call and reused by every later one.
    static RenderWindow instance;
    return instance;
}
