// The Windows programs started from the desktop, with no console and no output to write
// to (Wine's `start /unix` starts them so): --help and a missing DATA folder come in a box
// titled "Vantle", and vantle-capture.exe double-clicked explains itself in a box; an
// argument from the desktop (a dropped file) is passed over and the setup dialog comes.
// Each box is answered with Enter, after a screenshot of it.
// GoogleTest comes before Xlib, whose macros would break its templates.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/windows/setup_dialog_template.h"
#include "tests/windows/wine_session.h"
#include "tests/support/screen_picture.h"
#include "tests/support/screenshot_png.h"

namespace {

using Clock = std::chrono::steady_clock;

class DesktopStart : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = session.problem();
        if (!problem.empty()) GTEST_SKIP() << problem;
        ASSERT_TRUE(scratch.ok());
        programs = scratch.path() + "/Vantle";
        ASSERT_TRUE(unpackZip(programs));
    }

    // `program` of the zip started as the desktop starts it: no console, no handles.
    ProcessRequest fromTheDesktop(const std::string& program, const std::vector<std::string>& args = {},
                                  const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        ProcessRequest request = session.request(programs + "/" + program, scratch.path(), extra, 120);
        request.argv = {"/usr/bin/wine", "start", "/wait", "/unix", programs + "/" + program};
        request.argv.insert(request.argv.end(), args.begin(), args.end());
        return request;
    }

    // The window named `pattern`, of any process; empty when none comes within `seconds`.
    std::string windowNamed(const std::string& pattern, double seconds) {
        for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
            const std::string found = session.display().xdotool({"search", "--onlyvisible", "--name", pattern});
            if (!found.empty()) return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return "";
    }

    // Waits for the box `title`, saves the screen as `shot`.png, answers it with Enter;
    // false when no box came.
    bool answerBox(const std::string& title, const std::string& shot) {
        const std::string box = windowNamed("^" + title + "$", 60);
        if (box.empty()) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));  // drawn
        savePng(capture(session.display(), 0), std::string(VANTLE_BINARY_DIR) + "/tests/windows/" + shot + ".png");
        for (int attempt = 0; attempt < 3 && !windowNamed("^" + title + "$", 0.5).empty(); ++attempt) {
            session.display().typeInto(box, {"Return"});
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return windowNamed("^" + title + "$", 0.5).empty();
    }

    WineSession session;
    TempFolder scratch{"vantle-wine-desktop"};
    std::string programs;  // the zip unpacked
};

TEST_F(DesktopStart, HelpComesInABox) {
    ChildProcess program(fromTheDesktop("vantle.exe", {"--help"}));
    EXPECT_TRUE(answerBox("Vantle", "wine_help_box")) << "no box; stderr: " << program.errSoFar();
    const ProcessResult result = program.finish(30);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(DesktopStart, CaptureDoubleClickedExplainsItself) {
    ChildProcess program(fromTheDesktop("vantle-capture.exe"));
    EXPECT_TRUE(answerBox("vantle-capture", "wine_capture_box")) << "no box; stderr: " << program.errSoFar();
    const ProcessResult result = program.finish(30);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// A file dropped on the program, from a folder without DATA named as the one to read: the
// missing DATA comes in a box, then the setup dialog, as for a program started bare.
TEST_F(DesktopStart, ADroppedFileIsPassedOverAndMissingDataComesInABox) {
    const std::string empty = scratch.path() + "/empty";
    std::filesystem::create_directory(empty);
    ChildProcess program(fromTheDesktop("vantle.exe", {"C:\\users\\Public\\dropped file.txt"},
                                        {{"VANTLE_DATA", "Z:" + empty}}));
    EXPECT_TRUE(answerBox("Vantle", "wine_no_data_box")) << "no box; stderr: " << program.errSoFar();
    EXPECT_FALSE(windowNamed(kDialogTitle, 60).empty()) << "no setup dialog";
    const BaseUnits units = measureBaseUnits(session, scratch.path());
    ASSERT_GT(units.x, 0);
    clickControl(session.display(), kQuit, units);
    const ProcessResult result = program.finish(30);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
