// The setup dialog's template as the live tests under Wine know it: its controls in dialog
// units, turned into screen pixels with the base units of the dialog's font.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "tests/windows/wine_session.h"

const char* const kDialogTitle = "^Brackwater Tessel 1\\.2$";

// How each kind of control shows its rectangle: the sides where its drawing begins.
enum class Kind {
    Push,     // a sunken client edge around it: all four sides
    Edit,     // a border: all four sides
    Group,    // an etched frame: left, right and bottom (the top line runs through the title)
    Check,    // the box at the left end
    RadioLeftText,  // the circle at the right end, its text on the left
    Picture,  // the bitmap inside the picture's edges
};

struct TemplateControl {
    const char* name;
    Kind kind;
    int x, y, width, height;  // dialog units
};

// The template: dialog 101 at 160, 100 dialog units, and its controls.
constexpr int kDialogX = 160, kDialogY = 100;
inline const TemplateControl kControls[] = {
    {"320x240", Kind::RadioLeftText, 13, 25, 55, 14},
    {"640x480", Kind::RadioLeftText, 13, 41, 55, 14},
    {"800x600", Kind::RadioLeftText, 13, 57, 55, 14},
    {"1024x768", Kind::RadioLeftText, 13, 73, 55, 14},
    {"Gamma box", Kind::Edit, 25, 107, 28, 13},
    {"Enable VSync", Kind::Check, 123, 62, 89, 10},
    {"Windowed", Kind::Check, 123, 77, 56, 10},
    {"No Sound", Kind::Check, 123, 91, 69, 13},
    {"Force 16bpp", Kind::Check, 123, 107, 93, 11},
    {"Launch", Kind::Push, 47, 138, 54, 15},
    {"Quit", Kind::Push, 129, 138, 54, 15},
    {"Video Modes", Kind::Group, 7, 8, 70, 86},
    {"Additional Options", Kind::Group, 115, 50, 104, 77},
    {"title picture", Kind::Picture, 89, 5, 132, 40},
    {"Gamma", Kind::Group, 7, 96, 70, 31},
};

struct BaseUnits {
    int x = 0, y = 0;
};

// Dialog units to pixels as the dialog manager rounds them.
inline int pixels(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

struct PixelRect {
    int left, top, width, height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// Where the control's rectangle lies on the screen. The template places the dialog's
// client area on the screen itself (it has no owner).
inline PixelRect onScreen(const TemplateControl& c, BaseUnits units) {
    return {pixels(kDialogX, units.x, 4) + pixels(c.x, units.x, 4),
            pixels(kDialogY, units.y, 8) + pixels(c.y, units.y, 8), pixels(c.width, units.x, 4),
            pixels(c.height, units.y, 8)};
}

enum ControlIndex { k640x480 = 1, kWindowed = 6, kLaunch = 9, kQuit = 10, kPicture = 13 };

// The base units of the dialog's font, from dialog-units.exe; zero when it cannot tell.
inline BaseUnits measureBaseUnits(const WineSession& session, const std::string& folder) {
    ProcessResult result = runProcess(
        session.request(windowsBuild() + "/tests/windows/dialog-units.exe", folder, {}, 60));
    BaseUnits units;
    std::istringstream(result.out) >> units.x >> units.y;
    return units;
}

// A click in the middle of a control of the dialog.
inline void clickControl(const PrivateDisplay& display, int index, BaseUnits units) {
    const PixelRect r = onScreen(kControls[index], units);
    display.xdotool({"mousemove", std::to_string(r.left + r.width / 2),
                     std::to_string(r.top + r.height / 2), "click", "1"});
}
