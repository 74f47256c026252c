// The quit message of the show's message loop, posted and taken the same way whatever
// delivers the window system's own messages.
#pragma once

#include "platform/platform.h"

namespace platform {

// Takes the posted quit message, if any; the message loop asks once nothing else waits.
bool takeQuitMessage(Message& message);

}  // namespace platform
