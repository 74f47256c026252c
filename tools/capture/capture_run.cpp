// The capture run over the show's driver.
#include "tools/capture/capture_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "scenes/show_running_order.h"
#include "shell/data_folder.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/setup_dialog_logic.h"
#include "shell/timeline.h"
#include "tools/capture/audio_capture.h"
#include "tools/capture/frame_schedule.h"

namespace {

// The options the setup dialog would give for a window of this size: windowed, 32
// bits, no vertical sync, gamma 1.0.
SetupOptions windowedOptions(const CaptureOptions& capture) {
    SetupOptions options;
    options.width = capture.width;
    options.height = capture.height;
    options.colourBits = 32;
    options.fullscreen = false;
    options.vsync = false;
    options.sound = capture.sound;
    SetupDialog::computeGammaMaps("1.0", options);  // the dialog's own gamma text
    return options;
}

bool allDone(const std::vector<std::unique_ptr<FrameSink>>& sinks) {
    for (const auto& sink : sinks)
        if (!sink->done()) return false;
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vantle-capture: %s\n", message.c_str());
    return 1;
}

// `dataProblem` says where the data folder was looked for when none was found.
std::string startUpProblem(StartUpResult result, const std::string& dataProblem) {
    switch (result) {
        case StartUpResult::WindowFailed:
            return "cannot open the GL window (is DISPLAY set to a running X server?)";
        case StartUpResult::ScriptRejected:
            if (!dataProblem.empty())
                return "DATA/demo.script is missing or was not accepted (" + dataProblem +
                       "; run vantle-capture in the folder that holds DATA, or name it in VANTLE_DATA)";
            return "DATA/demo.script is missing or was not accepted";
        case StartUpResult::DialogQuit:
            return "the show was quit during set-up";
        case StartUpResult::Ready:
            break;
    }
    return "";
}

}  // namespace

std::vector<std::unique_ptr<FrameSink>> sinksForOptions(const CaptureOptions& options) {
    std::vector<std::unique_ptr<FrameSink>> sinks;
    if (!options.at.empty()) sinks.push_back(makePngStillsSink(options.outDir, options.at));
    if (!options.audioPath.empty()) sinks.push_back(makeAudioSink(options.audioPath));
    return sinks;
}

int runCapture(const CaptureOptions& options, std::vector<std::unique_ptr<FrameSink>> sinks) {
    if (sinks.empty()) return fail("nothing to capture: give --at T1,T2,... --out DIR or --audio FILE.wav");

    FrameSchedule schedule;
    schedule.fps = options.fps;
    for (const auto& sink : sinks)
        for (int time : sink->stops()) {
            if (time > Timeline::kEndMs)
                return fail("show time " + std::to_string(time) + " ms is past the end of the show (" +
                            std::to_string(Timeline::kEndMs) + " ms)");
            schedule.stops.push_back(time);
        }
    std::sort(schedule.stops.begin(), schedule.stops.end());
    schedule.stops.erase(std::unique(schedule.stops.begin(), schedule.stops.end()),
                         schedule.stops.end());

    // Boxes are answered, not waited for, unless the caller scripted them already.
    const char* scripted = std::getenv("VANTLE_MESSAGEBOX");
    if (!scripted || (std::strcmp(scripted, "yes") != 0 && std::strcmp(scripted, "no") != 0))
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
    platform::setFixedCalendarTime(options.seed);
    const std::string dataProblem = useShowDataFolder();

    std::string error;
    int drawnState = 0;
    int frameDelta = 0;
    DriverConfig config;
    config.order = &showRunningOrder();
    const SetupOptions given = windowedOptions(options);
    config.setupDialog = [&given](SetupOptions& chosen) {
        chosen = given;
        return true;
    };
    config.dialogAfterWindowFailure = false;
    config.hiddenWindow = !options.showWindow;
    config.manualClock = true;
    config.manualFrameMs = [&](long) {
        drawnState = timeline().state;
        frameDelta = schedule.nextFrameMs();
        return frameDelta;
    };
    config.afterFrame = [&](long frame) {
        CapturedFrame captured;
        captured.index = frame;
        captured.elapsedMs = frameClock().elapsedMs();
        captured.deltaMs = frameDelta;
        captured.drawnState = drawnState;
        captured.volume = timeline().volume;
        captured.musicStarted = timeline().musicStarted;
        captured.width = options.width;
        captured.height = options.height;
        for (auto& sink : sinks)
            if (!sink->done() && !sink->takeFrame(captured, error)) return false;
        return !allDone(sinks);
    };

    StartUpResult started = startUp(config);
    if (started != StartUpResult::Ready) return fail(startUpProblem(started, dataProblem));
    for (auto& sink : sinks)
        if (error.empty() && !sink->begin(error)) break;
    if (error.empty()) runMainLoop(config);
    int lastElapsed = frameClock().elapsedMs();
    for (auto& sink : sinks)
        if (error.empty() && !sink->finish(error)) break;
    shutDown();

    if (!error.empty()) return fail(error);
    if (!allDone(sinks))
        return fail("the show ended at " + std::to_string(lastElapsed) +
                    " ms before every frame was captured");
    return 0;
}
