// The show's one OpenGL window: window (fullscreen over the whole display at the
// desktop's own mode, or windowed), pixel format and context, the picture the show draws
// into and its placement in the window, the initial GL state and the gamma pixel maps;
// its message handling records key presses and turns a close request into the quit
// message.
#pragma once

#include <string>

#include "platform/platform.h"
#include "shell/picture_frame.h"
#include "shell/setup_options.h"

struct RenderWindow {
    bool videoReady = false;                     // the windowing system is set up
    platform::Window* window = nullptr;
    void* deviceContext = nullptr;               // the window's GL drawable
    platform::GlContext* renderContext = nullptr;
    bool fullscreen = false;                     // the window covers the whole display
    bool keyDown[256] = {};                      // set by a key press, never cleared
    bool hidden = false;                         // offline rendering: never shown
    // A fixed client size that differs from the picture's (a capture's frames); such a
    // window cannot be resized. 0: the picture's size, resizable when windowed.
    int outputWidth = 0, outputHeight = 0;
    PictureFrame picture;                        // what the show draws into
    platform::PixelFormat pixelFormat;           // the format of the last attempt
    long swapCount = 0;                          // buffers swapped so far
    bool lostContext = false;                    // the browser took the context back

    // Makes the window for a picture of width x height: fullscreen, or windowed with a
    // client area of that size in logical units. On failure it has shown its box (or
    // asked the windowed-fallback question), released what it made and returns false.
    bool create(const std::string& title, int width, int height, int colourBits,
                bool fullscreenWanted, const SetupOptions& options);
    // Releases whatever exists, in reverse order; each handle is forgotten once its
    // release has been tried, so a second call touches nothing released.
    void destroy();
    void resize(int width, int height);
    void initGLState();
    // What a new context of the window is given: viewport and projection for a picture of
    // width x height, the initial GL state, the picture's frame buffer and the gamma maps.
    void setUpContext(int width, int height, const SetupOptions& options);
    // True while the GL context is lost (in a browser); nothing can be drawn then.
    bool contextLost() const;
    // True while the viewer cannot see the window (minimised or hidden); nothing is drawn.
    bool unseen() const { return platform::windowUnseen(window); }
    // The context given back after a loss is empty: sets it up as a new one again.
    void setUpRestoredContext(const SetupOptions& options);
    // A frame is beginPicture, the show's drawing, placePicture and swapBuffers.
    // Makes ready to draw a picture in the window's present size.
    void beginPicture();
    // Puts the picture drawn so far into the window's back buffer, scaled into the middle
    // of the window with black bars; what a capture reads back.
    void placePicture();
    void swapBuffers();
    bool escapePressed() const { return keyDown[27]; }
    // The window procedure: Close posts the quit message, KeyDown sets its flag,
    // ContextLost notes the loss.
    void handleMessage(const platform::Message& message);
    void* handle() const { return window; }
};

// The process's one render window.
RenderWindow& renderWindow();
