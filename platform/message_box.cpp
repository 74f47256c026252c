// Modal message boxes. Scripted answers (VANTLE_MESSAGEBOX) keep tests and unattended
// runs from waiting on a person.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

void printBox(const std::string& text, const std::string& title) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), line.c_str());
    std::fflush(stderr);
}

}  // namespace

BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                     BoxIcon icon) {
    (void)icon;
    const char* scripted = std::getenv("VANTLE_MESSAGEBOX");
    if (scripted && (std::strcmp(scripted, "yes") == 0 || std::strcmp(scripted, "no") == 0)) {
        printBox(text, title);
        if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
        return std::strcmp(scripted, "yes") == 0 ? BoxAnswer::Yes : BoxAnswer::No;
    }
    // No interactive dialog yet: print and take the cautious answer.
    printBox(text, title);
    return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
}

}  // namespace platform
