// The setup dialog's procedure and the turning of its state into SetupOptions.
#include "shell/setup_dialog_logic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

namespace SetupDialog {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns the first byte after a run of ASCII digits, or p itself when there is none; the text
// must end in a NUL.
const char* skipDigits(const char* p) {
    while (isDigit(*p)) ++p;
    return p;
}

}  // namespace

// The gamma text and quit are left as they are; quit outlives every showing.
void resetState(DialogState& state) {
    state.mode320 = state.mode640 = state.mode800 = state.mode1024 = false;
    state.force16 = state.windowed = state.vsyncOff = state.noSound = false;
}

// Starts on 800x600 and gamma 1.0, with the state matching the radio button it checks.
bool Procedure::onInit(platform::DialogControls& controls) {
    controls.setChecked(Mode800Button, true);
    controls.setText(GammaEdit, "1.0");
    state_.mode800 = true;
    return true;
}

// Every command first takes the check boxes and the gamma text as they are now, so the
// Launch click itself sees what the dialog shows.
void Procedure::readControls(platform::DialogControls& controls) {
    state_.force16 = controls.isChecked(Force16Box);
    state_.windowed = controls.isChecked(WindowedBox);
    // The check box shows vsync on, and the state keeps the inverse, so every flag starts false.
    state_.vsyncOff = !controls.isChecked(VSyncBox);
    state_.noSound = controls.isChecked(NoSoundBox);
    std::string text = controls.text(GammaEdit);
    // At most 3 bytes are kept and then terminated, so "1.25" becomes "1.2".
    std::size_t length = std::min(text.size(), sizeof state_.gammaText - 1);
    std::memcpy(state_.gammaText, text.data(), length);
    state_.gammaText[length] = '\0';
}

// Afterwards exactly one mode flag is true, the one of the clicked button.
void Procedure::selectMode(int controlId) {
    state_.mode320 = controlId == Mode320Button;
    state_.mode640 = controlId == Mode640Button;
    state_.mode800 = controlId == Mode800Button;
    state_.mode1024 = controlId == Mode1024Button;
}

bool Procedure::onCommand(platform::DialogControls& controls, int controlId) {
    readControls(controls);
    switch (controlId) {
        case Mode320Button:
        case Mode640Button:
        case Mode800Button:
        case Mode1024Button:
            selectMode(controlId);
            return true;
        // Launch ends the dialog without setting quit, so finish goes on to read the mode and
        // flags.
        case LaunchButton:
            controls.endDialog(LaunchButton);
            return true;
        case QuitButton:
        case CancelCommand:
            state_.quit = true;
            controls.endDialog(0);
            return true;
        default:
            return false;
    }
}

// The sign is removed first, and the stream gets only the span from the first digit or point to
// the end of the number. For example, "  -2.5e1x" hands over "2.5e1" and returns -25. An 'e' with
// no digit after it stays outside the span, and a text with no digit at all, such as ".", gives 0.
double readDecimal(const char* text) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const char* start = p;
    const char* end = skipDigits(p);
    bool digits = end != p;
    if (*end == '.') {
        const char* fraction = skipDigits(end + 1);
        digits = digits || fraction != end + 1;
        end = fraction;
    }
    if (!digits) return 0.0;
    if (*end == 'e' || *end == 'E') {
        const char* q = end + 1;
        if (*q == '+' || *q == '-') ++q;
        if (isDigit(*q)) end = skipDigits(q);
    }
    double value = 0.0;
    // The classic locale keeps to the "C" number format whatever locale GTK has set
    // (a stream rather than from_chars, which the web build's C++ library lacks for reals).
    std::istringstream number(std::string(start, end));
    number.imbue(std::locale::classic());
    number >> value;
    return negative ? -value : value;
}

// A gamma of 0, which includes unreadable text, falls back to 1. With "2.0" the exponent is 0.5,
// and entry 64 is (64/255)^0.5, about 0.501. The power of 1.0 leaves alphaMap as plain i/255.
void computeGammaMaps(const char* gammaText, SetupOptions& options) {
    options.gamma = static_cast<float>(readDecimal(gammaText));
    if (options.gamma == 0.0f) options.gamma = 1.0f;
    const float exponent = 1.0f / options.gamma;
    for (int i = 0; i < 256; ++i) {
        const double x = i * (1.0 / 255.0);
        options.gammaMap[i] = static_cast<float>(std::pow(x, static_cast<double>(exponent)));
        options.alphaMap[i] = static_cast<float>(std::pow(x, 1.0));
    }
}

// The maps are filled even after a quit. Among the modes, the last one selected wins, and with
// none selected width and height keep what options held. colourBits goes back to 32 before force16
// can lower it.
bool finish(const DialogState& state, SetupOptions& options) {
    computeGammaMaps(state.gammaText, options);
    if (state.quit) return false;
    options.colourBits = 32;
    struct Mode { bool selected; int width, height; };
    const Mode modes[] = {{state.mode320, 320, 240}, {state.mode640, 640, 480},
                          {state.mode800, 800, 600}, {state.mode1024, 1024, 768}};
    for (const Mode& mode : modes) {
        if (!mode.selected) continue;
        options.width = mode.width;
        options.height = mode.height;
    }
    if (state.force16) options.colourBits = 16;
    options.fullscreen = !state.windowed;
    options.vsync = !state.vsyncOff;
    options.sound = !state.noSound;
    return true;
}

}  // namespace SetupDialog
