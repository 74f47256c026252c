// The record and the scripted answer of a message box.
#include "platform/message_box_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

// Each CR and LF becomes a space, so "a\r\nb" prints as "a  b". The flush makes the line appear at
// once, before any dialog waits.
void printBox(const std::string& text, const std::string& title) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), line.c_str());
    std::fflush(stderr);
}

bool scriptedAnswer(BoxButtons buttons, BoxAnswer& answer) {
    const char* scripted = std::getenv("VANTLE_MESSAGEBOX");
    // The match is exact and case-sensitive, so "YES", an empty value or an unset variable leaves
    // the box unscripted.
    if (!scripted || (std::strcmp(scripted, "yes") != 0 && std::strcmp(scripted, "no") != 0))
        return false;
    if (buttons == BoxButtons::Ok)
        answer = BoxAnswer::Ok;
    else
        answer = std::strcmp(scripted, "yes") == 0 ? BoxAnswer::Yes : BoxAnswer::No;
    return true;
}

}  // namespace platform
