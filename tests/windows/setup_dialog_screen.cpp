// The setup dialog of vantle.exe under Wine, looked at on the screen: every control is
// drawn where the template puts it, its dialog units turned into pixels with the base
// units of the dialog's font (measured by dialog-units.exe); the title picture is shown
// whole; Enter launches nothing, since neither push button is a default button; a click
// on Quit ends the program with exit status 0 and no show window.
// GoogleTest comes before Xlib, whose macros would break its templates.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/windows/setup_dialog_template.h"
#include "tests/windows/wine_session.h"
#include "tests/support/screen_picture.h"
#include "tests/support/screenshot_png.h"
#include "tests/support/title_bitmap.h"

namespace {

using Clock = std::chrono::steady_clock;

// Scans from `outside` towards the control, `steps` pixels, for the first pixel that is
// not the dialog's face colour; its coordinate along the scan, or -1 when there is none.
int firstDrawn(const Screenshot& shot, std::uint32_t face, int x, int y, int dx, int dy, int steps) {
    for (int i = 0; i < steps; ++i, x += dx, y += dy)
        if (shot.at(x, y) != face) return dx != 0 ? x : y;
    return -1;
}

// One side of a control: where its drawing should begin, where it does.
struct SideCheck {
    std::string what;
    int expected, found;
};

// The sides of `c` to check, each scanned from 3 pixels outside to 3 inside along the
// middle of the control.
std::vector<SideCheck> sidesOf(const TemplateControl& c, const PixelRect& r, const Screenshot& shot,
                               std::uint32_t face) {
    const int midX = r.left + r.width / 2, midY = r.top + r.height / 2;
    const bool all = c.kind == Kind::Push || c.kind == Kind::Edit;
    const bool left = all || c.kind == Kind::Group || c.kind == Kind::Check || c.kind == Kind::Picture;
    const bool right = all || c.kind == Kind::Group || c.kind == Kind::RadioLeftText;
    const bool top = all || c.kind == Kind::Picture;
    const bool bottom = all || c.kind == Kind::Group;
    std::vector<SideCheck> sides;
    const std::string name = c.name;
    if (left) sides.push_back({name + " left", r.left, firstDrawn(shot, face, r.left - 3, midY, 1, 0, 7)});
    if (right)
        sides.push_back({name + " right", r.right() - 1, firstDrawn(shot, face, r.right() + 2, midY, -1, 0, 7)});
    if (top) sides.push_back({name + " top", r.top, firstDrawn(shot, face, midX, r.top - 3, 0, 1, 7)});
    if (bottom)
        sides.push_back({name + " bottom", r.bottom() - 1, firstDrawn(shot, face, midX, r.bottom() + 2, 0, -1, 7)});
    return sides;
}

// The title picture's top left corner on the screen, searched near `r`; -1, -1 if absent.
std::pair<int, int> findPicture(const Screenshot& shot, const Bitmap& bmp, const PixelRect& r) {
    for (int y = r.top - 4; y <= r.top + 8; ++y)
        for (int x = r.left - 4; x <= r.left + 8; ++x)
            if (pictureMismatches(shot, bmp, x, y) == 0) return {x, y};
    return {-1, -1};
}

class WineSetupDialog : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = session.problem();
        if (!problem.empty()) GTEST_SKIP() << problem;
        ASSERT_TRUE(scratch.ok());
    }

    WineSession session;
    TempFolder scratch{"vantle-wine-dialog"};
};

TEST_F(WineSetupDialog, ControlsSitWhereTheTemplatePutsThemAndQuitEndsIt) {
    const BaseUnits units = measureBaseUnits(session, scratch.path());
    ASSERT_GT(units.x, 0);
    ASSERT_GT(units.y, 0);
    const Bitmap bmp = readBitmap(TITLE_BITMAP);
    ASSERT_EQ(bmp.width, 192);

    // The zip unpacked; the dialog comes before DATA is looked at.
    ASSERT_TRUE(unpackZip(scratch.path() + "/Vantle"));
    ChildProcess program(session.request(scratch.path() + "/Vantle/vantle.exe", scratch.path()));
    const PrivateDisplay& display = session.display();
    const std::string dialog = display.waitForProcessWindow(program.pid(), kDialogTitle, 90);
    ASSERT_FALSE(dialog.empty()) << "no setup dialog; stderr: " << program.errSoFar();

    // The dialog is drawn once the picture shows (a moment on a busy machine).
    const TemplateControl& pictureControl = kControls[kPicture];
    const PixelRect pictureRect = onScreen(pictureControl, units);
    Screenshot shot;
    std::pair<int, int> picture{-1, -1};
    for (auto end = Clock::now() + std::chrono::seconds(20); picture.first < 0 && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        shot = capture(display, 0);
        picture = findPicture(shot, bmp, pictureRect);
    }
    const std::string output = std::string(VANTLE_BINARY_DIR) + "/tests/windows";
    EXPECT_TRUE(savePng(shot, output + "/wine_setup_dialog.png"));
    ASSERT_GE(picture.first, 0) << "the title picture is not shown whole near its control";

    // The client area's corner, where nothing is drawn, has the dialog's face colour.
    const PixelRect client{pixels(kDialogX, units.x, 4), pixels(kDialogY, units.y, 8),
                           pixels(228, units.x, 4), pixels(162, units.y, 8)};
    const std::uint32_t face = shot.at(client.left + 2, client.top + 2);
    int sidesChecked = 0;
    for (const TemplateControl& c : kControls) {
        const PixelRect r = onScreen(c, units);
        for (const SideCheck& side : sidesOf(c, r, shot, face)) {
            EXPECT_EQ(side.found, side.expected) << side.what;
            ++sidesChecked;
        }
    }
    // The picture sits inside its control's edges, as far in from the left as from the top.
    EXPECT_EQ(picture.first - pictureRect.left, picture.second - pictureRect.top);
    std::printf("base units %d x %d; dialog client %dx%d at %d,%d; %d sides in place\n", units.x,
                units.y, client.width, client.height, client.left, client.top, sidesChecked);

    // Enter with the focus on a radio button: no default button, so nothing happens.
    ASSERT_TRUE(display.focus(dialog));
    display.typeKeys({"Return"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(program.running()) << program.errSoFar();
    EXPECT_TRUE(display.waitForProcessWindow(program.pid(), "^Vantle$", 0.5).empty());
    EXPECT_EQ(display.waitForProcessWindow(program.pid(), kDialogTitle, 5), dialog);

    // A click on Quit.
    clickControl(display, kQuit, units);
    ProcessResult result = program.finish(30);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
