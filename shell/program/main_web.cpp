// The show in a web page. Without query parameters it is the show as the viewer knows it:
// the setup form, the loading figure, the show with music, the end. With `at` it renders
// offline like vantle-capture --at: a fixed frame rate and seed, no sound, and each frame
// drawn at a requested show time handed to the page.
//   ?at=T1,T2,...   show times in ms of the frames to hand over (the run ends after the last)
//   &fps=60         the fixed frame rate (whole, decimal or fraction, as vantle-capture takes)
//   &seed=1         the fixed calendar time that seeds the random generator
//   &size=800x600   the picture size
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web.h"
#include "scenes/show_running_order.h"
#include "shell/data_folder.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/frame_readback.h"
#include "shell/music_player.h"
#include "shell/setup_dialog_logic.h"
#include "shell/timeline.h"
#include "tools/capture/frame_schedule.h"

namespace {

struct OfflineRun {
    std::vector<int> times;  // sorted, without repeats
    FrameRate fps;
    unsigned seed = 1;
    int width = 800;
    int height = 600;
};

bool parseTimes(const std::string& text, std::vector<int>& times) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        char* end = nullptr;
        const long ms = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || ms < 0 || ms > Timeline::kEndMs) return false;
        times.push_back(static_cast<int>(ms));
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return !times.empty();
}

// The offline run the address asks for; false with a message when it cannot be used.
bool offlineRunFromQuery(OfflineRun& run, std::string& error) {
    using platform::web::queryParameter;
    if (!parseTimes(queryParameter("at"), run.times)) {
        error = "at: a comma-separated list of show times in ms, 0.." + std::to_string(Timeline::kEndMs);
        return false;
    }
    const std::string fps = queryParameter("fps");
    if (!fps.empty() && !parseFrameRate(fps, run.fps)) {
        error = "fps: a frame rate such as 60, 12.5 or 60000/1001";
        return false;
    }
    const std::string seed = queryParameter("seed");
    if (!seed.empty()) run.seed = static_cast<unsigned>(std::strtoul(seed.c_str(), nullptr, 10));
    const std::string size = queryParameter("size");
    if (!size.empty() &&
        (std::sscanf(size.c_str(), "%dx%d", &run.width, &run.height) != 2 || run.width < 16 ||
         run.height < 16 || run.width > 4096 || run.height > 4096)) {
        error = "size: WIDTHxHEIGHT, such as 800x600";
        return false;
    }
    return true;
}

int runOffline(const OfflineRun& run) {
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
    config.manualFrameMs = [&schedule](long) { return schedule.nextFrameMs(); };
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
    return runShow(config);
}

int runLive() {
    platform::web::askSoundRate(kMusicFrequency);
    const std::string problem = useShowDataFolder();
    if (!problem.empty()) std::fprintf(stderr, "vantle: %s\n", problem.c_str());
    DriverConfig config;
    config.order = &showRunningOrder();
    config.afterFrame = [](long frame) {
        platform::web::reportProgress(frameClock().elapsedMs(), timeline().state, frame + 1);
        return true;
    };
    return runShow(config);
}

}  // namespace

int main() {
    int exitCode = 0;
    if (platform::web::queryParameter("at").empty()) {
        exitCode = runLive();
    } else {
        OfflineRun run;
        std::string error;
        if (offlineRunFromQuery(run, error)) {
            exitCode = runOffline(run);
        } else {
            std::fprintf(stderr, "vantle: %s\n", error.c_str());
            exitCode = 2;
        }
    }
    platform::web::reportEnd(exitCode);
    return exitCode;
}
