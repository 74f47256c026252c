// The driver's start-up and shutdown: the setup loop, the rejected script, the loading
// sequence with its progress figures, and the exit codes of the whole run.
#include "shell/driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "platform/platform.h"
#include "shell/frame_clock.h"
#include "shell/render_window.h"
#include "tests/support/show_window.h"
#include "tests/support/temp_folder.h"

namespace {

// A folder of its own for each test, the working directory while it runs.
class DriverTest : public testing::Test {
protected:
    // Each test runs in its own temporary folder, so relative paths such as the script and DATA
    // resolve there. It starts with a hidden window, a manual clock and a setup dialog that needs
    // no user. The dialog stub accepts its first `dialogLaunches` showings with `dialogOptions`
    // and quits on the next one.
    void SetUp() override {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        ASSERT_TRUE(folder.ok());
        // getcwd returns its buffer on success and null on failure, so comparing with `previous`
        // asserts that the old directory was saved for TearDown.
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
        // The swap count and dialog count are process-wide or fixture state; zeroing them lets
        // each test count only its own progress figures and dialog showings.
        renderWindow().swapCount = 0;
        dialogCalls = 0;
        config.hiddenWindow = true;
        config.manualClock = true;
        config.setupDialog = [this](SetupOptions& options) {
            ++dialogCalls;
            // With the default `dialogLaunches` of 1, call 1 returns true and call 2 returns
            // false, which start-up reports as DialogQuit.
            if (dialogCalls > dialogLaunches) return false;
            options = dialogOptions;
            return true;
        };
    }
    void TearDown() override {
        // Clears any injected window faults so a failure set by one test cannot reach the next.
        // The window is then destroyed and the old directory restored.
        platform::windowFaults() = platform::WindowFaults{};
        renderWindow().destroy();
        EXPECT_EQ(chdir(previous), 0);
    }

    StartUpResult startUpShowingBoxes(std::string& boxes) {
        // Message boxes are read back from captured stderr, so a test can check the exact box text
        // alongside the start-up result.
        testing::internal::CaptureStderr();
        StartUpResult result = startUp(config);
        boxes = testing::internal::GetCapturedStderr();
        return result;
    }

    TempFolder folder{"vantle-driver"};
    char previous[4096] = {};
    DriverConfig config;
    SetupOptions dialogOptions = identityGammaOptions();
    int dialogCalls = 0;
    int dialogLaunches = 1;
};

TEST_F(DriverTest, QuittingTheDialogMakesNoWindowAndExitsWithZero) {
    // With zero launches the very first showing quits, so no window is made and runShow still
    // exits with 0.
    dialogLaunches = 0;
    EXPECT_EQ(startUp(config), StartUpResult::DialogQuit);
    EXPECT_EQ(renderWindow().window, nullptr);
    EXPECT_EQ(runShow(config), 0);
}

// Injected as the fullscreen answer; it refuses whatever value it is given.
bool refuseEveryFullscreen(int) { return false; }

TEST_F(DriverTest, RefusingTheWindowedFallbackBringsTheDialogBack) {
    setenv("VANTLE_MESSAGEBOX", "no", 1);
    platform::windowFaults().fullscreenAnswer = refuseEveryFullscreen;
    dialogOptions.fullscreen = true;
    // Calls 1 and 2 are accepted; each fullscreen attempt is refused and its windowed fallback
    // declined. The dialog then comes back, and call 3 quits, hence dialogCalls == 3.
    dialogLaunches = 2;  // the third showing is quit
    std::string boxes;
    EXPECT_EQ(startUpShowingBoxes(boxes), StartUpResult::DialogQuit);
    EXPECT_EQ(dialogCalls, 3);
    EXPECT_EQ(renderWindow().window, nullptr);
}

TEST_F(DriverTest, WithoutTheDialogAFailedWindowEndsTheStartUp) {
    // With no dialog after a failed window, a CreateWindow fault ends start-up after the single
    // first showing.
    config.dialogAfterWindowFailure = false;
    platform::windowFaults().fail(platform::WindowStep::CreateWindow);
    std::string boxes;
    EXPECT_EQ(startUpShowingBoxes(boxes), StartUpResult::WindowFailed);
    EXPECT_EQ(dialogCalls, 1);
}

// The fresh folder holds no script, so parsing fails before any loading.
TEST_F(DriverTest, MissingScriptShowsItsBoxAndEndsBeforeLoading) {
    std::string boxes;
    EXPECT_EQ(startUpShowingBoxes(boxes), StartUpResult::ScriptRejected);
    EXPECT_NE(boxes.find("[Oh my god!]  Error parsing script !   Demo is terminated.\n"),
              std::string::npos)
        << boxes;
    EXPECT_EQ(renderWindow().window, nullptr);  // destroyed before the box
    EXPECT_EQ(renderWindow().swapCount, 0);     // no progress figure was drawn
    EXPECT_EQ(runShow(config), 0);
}

TEST_F(DriverTest, LoadingSequenceDrawsElevenFiguresAndLeavesTheShowProjection) {
    // Writes the minimal data set into the current folder, which is the test's temporary folder.
    ASSERT_TRUE(writeMinimalDataFolder("."));
    std::string boxes;
    ASSERT_EQ(startUpShowingBoxes(boxes), StartUpResult::Ready) << boxes;
    // Ready must come after exactly eleven swapped progress figures, with the clock still at 0 ms
    // for the first frame.
    EXPECT_EQ(renderWindow().swapCount, 11);
    EXPECT_EQ(show().musicFileName, "DATA\\SONG.XM");
    EXPECT_EQ(frameClock().elapsedMs(), 0);

    // gluPerspective(73.74, -4/3, 0.01, 100000), not the window's provisional one.
    GLdouble projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // f is the cotangent of half of 73.74 degrees. Element 0 is f / aspect, which is negative
    // because the aspect is -4/3. Element 14 is 2·far·near / (near − far), as gluPerspective
    // builds it.
    const double f = 1.0 / std::tan(73.74 * M_PI / 360.0), n = 0.01, far = 100000.0;
    EXPECT_NEAR(projection[0], f / (-4.0 / 3.0), 1e-5);
    EXPECT_NEAR(projection[14], 2 * far * n / (n - far), 1e-6);
    // The figure leaves culling, depth testing and texturing off for the first frame.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    // shutDown must release both the window and its render context.
    shutDown();
    EXPECT_EQ(renderWindow().window, nullptr);
    EXPECT_EQ(renderWindow().renderContext, nullptr);
}

}  // namespace
