// The real `vantle` on an X server of the test's own: through the setup dialog (Launch
// with the defaults: fullscreen 800x600, over the whole screen without a question), to
// the rejected-script box without DATA (or with VANTLE_DATA naming an empty folder), or to
// the show and out of it by Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/private_display.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kProgram = std::string(VANTLE_BINARY_DIR) + "/vantle";
const char* const kDialogTitle = "^Brackwater Tessel 1.2$";

class VantleProgram : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "cannot start Xvfb";
        ASSERT_TRUE(folder.ok());
    }

    ProcessRequest request() const {
        ProcessRequest r;
        r.argv = {kProgram};
        r.workingDirectory = folder.path();
        r.env = display.environment();
        r.timeoutSeconds = 120;
        return r;
    }

    // Launches the show from its setup dialog with the defaults.
    void launch(ChildProcess& show) {
        std::string dialog = display.waitForWindow(show.pid(), kDialogTitle);
        ASSERT_FALSE(dialog.empty()) << "no setup dialog; stderr: " << show.errSoFar();
        ASSERT_TRUE(display.typeInto(dialog, {"Tab", "Tab", "Tab", "Tab", "Tab", "Return"}));
    }

    PrivateDisplay display;
    TempFolder folder{"vantle-program"};
};

TEST_F(VantleProgram, WithoutDataTheScriptBoxEndsItWithExitCodeZero) {
    ChildProcess show(request());
    ASSERT_TRUE(show.started());
    launch(show);
    ProcessResult result = show.finish();
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("[Info]"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[Oh my god!]  Error parsing script !   Demo is terminated.\n"),
              std::string::npos)
        << result.err;
}

TEST_F(VantleProgram, VantleDataNamingAnEmptyFolderGivesTheScriptBoxThoughTheWorkingDirectoryHasData) {
    ASSERT_TRUE(writeMinimalDataFolder(folder.path()));
    TempFolder empty{"vantle-empty-data"};
    ASSERT_TRUE(empty.ok());
    ProcessRequest r = request();
    r.env.push_back({"VANTLE_DATA", empty.path()});
    ChildProcess show(r);
    ASSERT_TRUE(show.started());
    launch(show);
    ProcessResult result = show.finish();
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("vantle: no readable demo.script in " + empty.path() + "\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("[Oh my god!]  Error parsing script !   Demo is terminated.\n"),
              std::string::npos)
        << result.err;
}

TEST_F(VantleProgram, ShowRunsUntilEscapeAndExitsWithZero) {
    ASSERT_TRUE(writeMinimalDataFolder(folder.path()));
    ChildProcess show(request());
    ASSERT_TRUE(show.started());
    launch(show);
    // Fullscreen covers the whole screen whatever picture size was chosen. (The closing
    // dialog may briefly answer to the name too: xdotool matches names in any case, and
    // GTK can title a window after the program.)
    std::string window, geometry;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         geometry.find("Geometry: 1280x1024") == std::string::npos && std::chrono::steady_clock::now() < end;) {
        window = display.waitForWindow(show.pid(), "^Vantle$");
        if (!window.empty()) geometry = display.xdotool({"getwindowgeometry", window});
        if (geometry.find("Geometry: 1280x1024") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no show window; stderr: " << show.errSoFar();
    EXPECT_NE(geometry.find("Geometry: 1280x1024"), std::string::npos) << geometry;
    // Still running a while later: the main loop draws frames until told to stop.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(show.running()) << show.errSoFar();
    ASSERT_TRUE(display.typeInto(window, {"Escape"}));
    ProcessResult result = show.finish();
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("[Oh my god!]"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("SHUTDOWN ERROR"), std::string::npos) << result.err;
}

}  // namespace
