// The show's window on X servers of the test's own, with chosen screen sizes. Fullscreen
// covers the whole screen at the screen's own mode (no question, whatever picture size was
// chosen) and the picture sits in its middle with black bars, as the X server itself shows
// the screen; a windowed show opens centred and places its picture anew when the window
// is resized.
// GoogleTest and the show's headers come before Xlib, whose macros (None, Bool) would
// break them.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "shell/render_window.h"
#include "tests/support/private_display.h"
#include "tests/support/boxes_shown.h"
#include "tests/support/show_window.h"
#include "tests/support/screen_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPictureColour = 0x336699;  // what the test's picture is cleared to

// Pixels of the screen that are not as expected: the picture's colour inside the rectangle
// (left, top, width, height in screen pixels, top row first), black outside.
long misplacedPixels(const Screenshot& screen, int left, int top, int width, int height) {
    long wrong = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const bool inside = x >= left && x < left + width && y >= top && y < top + height;
            if (screen.at(x, y) != (inside ? kPictureColour : 0u)) ++wrong;
        }
    return wrong;
}

// One 800 x 600 picture of a single colour, placed in the window and shown.
void showPicture(RenderWindow& window) {
    window.beginPicture();
    glClearColor(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.placePicture();
    window.swapBuffers();
    glFinish();
}

// The process's render window on a display of its own; DISPLAY names it while the test
// runs, so that the window system is opened there.
class ScreenPlacement : public testing::Test {
protected:
    explicit ScreenPlacement(const std::string& screen) : display(screen) {}
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "cannot start Xvfb";
        const char* previous = std::getenv("DISPLAY");
        previousDisplay = previous ? previous : "";
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        window.hidden = false;
    }
    void TearDown() override {
        window.destroy();
        window = RenderWindow{};
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    }

    // Shows the picture until the screen holds it in the rectangle, or ten seconds pass;
    // the misplaced pixels of the last look.
    long placedOnScreen(int left, int top, int width, int height) {
        long wrong = -1;
        for (auto end = Clock::now() + std::chrono::seconds(10); wrong != 0 && Clock::now() < end;) {
            platform::Message message;
            while (platform::peekMessage(message)) window.handleMessage(message);
            showPicture(window);
            wrong = misplacedPixels(capture(display, 0), left, top, width, height);
            if (wrong != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return wrong;
    }

    PrivateDisplay display;
    std::string previousDisplay;
    RenderWindow& window = renderWindow();
};

struct FullscreenCase {
    const char* name;
    const char* screen;
    int left, top, width, height;  // where the picture must be, top row first
};

class FullscreenPlacement : public ScreenPlacement, public testing::WithParamInterface<FullscreenCase> {
protected:
    FullscreenPlacement() : ScreenPlacement(GetParam().screen) {}
};

TEST_P(FullscreenPlacement, WholeScreenWithThePictureInTheMiddleAndNoQuestion) {
    const FullscreenCase& c = GetParam();
    bool made = false;
    const std::vector<std::string> boxes = boxesShownBy(
        [&] { made = window.create("Vantle", 800, 600, 32, true, identityGammaOptions()); });
    ASSERT_TRUE(made);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(window.fullscreen);
    EXPECT_EQ(placedOnScreen(c.left, c.top, c.width, c.height), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FullscreenPlacement,
    testing::Values(FullscreenCase{"Wide", "1920x1080x24", 240, 0, 1440, 1080},
                    FullscreenCase{"FourByThree", "1024x768x24", 0, 0, 1024, 768},
                    FullscreenCase{"Portrait", "1080x1920x24", 0, 555, 1080, 810}),
    [](const testing::TestParamInfo<FullscreenCase>& param) { return std::string(param.param.name); });

class WindowedPlacement : public ScreenPlacement {
protected:
    WindowedPlacement() : ScreenPlacement("1920x1080x24") {}
};

TEST_F(WindowedPlacement, OpensCentredAndPlacesThePictureAgainWhenResized) {
    ASSERT_TRUE(window.create("Vantle", 800, 600, 32, false, identityGammaOptions()));
    int x = -1, y = -1;
    platform::outerPosition(window.window, x, y);
    EXPECT_EQ(x, (1920 - 800) / 2);
    EXPECT_EQ(y, (1080 - 600) / 2);
    EXPECT_EQ(placedOnScreen(560, 240, 800, 600), 0);

    // Dragged to twice its width: the picture keeps its height and sits in the middle.
    const std::string id =
        display.xdotool({"search", "--onlyvisible", "--pid", std::to_string(getpid()), "--name", "^Vantle$"});
    ASSERT_FALSE(id.empty());
    display.xdotool({"windowsize", id.substr(0, id.find('\n')), "1600", "600"});
    int width = 0, height = 0;
    for (auto end = Clock::now() + std::chrono::seconds(10); width != 1600 && Clock::now() < end;) {
        platform::Message message;
        while (platform::peekMessage(message)) window.handleMessage(message);
        platform::clientSize(window.window, width, height);
        if (width != 1600) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(width, 1600);
    ASSERT_EQ(height, 600);
    window.beginPicture();
    glClearColor(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window.placePicture();
    std::vector<std::uint8_t> rgb;
    readFrameRgb(1600, 600, rgb);
    const Pixels output{1600, 600, rgb};
    const Rgb black{0, 0, 0}, picture{0x33, 0x66, 0x99};
    for (int row : {0, 300, 599}) {
        EXPECT_EQ(output.at(0, row), black) << row;
        EXPECT_EQ(output.at(399, row), black) << row;
        EXPECT_EQ(output.at(400, row), picture) << row;
        EXPECT_EQ(output.at(1199, row), picture) << row;
        EXPECT_EQ(output.at(1200, row), black) << row;
        EXPECT_EQ(output.at(1599, row), black) << row;
    }
    window.swapBuffers();
    EXPECT_EQ(placedOnScreen(560 + 400, 240, 800, 600), 0);
}

}  // namespace
