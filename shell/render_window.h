// The show's one OpenGL window: display-mode change for fullscreen, window, pixel
// format and context, the initial GL state and the gamma pixel maps; its message
// handling records key presses and turns a close request into the quit message.
#pragma once

#include <string>

#include "platform/platform.h"
#include "shell/setup_options.h"

struct RenderWindow {
    bool videoReady = false;                     // the windowing system is set up
    platform::Window* window = nullptr;
    void* deviceContext = nullptr;               // the window's GL drawable
    platform::GlContext* renderContext = nullptr;
    bool fullscreen = false;                     // the display mode is (to be) switched
    bool keyDown[256] = {};                      // set by a key press, never cleared
    bool hidden = false;                         // offline rendering: never shown
    platform::PixelFormat pixelFormat;           // the format of the last attempt
    long swapCount = 0;                          // buffers swapped so far

    // Makes the window with a client area of width x height. On failure it has shown
    // its box (or asked the windowed-fallback question), released what it made and
    // returns false.
    bool create(const std::string& title, int width, int height, int colourBits,
                bool fullscreenWanted, const SetupOptions& options);
    // Releases whatever exists, in reverse order; each handle is forgotten once its
    // release has been tried, so a second call touches nothing released.
    void destroy();
    void resize(int width, int height);
    void initGLState();
    void swapBuffers();
    bool escapePressed() const { return keyDown[27]; }
    // The window procedure: Close posts the quit message, KeyDown sets its flag.
    void handleMessage(const platform::Message& message);
    void* handle() const { return window; }
};

// The process's one render window.
RenderWindow& renderWindow();
