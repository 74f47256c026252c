// PLACEHOLDER for the Windows message boxes (MessageBoxW), which the platform side of the
// Windows port writes in this file: until then a box is a line on stderr with the scripted
// or the cautious answer, so that the Windows build links and its capture tool runs.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), line.c_str());
    std::fflush(stderr);
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    const char* scripted = std::getenv("VANTLE_MESSAGEBOX");
    return scripted && std::strcmp(scripted, "yes") == 0 ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace platform
