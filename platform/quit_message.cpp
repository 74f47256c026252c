// The posted quit message, shared by the SDL and the browser message loops.
#include "platform/quit_message.h"

namespace platform {
namespace {

bool quitPosted = false;
int quitCode = 0;

}  // namespace

void postQuitMessage(int code) {
    quitPosted = true;
    quitCode = code;
}

bool takeQuitMessage(Message& message) {
    if (!quitPosted) return false;
    quitPosted = false;
    message = Message{MessageKind::Quit, quitCode};
    return true;
}

}  // namespace platform
