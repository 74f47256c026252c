// What every message box does besides showing itself: the one-line record on stderr and the
// scripted answer of VANTLE_MESSAGEBOX, shared by the GTK, browser and Windows boxes.
#pragma once

#include "platform/platform.h"

namespace platform {

// Prints "[title] text" on one line of stderr, line breaks turned into spaces.
void printBox(const std::string& text, const std::string& title);

// True when VANTLE_MESSAGEBOX is "yes" or "no"; `answer` is then that answer (Ok for a box
// without a choice).
bool scriptedAnswer(BoxButtons buttons, BoxAnswer& answer);

}  // namespace platform
