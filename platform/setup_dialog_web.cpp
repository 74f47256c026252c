// The setup dialog in the browser: the page's form is the template, its controls carry the
// same ids. The procedure's init fills the form, the page shows it and waits for a button;
// then the procedure gets the command of the chosen mode and of the button, as the
// desktop dialog's clicks would give it.
#include "platform/platform.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace platform {
namespace {

// The form's controls: "1" or "0" for buttons and boxes, the text for the edit box.
class FormControls final : public DialogControls {
public:
    std::map<int, std::string> values;
    int result = -1;
    bool ended = false;

    bool isChecked(int id) const override {
        auto found = values.find(id);
        return found != values.end() && found->second == "1";
    }
    void setChecked(int id, bool checked) override { values[id] = checked ? "1" : "0"; }
    std::string text(int id) const override {
        auto found = values.find(id);
        return found == values.end() ? std::string() : found->second;
    }
    void setText(int id, const std::string& text) override { values[id] = text; }
    void endDialog(int value) override {
        result = value;
        ended = true;
    }
};

// Lines of "id=value" both ways. The page answers with the form's values and two more
// lines: "mode=<id of the chosen mode button>" and "button=<id of the button pressed>".
// An empty answer means the page has no form.
EM_ASYNC_JS(char*, askPageForm, (const char* state), {
    const ask = Module['vantleSetupForm'];
    if (!ask) return 0;
    const answer = await ask(UTF8ToString(state));
    return stringToNewUTF8(answer);
});

std::string encode(const std::map<int, std::string>& values) {
    std::string text;
    for (const auto& [id, value] : values) text += std::to_string(id) + "=" + value + "\n";
    return text;
}

}  // namespace

int runSetupDialog(DialogProcedure& procedure) {
    FormControls controls;
    procedure.onInit(controls);
    char* answer = askPageForm(encode(controls.values).c_str());
    if (!answer) return -1;
    std::istringstream lines(answer);
    std::free(answer);
    int mode = 0, button = dialogCancelId;
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        if (name == "mode")
            mode = std::atoi(value.c_str());
        else if (name == "button")
            button = std::atoi(value.c_str());
        else
            controls.values[std::atoi(name.c_str())] = value;
    }
    if (mode != 0) procedure.onCommand(controls, mode);
    if (!controls.ended) procedure.onCommand(controls, button);
    return controls.ended ? controls.result : -1;
}

}  // namespace platform
