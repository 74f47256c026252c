// The real setup dialog on a private Xvfb display, driven by keyboard input through
// xdotool: it appears with its title and picture, the options that reach the driver are
// the ones chosen on screen, and Escape or the close box quit without making a window.
// Every wait is bounded, so a dialog that never appears or never closes fails the test
// instead of hanging it. Screenshots go to the build folder for a look by eye.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/private_display.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/screenshot_png.h"
#include "tests/support/title_bitmap.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const dialogTitle = "Brackwater Tessel 1.2";
const char* const dialogTitlePattern = "^Brackwater Tessel 1\\.2$";
constexpr int dialogWidth = 342;  // 228 x 162 dialog units
constexpr int dialogHeight = 263;
constexpr int pictureX = 134 + 3;  // the picture control plus its 3-pixel edge
constexpr int pictureY = 8 + 3;

std::string outputDir() { return std::string(VANTLE_BINARY_DIR) + "/tests/shell"; }

// ---- Driving the dialog -------------------------------------------------------------

void keys(const PrivateDisplay& display, std::vector<std::string> names) {
    display.typeKeys(std::move(names));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let GTK draw the result
}

// ---- Looking at the screen through Xlib --------------------------------------------

// Watches the display for top-level windows being made, from construction on.
class WindowWatch {
public:
    explicit WindowWatch(const PrivateDisplay& display)
        : x_(XOpenDisplay(display.name().c_str())) {
        if (!x_) return;
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
        XSync(x_, False);
    }
    ~WindowWatch() {
        if (x_) XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }
    // Width x height of each window made since the last call.
    std::vector<std::string> windowsMade() {
        XSync(x_, False);
        std::vector<std::string> made;
        while (XPending(x_)) {
            XEvent event;
            XNextEvent(x_, &event);
            if (event.type == CreateNotify)
                made.push_back(std::to_string(event.xcreatewindow.width) + "x" +
                               std::to_string(event.xcreatewindow.height));
        }
        return made;
    }

private:
    Display* x_;
};

// Asks the window to close as a window manager's close box does.
void requestClose(const PrivateDisplay& display, unsigned long window) {
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XCloseDisplay(x);
}

std::string windowName(const PrivateDisplay& display, unsigned long window) {
    return display.xdotool({"getwindowname", std::to_string(window)});
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

// ---- The tests -------------------------------------------------------------------------

TEST(SetupDialogPicture, IsA192By59PictureWith256Colours) {
    Bitmap bmp = readBitmap(TITLE_BITMAP);
    ASSERT_EQ(bmp.width, 192);
    ASSERT_EQ(bmp.height, 59);
    EXPECT_EQ(bmp.bitsPerPixel, 8);
    EXPECT_EQ(bmp.compression, 0);
    EXPECT_EQ(bmp.palette.size(), 256u);
    // A drawn picture, not a blank: many palette entries in use, dark and bright ones.
    std::set<int> used(bmp.indices.begin(), bmp.indices.end());
    EXPECT_GT(used.size(), 64u);
    EXPECT_LT(*used.begin(), 32);
    EXPECT_GT(*used.rbegin(), 224);
}

// With no display the dialog cannot be shown; that counts as quitting, never as a launch
// with no mode chosen.
TEST(SetupDialogWithoutDisplay, CountsAsQuit) {
    ProcessRequest request;
    request.argv = {SETUP_DIALOG_PROBE};
    request.env = {{"DISPLAY", ":4095"}, {"WAYLAND_DISPLAY", ""}, {"GDK_BACKEND", "x11"},
                   {"NO_AT_BRIDGE", "1"}};
    request.timeoutSeconds = 20;
    ProcessResult result = runProcess(request);
    const std::string& output = result.out;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(output.rfind("launched=0 ", 0), 0u) << output;
}

class SetupDialogScreen : public testing::Test {
protected:
    SetupDialogScreen() = default;
    explicit SetupDialogScreen(const std::vector<std::string>& serverOptions)
        : display("1024x768x24", serverOptions) {}
    void SetUp() override {
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        char pattern[] = "/tmp/vantle-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workDir = pattern;  // no DATA here: a launched show would stop at its script
    }
    void TearDown() override { rmdir(workDir.c_str()); }

    // What starts `program` on the display, in the scratch folder (its end is waited for
    // with finish(seconds)).
    ProcessRequest onDisplay(
        const std::string& program, const std::vector<std::string>& args = {},
        const std::vector<std::pair<std::string, std::string>>& extraEnvironment = {}) {
        ProcessRequest request;
        request.argv = {program};
        request.argv.insert(request.argv.end(), args.begin(), args.end());
        request.env = display.environment();
        request.env.insert(request.env.end(), extraEnvironment.begin(), extraEnvironment.end());
        request.workingDirectory = workDir;
        return request;
    }

    // Waits up to 30 seconds for the program's dialog (other than `notThis`) and gives it
    // the focus; 0 (with the reason) on failure.
    unsigned long focusedDialog(const ChildProcess& program, unsigned long notThis = 0) {
        const std::string dialog =
            display.waitForWindow(program.pid(), dialogTitlePattern, 30,
                                  notThis == 0 ? std::string() : std::to_string(notThis));
        if (dialog.empty()) {
            ADD_FAILURE() << "the dialog did not appear";
            return 0;
        }
        if (!display.focus(dialog)) {
            ADD_FAILURE() << "the dialog did not take the keyboard focus";
            return 0;
        }
        return std::stoul(dialog);
    }

    PrivateDisplay display{"1024x768x24"};
    std::string workDir;
};

// Keys chosen on screen reach the driver: gamma 2.2, VSync, Windowed, Force 16bpp and
// 640x480 by arrow keys, then Launch. The second showing starts from the defaults and
// is launched with Enter on the Launch button.
TEST_F(SetupDialogScreen, OptionsChosenByKeyboardReachTheDriver) {
    ChildProcess probe(onDisplay(SETUP_DIALOG_PROBE, {"2"}));
    const unsigned long dialog = focusedDialog(probe);
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(windowName(display, dialog), dialogTitle);

    // The first drawing may take a moment on a busy machine.
    Bitmap bmp = readBitmap(TITLE_BITMAP);
    ASSERT_EQ(bmp.width, 192);
    Screenshot shot;
    int mismatches = -1;
    for (auto deadline = Clock::now() + std::chrono::seconds(10);
         mismatches != 0 && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        shot = capture(display, dialog);
        mismatches = pictureMismatches(shot, bmp, pictureX, pictureY);
    }
    EXPECT_TRUE(savePng(shot, outputDir() + "/setup_dialog.png"));
    EXPECT_EQ(shot.width, dialogWidth);
    EXPECT_EQ(shot.height, dialogHeight);
    EXPECT_EQ(mismatches, 0) << "the title picture is not shown whole at its place";

    // The Gamma box has the focus with its text selected; typing replaces it. Enter away
    // from a push button neither launches nor ticks anything.
    keys(display, {"2", "period", "2", "Return"});
    keys(display, {"Tab", "space", "Return"});                    // VSync
    keys(display, {"Tab", "space", "Tab", "Tab", "space"});       // Windowed, Force 16bpp
    keys(display, {"Tab", "Tab", "Down", "Down"});  // past Launch and Quit to 320x240, 640x480
    EXPECT_TRUE(savePng(capture(display, dialog), outputDir() + "/setup_dialog_changed.png"));
    keys(display, {"shift+Tab", "shift+Tab", "space"});  // back to Launch, press it

    ASSERT_NE(focusedDialog(probe, dialog), 0u) << "the second showing";
    keys(display, {"Tab", "Tab", "Tab", "Tab", "Tab", "Return"});  // to Launch, Enter

    ProcessResult result = probe.finish(20);
    const std::string& output = result.out;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> results = lines(output);
    ASSERT_EQ(results.size(), 2u) << output;
    EXPECT_EQ(results[0],
              "launched=1 width=640 height=480 colourBits=16 fullscreen=0 vsync=1 sound=1 "
              "gamma=2.2 gammaMap128=0.731039");
    EXPECT_EQ(results[1],
              "launched=1 width=800 height=600 colourBits=32 fullscreen=1 vsync=0 sound=1 "
              "gamma=1 gammaMap128=0.501961");
}

// Escape quits: exit code 0 and no window made after it (the show's window never comes).
TEST_F(SetupDialogScreen, EscapeQuitsWithoutAWindow) {
#ifdef VANTLE_PROGRAM
    const std::string program = VANTLE_PROGRAM;
#else
    const std::string program = SETUP_DIALOG_PROBE;
#endif
    ChildProcess child(onDisplay(program));
    const unsigned long dialog = focusedDialog(child);
    ASSERT_NE(dialog, 0u);
    WindowWatch watch(display);
    ASSERT_TRUE(watch.ok());
    keys(display, {"Tab", "space", "Escape"});
    EXPECT_EQ(child.finish(20).exitCode, 0);
    EXPECT_TRUE(watch.windowsMade().empty());
}

#ifdef VANTLE_PROGRAM
// The show's own window is made in the mode chosen in the dialog. With no DATA folder the
// show then stops at its script, with exit code 0.
TEST_F(SetupDialogScreen, LaunchMakesTheShowWindowInTheChosenMode) {
    ChildProcess child(onDisplay(VANTLE_PROGRAM));
    const unsigned long dialog = focusedDialog(child);
    ASSERT_NE(dialog, 0u);
    WindowWatch watch(display);
    ASSERT_TRUE(watch.ok());
    keys(display, {"Tab", "Tab", "space"});                           // Windowed
    keys(display, {"Tab", "Tab", "Tab", "Tab", "Down", "Down"});      // to Quit, 640x480
    keys(display, {"shift+Tab", "shift+Tab", "space"});              // Launch
    ProcessResult result = child.finish(30);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> made = watch.windowsMade();
    EXPECT_NE(std::find(made.begin(), made.end(), "640x480"), made.end())
        << "windows made: " << testing::PrintToString(made);
}

// A display without OpenGL: the dialog shows, but no show window can be made there.
class SetupDialogWithoutGl : public SetupDialogScreen {
protected:
    SetupDialogWithoutGl() : SetupDialogScreen({"-extension", "GLX"}) {}
};

// A window that cannot be made brings the dialog back, from its defaults; Escape then
// quits.
TEST_F(SetupDialogWithoutGl, FailedWindowBringsTheDialogBack) {
    ChildProcess child(onDisplay(VANTLE_PROGRAM, {}, {{"VANTLE_MESSAGEBOX", "no"}}));
    const unsigned long dialog = focusedDialog(child);
    ASSERT_NE(dialog, 0u);
    keys(display, {"Tab", "Tab", "Tab", "Tab", "Tab", "space"});  // Launch, 800x600 fullscreen
    const unsigned long again = focusedDialog(child, dialog);
    ASSERT_NE(again, 0u) << "the dialog did not come back";
    EXPECT_EQ(pictureMismatches(capture(display, again), readBitmap(TITLE_BITMAP), pictureX,
                                pictureY), 0);
    keys(display, {"Escape"});
    EXPECT_EQ(child.finish(20).exitCode, 0);
}
#endif

// The close box quits too, and the maps still follow the gamma typed before it.
TEST_F(SetupDialogScreen, CloseBoxQuits) {
    ChildProcess probe(onDisplay(SETUP_DIALOG_PROBE));
    const unsigned long dialog = focusedDialog(probe);
    ASSERT_NE(dialog, 0u);
    keys(display, {"0", "period", "5", "Tab"});
    requestClose(display, dialog);
    ProcessResult result = probe.finish(20);
    const std::string& output = result.out;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(output.find("launched=0 "), std::string::npos) << output;
    EXPECT_NE(output.find("gamma=0.5 gammaMap128=0.251965"), std::string::npos) << output;
}

}  // namespace
