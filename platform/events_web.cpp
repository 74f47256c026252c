// The show's message loop in the browser: key presses (the DOM's key codes are the
// Windows virtual-key codes), the page going away, the page asking to end the show (its
// control for that, or the viewer leaving browser fullscreen: show_screen.js), the
// canvas's WebGL context lost and given back, and the quit message. Each turn of the loop
// also runs the timers that came due meanwhile. A new window starts with none waiting.
#include "platform/platform.h"
#include "platform/quit_message.h"
#include "platform/web.h"

#include <emscripten.h>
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

// Telling the browser that the show handles the loss (preventing its default) is what
// lets it give the context back.
EM_BOOL onContextLost(int, const void*, void*) {
    waiting.push_back(Message{MessageKind::ContextLost, 0});
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    waiting.push_back(Message{MessageKind::ContextRestored, 0});
    return EM_TRUE;
}

// The page asks to end the show (for screens without an Escape key, and in fullscreen,
// where the browser keeps Escape): that counts as Escape; true once per asking.
EM_JS(int, pageAsksToEnd, (), {
    const asked = !!Module['vantleEndAsked'];
    Module['vantleEndAsked'] = false;
    return asked;
});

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
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
}

// What came before the window (an Escape over a box, a press of the page's control while
// the form was up) is not for the show that opens now.
void forgetEvents() {
    waiting.clear();
    pageAsksToEnd();
}

}  // namespace web

bool peekMessage(Message& message) {
    web::listenForEvents();
    web::runDueTimers();
    if (pageAsksToEnd()) waiting.push_back(Message{MessageKind::KeyDown, 27});
    if (!waiting.empty()) {
        message = waiting.front();
        waiting.pop_front();
        // The GL library hears of the context given back before the show does.
        if (message.kind == MessageKind::ContextRestored && glLibraryHooks().contextMade)
            glLibraryHooks().contextMade();
        return true;
    }
    return takeQuitMessage(message);
}

}  // namespace platform
