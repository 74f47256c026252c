// The show's message loop in the browser: key presses (the DOM's key codes are the
// Windows virtual-key codes), the page going away, leaving browser fullscreen, and the
// quit message. Each turn of the loop also runs the timers that came due meanwhile.
#include "platform/platform.h"
#include "platform/quit_message.h"
#include "platform/web.h"

#include <emscripten/html5.h>

#include <deque>

namespace platform {
namespace {

std::deque<Message> waiting;
bool listening = false;

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    const unsigned long code = event->keyCode;
    if (code == 0 || code >= 256 || event->repeat) return EM_FALSE;
    waiting.push_back(Message{MessageKind::KeyDown, static_cast<int>(code)});
    return code == 27 ? EM_TRUE : EM_FALSE;  // the page keeps its other keys
}

// In browser fullscreen the browser takes Escape for itself and leaves fullscreen; that
// is the viewer's Escape, so it ends the show as the key does.
EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
    if (!event->isFullscreen) waiting.push_back(Message{MessageKind::KeyDown, 27});
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    waiting.push_back(Message{MessageKind::Close, 0});
    return nullptr;  // no question to the viewer
}

}  // namespace

namespace web {

void listenForEvents() {
    if (listening) return;
    listening = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKeyDown);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             onFullscreenChange);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
}

}  // namespace web

bool peekMessage(Message& message) {
    web::listenForEvents();
    web::runDueTimers();
    if (!waiting.empty()) {
        message = waiting.front();
        waiting.pop_front();
        return true;
    }
    return takeQuitMessage(message);
}

}  // namespace platform
