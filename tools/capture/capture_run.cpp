// The capture run over the show's driver.
#include "tools/capture/capture_run.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "scenes/show_running_order.h"
#include "shell/data_folder.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/render_window.h"
#include "shell/setup_dialog_logic.h"
#include "shell/timeline.h"
#include "tools/capture/audio_capture.h"
#include "tools/capture/capture_progress.h"
#include "shell/frame_schedule.h"
#include "tools/capture/frame_times.h"
#include "tools/capture/video_sink.h"

namespace {

// The options the setup dialog would give for a picture of this size: windowed, 32
// bits, no vertical sync, gamma 1.0.
SetupOptions windowedOptions(const CaptureOptions& capture) {
    SetupOptions options;
    options.width = capture.pictureWidth;
    options.height = capture.pictureHeight;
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

bool pictureWanted(const std::vector<std::unique_ptr<FrameSink>>& sinks, int elapsedMs) {
    for (const auto& sink : sinks)
        if (!sink->done() && sink->wantsPicture(elapsedMs)) return true;
    return false;
}

int fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "vantle-capture: %s\n", message.c_str());
    return status;
}

volatile std::sig_atomic_t interruptedBy = 0;  // the signal that asked the capture to end

// Notes the signal and puts back its default action, so that a second one ends the process.
void noteInterrupt(int signal) {
    interruptedBy = signal;
    std::signal(signal, SIG_DFL);
}

// The frames a run draws up to the one at `lastMs`: those of the frame rate and the
// requested times between them.
std::int64_t framesUntil(const FrameSchedule& schedule, int lastMs) {
    std::int64_t frames = firstFrameFrom(schedule.rate, lastMs) + 1;
    for (int stop : schedule.stops)
        if (stop <= lastMs && frameTimeMs(schedule.rate, firstFrameFrom(schedule.rate, stop)) != stop) ++frames;
    return frames;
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
    // First, so that the other sinks' read-backs do not count in the frame times.
    if (options.frameTimes) sinks.push_back(makeFrameTimesSink(options));
    if (!options.at.empty()) sinks.push_back(makePngStillsSink(options.outDir, options.at));
    if (!options.audioPath.empty()) sinks.push_back(makeAudioSink(options.audioPath, options.audioRate));
    if (!options.sheetPath.empty())
        sinks.push_back(makeContactSheetSink(options.sheetPath, options.sheetEveryMs, options.fps));
    if (!options.videoPath.empty()) sinks.push_back(makeVideoSink(options));
    return sinks;
}

int runCapture(const CaptureOptions& options, std::vector<std::unique_ptr<FrameSink>> sinks) {
    if (sinks.empty())
        return fail("nothing to capture: give --video FILE, --at T1,T2,... --out DIR, --sheet FILE.png, "
                    "--audio FILE.wav or --frame-times");

    FrameSchedule schedule;
    schedule.rate = options.fps;
    int lastMs = 0;
    for (const auto& sink : sinks) {
        for (int time : sink->stops()) {
            if (time > Timeline::kEndMs)
                return fail("show time " + std::to_string(time) + " ms is past the end of the show (" +
                            std::to_string(Timeline::kEndMs) + " ms)");
            schedule.stops.push_back(time);
        }
        lastMs = std::max(lastMs, sink->lastMs());
    }
    std::sort(schedule.stops.begin(), schedule.stops.end());
    schedule.stops.erase(std::unique(schedule.stops.begin(), schedule.stops.end()),
                         schedule.stops.end());

    // Ctrl-C ends the capture after the frame being drawn, with its files complete; a
    // second one ends the process at once. A file-size limit (where the system has one)
    // shows as a full disk.
    interruptedBy = 0;
    std::signal(SIGINT, noteInterrupt);
    std::signal(SIGTERM, noteInterrupt);
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    std::string error;
    for (auto& sink : sinks)
        if (!sink->prepare(error)) return fail(error);

    // Boxes are answered, not waited for, unless the caller scripted them already.
    const char* scripted = std::getenv("VANTLE_MESSAGEBOX");
    if (!scripted || (std::strcmp(scripted, "yes") != 0 && std::strcmp(scripted, "no") != 0)) {
        static char answer[] = "VANTLE_MESSAGEBOX=yes";  // putenv keeps the string itself
        putenv(answer);
    }
    platform::setFixedCalendarTime(options.seed);
    const std::string dataProblem = useShowDataFolder();

    CaptureProgress progress;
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
    config.outputWidth = options.width;  // the picture is placed in frames of --size
    config.outputHeight = options.height;
    config.manualClock = true;
    config.manualFrameMs = [&](long) {
        drawnState = timeline().state;
        frameDelta = schedule.nextFrameMs();
        renderWindow().picture.unseen = !pictureWanted(sinks, schedule.elapsed);
        for (auto& sink : sinks)
            if (!sink->done()) sink->frameBegins();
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
        showProgress(progress, frame + 1, captured.elapsedMs);
        return !allDone(sinks) && !interruptedBy;
    };

    StartUpResult started = startUp(config);
    if (started != StartUpResult::Ready) return fail(startUpProblem(started, dataProblem));
    if (interruptedBy) {
        shutDown();
        return fail("interrupted while the show was loading; nothing written", 128 + interruptedBy);
    }
    bool begun = true;
    for (auto& sink : sinks)
        if (begun && !sink->begin(error)) begun = false;
    startProgress(progress, options.quiet ? nullptr : stderr, isatty(STDERR_FILENO) != 0,
                  framesUntil(schedule, lastMs));
    if (begun) runMainLoop(config);
    endProgress(progress);
    const int lastElapsed = frameClock().elapsedMs();

    std::vector<std::string> problems;
    if (!error.empty()) problems.push_back(error);
    for (auto& sink : sinks) {
        std::string finishError;
        if (!sink->finish(finishError) && !finishError.empty()) problems.push_back(finishError);
    }
    shutDown();

    if (!options.quiet)
        for (const auto& sink : sinks)
            if (!sink->summary().empty()) std::fprintf(stderr, "vantle-capture: %s\n", sink->summary().c_str());
    for (std::size_t i = 0; i + 1 < problems.size(); ++i) fail(problems[i]);
    if (!problems.empty()) return fail(problems.back());
    if (interruptedBy)
        return fail("interrupted at show time " + std::to_string(lastElapsed) + " ms", 128 + interruptedBy);
    if (!allDone(sinks))
        return fail("the show ended at " + std::to_string(lastElapsed) +
                    " ms before every frame was captured");
    return 0;
}
