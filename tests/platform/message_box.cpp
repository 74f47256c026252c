// Message boxes: scripted answers, the stderr line without a display, and the real
// GTK dialog answered by keyboard.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "tests/support/private_display.h"

namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

TEST(ScriptedBox, AnswersAtOnceAndPrintsOneLine) {
    const struct {
        const char* script;
        BoxButtons buttons;
        BoxAnswer answer;
    } table[] = {{"yes", BoxButtons::YesNo, BoxAnswer::Yes},
                 {"no", BoxButtons::YesNo, BoxAnswer::No},
                 {"yes", BoxButtons::Ok, BoxAnswer::Ok},
                 {"no", BoxButtons::Ok, BoxAnswer::Ok}};
    for (const auto& row : table) {
        setenv("VANTLE_MESSAGEBOX", row.script, 1);
        testing::internal::CaptureStderr();
        BoxAnswer answer = platform::messageBox(" Error parsing script ! \n Demo is terminated.",
                                                "Oh my god!", row.buttons, BoxIcon::Error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[Oh my god!]  Error parsing script !   Demo is terminated.\n");
        EXPECT_EQ(answer, row.answer) << row.script;
    }
    unsetenv("VANTLE_MESSAGEBOX");
}

// Runs a box in a child process (GTK is set up once per process) with the given
// environment; returns the answer the child reports through its exit code.
struct ChildBox {
    pid_t pid = -1;

    // `display` is the X display the child opens; empty for none. With `checkNumbers` the
    // child runs under the user locale C.UTF-8 and reports no answer (-9) when numbers are
    // not back in the "C" locale after the box.
    ChildBox(BoxButtons buttons, const std::string& display, bool checkNumbers = false) {
        pid = fork();
        if (pid != 0) return;
        unsetenv("VANTLE_MESSAGEBOX");
        unsetenv("WAYLAND_DISPLAY");
        if (checkNumbers) {
            unsetenv("LC_ALL");
            unsetenv("LC_NUMERIC");
            setenv("LANG", "C.UTF-8", 1);
        }
        if (display.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("GDK_BACKEND", "x11", 1);
            setenv("NO_AT_BRIDGE", "1", 1);
        }
        BoxAnswer answer = platform::messageBox(
            "Requested fullscreen mode is not supported.\n Use windowed mode instead?", "Info",
            buttons, BoxIcon::Exclamation);
        const char* numbers = std::setlocale(LC_NUMERIC, nullptr);
        if (checkNumbers && (!numbers || std::strcmp(numbers, "C") != 0)) _exit(1);
        _exit(10 + static_cast<int>(answer));
    }

    // The answer, or -1 when the child had to be killed after `seconds`.
    int answer(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!WIFEXITED(status)) return -1;
        return WEXITSTATUS(status) - 10;
    }
};

TEST(BoxWithoutDisplay, PrintsTheLineAndTakesTheCautiousAnswer) {
    const struct {
        BoxButtons buttons;
        BoxAnswer answer;
    } table[] = {{BoxButtons::YesNo, BoxAnswer::No}, {BoxButtons::Ok, BoxAnswer::Ok}};
    for (const auto& row : table) {
        testing::internal::CaptureStderr();
        ChildBox child(row.buttons, "");
        int answer = child.answer(30);
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, static_cast<int>(row.answer));
        EXPECT_NE(printed.find("[Info] Requested fullscreen mode is not supported.  Use windowed "
                               "mode instead?\n"),
                  std::string::npos)
            << printed;
    }
}

// GTK adopts the user's locale as it starts; the show's numbers stay in the "C" locale,
// whether a display could be opened or not.
TEST(BoxWithoutDisplay, LeavesNumbersInTheCLocale) {
    testing::internal::CaptureStderr();
    ChildBox child(BoxButtons::Ok, "", true);
    int answer = child.answer(30);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, static_cast<int>(BoxAnswer::Ok));
}

TEST(GtkBox, LeavesNumbersInTheCLocale) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "cannot start Xvfb";
    ChildBox child(BoxButtons::Ok, display.name(), true);
    std::string dialog = display.waitForWindow(child.pid, "^Info$");
    EXPECT_FALSE(dialog.empty());
    if (!dialog.empty()) {
        EXPECT_TRUE(display.typeInto(dialog, {"Escape"}));
    }
    EXPECT_EQ(child.answer(30), static_cast<int>(BoxAnswer::Ok));
}

// On an X server of its own, so that no other test's window takes the keyboard focus.
TEST(GtkBox, QuestionIsAnsweredByTheViewer) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "cannot start Xvfb";
    const struct {
        const char* keys;
        BoxAnswer answer;
    } table[] = {{"alt+y", BoxAnswer::Yes}, {"alt+n", BoxAnswer::No}, {"Escape", BoxAnswer::No}};
    for (const auto& row : table) {
        ChildBox child(BoxButtons::YesNo, display.name());
        std::string dialog = display.waitForWindow(child.pid, "^Info$");
        EXPECT_FALSE(dialog.empty()) << row.keys;
        if (!dialog.empty()) {
            EXPECT_TRUE(display.typeInto(dialog, {row.keys})) << row.keys;
        }
        EXPECT_EQ(child.answer(30), static_cast<int>(row.answer)) << row.keys;
    }
}

}  // namespace
