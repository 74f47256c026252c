// A windowed show whose window the desktop hides (unmapped here, as a window manager does
// when it minimises one): no frame is drawn while it is unseen, the show's time goes on,
// and drawing comes back with the window. Prints the process's CPU time for a second of
// drawing and a second unseen.
// GoogleTest and the show's headers come before Xlib (through the display), whose macros
// would break them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/render_window.h"
#include "tests/support/private_display.h"
#include "tests/support/show_window.h"
#include "tests/support/temp_folder.h"

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the desktop does meanwhile, and what it saw, from a thread of its own.
struct Observation {
    std::atomic<long> framesDrawn{0};
    std::atomic<bool> shownAgain{false};
    long framesWhileUnseen = -1;
    int elapsedBefore = 0, elapsedAfter = 0;
    double cpuDrawing = 0, cpuUnseen = 0;
};

TEST(UnseenWindow, DrawsNothingWhileHiddenAndGoesOnWhenShownAgain) {
    PrivateDisplay display("1024x768x24");
    ASSERT_TRUE(display.ok()) << "cannot start Xvfb";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("VANTLE_MESSAGEBOX", "yes", 1);
    TempFolder folder("vantle-unseen");
    ASSERT_TRUE(folder.ok());
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    ASSERT_TRUE(writeMinimalDataFolder("."));

    DriverConfig config;
    config.setupDialog = [](SetupOptions& options) {
        options = identityGammaOptions(320, 240);
        return true;
    };
    Observation seen;
    long framesAfterShown = 0;
    config.afterFrame = [&](long) {
        ++seen.framesDrawn;
        if (seen.shownAgain) ++framesAfterShown;
        return framesAfterShown < 5;
    };
    ASSERT_EQ(startUp(config), StartUpResult::Ready);

    std::thread desktop([&] {
        using std::chrono::milliseconds;
        std::string id;
        for (int attempt = 0; attempt < 50 && id.empty(); ++attempt) {
            id = display.xdotool({"search", "--onlyvisible", "--pid", std::to_string(getpid()), "--name", "^Vantle$"});
            if (id.empty()) std::this_thread::sleep_for(milliseconds(100));
        }
        id = id.substr(0, id.find('\n'));
        double cpu = cpuSeconds();
        std::this_thread::sleep_for(milliseconds(1000));
        seen.cpuDrawing = cpuSeconds() - cpu;
        display.xdotool({"windowunmap", "--sync", id});
        std::this_thread::sleep_for(milliseconds(500));  // until the show has taken the news
        const long before = seen.framesDrawn;
        seen.elapsedBefore = frameClock().elapsedMs();
        cpu = cpuSeconds();
        std::this_thread::sleep_for(milliseconds(1000));
        seen.cpuUnseen = cpuSeconds() - cpu;
        seen.framesWhileUnseen = seen.framesDrawn - before;
        seen.elapsedAfter = frameClock().elapsedMs();
        display.xdotool({"windowmap", "--sync", id});
        seen.shownAgain = true;
        // A window that never comes back would keep the show resting to its end: a close
        // request ends it sooner.
        for (int wait = 0; wait < 100 && seen.framesDrawn == before; ++wait)
            std::this_thread::sleep_for(milliseconds(100));
        if (seen.framesDrawn == before) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const int exitCode = runMainLoop(config);
    desktop.join();
    shutDown();
    EXPECT_EQ(exitCode, 0);
    std::printf("CPU time of the process: %.3f s in a second of drawing, %.3f s in a second unseen\n",
                seen.cpuDrawing, seen.cpuUnseen);
    EXPECT_EQ(seen.framesWhileUnseen, 0);
    EXPECT_GE(seen.elapsedAfter - seen.elapsedBefore, 900) << "the show's time stood still";
    EXPECT_EQ(framesAfterShown, 5) << "no frames once shown again";
}

}  // namespace
