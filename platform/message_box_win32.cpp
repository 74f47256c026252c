// Modal message boxes on Windows: MessageBoxW without an owner window, with the show's
// buttons and icons. Scripted answers (VANTLE_MESSAGEBOX) keep tests and unattended runs
// from waiting on a person, and every box leaves its line on stderr as on Linux.
#include "platform/message_box_script.h"
#include "platform/platform.h"
#include "platform/wide_text_win32.h"

#include "platform/windows_api.h"

namespace platform {
namespace {

UINT iconFlag(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Exclamation: return MB_ICONEXCLAMATION;
        case BoxIcon::Information: return MB_ICONINFORMATION;
        case BoxIcon::Error: return MB_ICONERROR;
        case BoxIcon::None: break;
    }
    return 0;
}

}  // namespace

BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                     BoxIcon icon) {
    printBox(text, title);
    BoxAnswer answer;
    if (scriptedAnswer(buttons, answer)) return answer;
    const UINT flags = (buttons == BoxButtons::YesNo ? MB_YESNO : MB_OK) | iconFlag(icon);
    const int pressed = MessageBoxW(nullptr, widen(text).c_str(), widen(title).c_str(), flags);
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    // A box that cannot be shown (0) takes the cautious answer.
    return pressed == IDYES ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace platform
