// The show's message loop over SDL2 events: close requests, key presses as Windows
// virtual-key codes, and the quit message the window posts when it is closed.
#include "platform/platform.h"
#include "platform/quit_message.h"

#include <SDL.h>

namespace platform {

// Returns the Windows virtual-key code for an SDL key, or 0 when there is none. Letters give the
// upper-case codes whatever the Shift state, digits give their characters, and F1..F12 count up
// from 0x70, so F5 gives 0x74. Left and right Shift, Ctrl and Alt share one code each.
int virtualKeyForSdlKey(int sdlKey) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return '0' + (sdlKey - SDLK_0);
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return 0x70 + (sdlKey - SDLK_F1);
    switch (sdlKey) {
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_RETURN: return 0x0D;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
        case SDLK_LALT: case SDLK_RALT: return 0x12;
        case SDLK_PAUSE: return 0x13;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_SPACE: return 0x20;
        case SDLK_PAGEUP: return 0x21;
        case SDLK_PAGEDOWN: return 0x22;
        case SDLK_END: return 0x23;
        case SDLK_HOME: return 0x24;
        case SDLK_LEFT: return 0x25;
        case SDLK_UP: return 0x26;
        case SDLK_RIGHT: return 0x27;
        case SDLK_DOWN: return 0x28;
        case SDLK_INSERT: return 0x2D;
        case SDLK_DELETE: return 0x2E;
        default: return 0;
    }
}

bool peekMessage(Message& message) {
    SDL_Event event;
    // Before the video subsystem is up, nothing is polled and only the quit message is looked for.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event)) {
        message = Message{};
        switch (event.type) {
            case SDL_QUIT:  // a signal or the session asks the program to end
                message.kind = MessageKind::Close;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) message.kind = MessageKind::Close;
                break;
            case SDL_KEYDOWN:
                message.code = virtualKeyForSdlKey(event.key.keysym.sym);
                if (message.code != 0) message.kind = MessageKind::KeyDown;
                break;
            default:
                break;
        }
        // Any SDL event returns true, an unmapped one with the message left at its default, so
        // SDL's queue is drained before the posted quit message is taken.
        return true;
    }
    return takeQuitMessage(message);
}

}  // namespace platform
