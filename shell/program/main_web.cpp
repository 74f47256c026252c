// The show in a web page. Without query parameters it is the show as the viewer knows it:
// the setup form, the loading figure, the show with music, the end. With `at` it renders
// offline like vantle-capture --at (shell/page_address.h says what the address takes):
// a fixed frame rate and seed, no sound, and each frame drawn at a requested show time
// handed to the page. A link to a moment (#t=83.5) starts the show there, the frames before
// it drawn unseen as vantle-capture --from draws them. An address the show cannot use is
// refused on the page, with exit status 2 as the capture tool gives for wrong options.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web.h"
#include "scenes/show_running_order.h"
#include "shell/data_folder.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/frame_readback.h"
#include "shell/frame_schedule.h"
#include "shell/music_player.h"
#include "shell/page_address.h"
#include "shell/setup_dialog_logic.h"
#include "shell/start_time.h"
#include "shell/timeline.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitWrongAddress = 2;

int runOffline(const PageRequest& run) {
    setenv("VANTLE_MESSAGEBOX", "yes", 1);
    platform::setFixedCalendarTime(run.seed);
    const std::string problem = useShowDataFolder();
    if (!problem.empty()) std::fprintf(stderr, "vantle: %s\n", problem.c_str());

    FrameSchedule schedule;
    schedule.rate = run.fps;
    schedule.stops = run.times;
    std::size_t handed = 0;
    std::vector<std::uint8_t> rgb;

    DriverConfig config;
    config.order = &showRunningOrder();
    config.setupDialog = [&run](SetupOptions& options) {
        options.width = run.width;
        options.height = run.height;
        options.colourBits = 32;
        options.fullscreen = false;
        options.vsync = false;
        options.sound = false;
        SetupDialog::computeGammaMaps("1.0", options);
        return true;
    };
    config.dialogAfterWindowFailure = false;
    config.hiddenWindow = true;
    config.manualClock = true;
    const StartTime start{run.startMs, run.fps};
    config.manualFrameMs = [&schedule, &start](long) {
        const int ms = schedule.nextFrameMs();
        drawUnseenBeforeStart(start, schedule.elapsed);
        return ms;
    };
    config.afterFrame = [&](long frame) {
        const int elapsed = frameClock().elapsedMs();
        if (handed < run.times.size() && run.times[handed] == elapsed) {
            readFrameRgb(run.width, run.height, rgb);
            platform::web::handFrame(elapsed, run.width, run.height, rgb.data());
            ++handed;
        }
        platform::web::reportProgress(elapsed, timeline().state, frame + 1);
        return handed < run.times.size();
    };
    // Nobody can answer a box here, so a run that cannot start is a failure, not an end.
    const StartUpResult started = startUp(config);
    if (started != StartUpResult::Ready) {
        std::fprintf(stderr, "vantle: the offline run could not start (%s)\n",
                     started == StartUpResult::WindowFailed ? "the WebGL 2 canvas could not be made" : "DATA was not accepted");
        return kExitFailed;
    }
    const int exitCode = runMainLoop(config);
    shutDown();
    return handed == run.times.size() ? exitCode : kExitFailed;
}

int runLive(const PageRequest& request) {
    platform::web::askSoundRate(kMusicFrequency);
    const std::string problem = useShowDataFolder();
    if (!problem.empty()) std::fprintf(stderr, "vantle: %s\n", problem.c_str());
    DriverConfig config;
    config.order = &showRunningOrder();
    config.afterFrame = [](long frame) {
        platform::web::reportProgress(frameClock().elapsedMs(), timeline().state, frame + 1);
        return true;
    };
    if (startUp(config) != StartUpResult::Ready) return 0;
    if (request.startMs > 0) {
        // The frames before the moment, as the capture tool draws those before --from.
        const StartTime start{request.startMs, FrameRate{}};
        runFramesBeforeStart(start, [&start](int elapsedMs) {
            platform::web::reportGoingTo(elapsedMs, start.ms);
            platform::web::keepPageAnswering();
        });
    }
    const int exitCode = runMainLoop(config);
    shutDown();
    return exitCode;
}

}  // namespace

int main() {
    PageRequest request;
    std::string error;
    int exitCode = 0;
    if (!readPageAddress(platform::web::pageQuery(), request, error, platform::web::pageFragment())) {
        std::fprintf(stderr, "vantle: %s\n", error.c_str());
        platform::web::reportRejectedAddress(error);
        exitCode = kExitWrongAddress;
    } else {
        exitCode = request.offline ? runOffline(request) : runLive(request);
    }
    platform::web::reportEnd(exitCode);
    return exitCode;
}


