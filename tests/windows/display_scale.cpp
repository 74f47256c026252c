// vantle.exe under Wine on a display at 150 % (144 dots per inch, the prefix that
// live_program.sh prepares for it): the dialog's title picture grows with its control and
// fills it, and a windowed show's client area is the chosen mode in logical units, 1.5
// times as many pixels each way.
// GoogleTest comes before Xlib, whose macros would break its templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/windows/setup_dialog_template.h"
#include "tests/windows/wine_session.h"
#include "tests/support/screen_picture.h"
#include "tests/support/screenshot_png.h"
#include "tests/support/title_bitmap.h"

namespace {

using Clock = std::chrono::steady_clock;

int brightest(std::uint32_t rgb) { return std::max({int(rgb >> 16), int(rgb >> 8 & 255), int(rgb & 255)}); }

// The columns from the first to the last that hold a bright pixel (the title's letters and
// the floor grid's lines), in the bitmap and in a rectangle of the screen; -1, -1 when
// none has one.
constexpr int kLetterBrightness = 0xC0;

std::pair<int, int> brightColumns(const Bitmap& bmp) {
    std::pair<int, int> columns{-1, -1};
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (brightest(bmp.palette[bmp.indices[static_cast<std::size_t>(y) * bmp.width + x]]) >= kLetterBrightness) {
                if (columns.first < 0 || x < columns.first) columns.first = x;
                columns.second = std::max(columns.second, x);
            }
    return columns;
}

std::pair<int, int> brightColumns(const Screenshot& shot, const PixelRect& r) {
    std::pair<int, int> columns{-1, -1};
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x)
            if (brightest(shot.at(x, y)) >= kLetterBrightness) {
                if (columns.first < 0 || x < columns.first) columns.first = x;
                columns.second = std::max(columns.second, x);
            }
    return columns;
}

class ScaledDisplay : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = session.problem();
        if (!problem.empty()) GTEST_SKIP() << problem;
        ASSERT_TRUE(scratch.ok());
        units = measureBaseUnits(session, scratch.path());
        ASSERT_GT(units.x, 0) << "dialog-units.exe measured nothing";
        ASSERT_TRUE(unpackZip(scratch.path() + "/Vantle"));
    }

    std::string output(const std::string& name) const {
        return std::string(VANTLE_BINARY_DIR) + "/tests/windows/" + name;
    }

    WineSession session;
    TempFolder scratch{"vantle-wine-scale"};
    BaseUnits units;
};

TEST_F(ScaledDisplay, TheTitlePictureFillsItsControl) {
    const Bitmap bmp = readBitmap(TITLE_BITMAP);
    ASSERT_EQ(bmp.width, 192);
    ChildProcess program(session.request(scratch.path() + "/Vantle/vantle.exe", scratch.path()));
    const std::string dialog = session.display().waitForProcessWindow(program.pid(), kDialogTitle, 90);
    ASSERT_FALSE(dialog.empty()) << "no setup dialog; stderr: " << program.errSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // drawn
    const Screenshot shot = capture(session.display(), 0);
    EXPECT_TRUE(savePng(shot, output("wine_setup_dialog_144dpi.png")));

    // The bright parts span the same share of the control as of the picture.
    const PixelRect control = onScreen(kControls[kPicture], units);
    const std::pair<int, int> inPicture = brightColumns(bmp), onScreenColumns = brightColumns(shot, control);
    ASSERT_GE(inPicture.first, 0);
    ASSERT_GE(onScreenColumns.first, 0) << "nothing of the title picture in the control";
    const double pictureSpan = inPicture.second - inPicture.first + 1;
    const double screenSpan = onScreenColumns.second - onScreenColumns.first + 1;
    const double expected = pictureSpan * control.width / (bmp.width + 6.0);  // edges: 3 pixels a side
    std::printf("base units %d x %d; picture control %dx%d; the bright parts %.0f pixels wide in the "
                "picture, %.0f on the screen (%.2f times)\n",
                units.x, units.y, control.width, control.height, pictureSpan, screenSpan, screenSpan / pictureSpan);
    EXPECT_NEAR(screenSpan, expected, expected * 0.05);

    clickControl(session.display(), kQuit, units);
    const ProcessResult result = program.finish(30);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(ScaledDisplay, AWindowedShowIsItsModeInLogicalUnits) {
    ChildProcess program(session.request(scratch.path() + "/Vantle/vantle.exe", scratch.path(),
                                         {{"VANTLE_MESSAGEBOX", "yes"}}));
    const PrivateDisplay& display = session.display();
    ASSERT_FALSE(display.waitForProcessWindow(program.pid(), kDialogTitle, 90).empty())
        << "no setup dialog; stderr: " << program.errSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int control : {k640x480, kWindowed, kLaunch}) {
        clickControl(display, control, units);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Wine's window for the show has the size of its client area.
    std::string geometry;
    std::string window;
    for (auto end = Clock::now() + std::chrono::seconds(90); Clock::now() < end && program.running();) {
        window = display.waitForProcessWindow(program.pid(), "^Vantle$", 1);
        if (window.empty()) continue;
        geometry = display.xdotool({"getwindowgeometry", window});
        if (geometry.find("Geometry: 960x720") != std::string::npos) break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(savePng(capture(display, 0), output("wine_windowed_144dpi.png")));
    std::printf("640x480 windowed at 144 dpi: %s\n", geometry.c_str());
    EXPECT_NE(geometry.find("Geometry: 960x720"), std::string::npos) << geometry;
    if (!window.empty()) display.typeInto(window, {"Escape"});
    const ProcessResult result = program.finish(60);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
