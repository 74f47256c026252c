// Modal message boxes in the browser: the page shows the box over the canvas and the show
// waits for the answer; the text also goes to the console. Scripted answers
// (VANTLE_MESSAGEBOX) keep tests from waiting on a person, as on the desktop.
#include "platform/message_box_script.h"
#include "platform/platform.h"

#include <emscripten.h>

namespace platform {
namespace {

// The page's box; 1 for OK or Yes, 0 for No. Without the page's box, OK or No.
EM_ASYNC_JS(int, pageBox, (const char* text, const char* title, int yesNo, int icon), {
    const show = Module['vantleMessageBox'];
    if (!show) return yesNo ? 0 : 1;
    return await show(UTF8ToString(text), UTF8ToString(title), !!yesNo, icon) ? 1 : 0;
});

}  // namespace

BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                     BoxIcon icon) {
    printBox(text, title);
    BoxAnswer answer;
    if (scriptedAnswer(buttons, answer)) return answer;
    const bool yesNo = buttons == BoxButtons::YesNo;
    const int pressed = pageBox(text.c_str(), title.c_str(), yesNo ? 1 : 0, static_cast<int>(icon));
    if (!yesNo) return BoxAnswer::Ok;
    return pressed ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace platform
