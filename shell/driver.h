// The show's driver: start-up (setup loop, script, loading sequence), the message and
// frame loop, and shutdown in a fixed order. `vantle` runs it as the viewer sees it;
// `vantle-capture` and tests run the same steps with the seams in DriverConfig fixed.
#pragma once

#include <functional>
#include <string>

#include "shell/music_player.h"
#include "shell/running_order.h"
#include "shell/setup_options.h"

// The process-wide state the driver owns.
struct Show {
    SetupOptions options;
    std::string musicFileName;  // as the script gives it (upper case)
    MusicPlayer music;
};

Show& show();

struct DriverConfig {
    // The scenes' running order (scenes/show_running_order.h); null keeps the one in
    // force, which is empty (black frames) unless one was given before.
    const RunningOrder* order = nullptr;
    // The setup dialog; empty for the real one. It fills the options and returns false
    // when the viewer quits.
    std::function<bool(SetupOptions& options)> setupDialog;
    // Whether a window that cannot be made brings the dialog back (the show) or ends the
    // start-up (offline rendering, where nobody could change the choices).
    bool dialogAfterWindowFailure = true;
    bool hiddenWindow = false;
    // The window's fixed client size, where the picture is placed, when it differs from
    // the picture's size (the capture tool's frames); 0 for the picture's size.
    int outputWidth = 0, outputHeight = 0;
    // Show time from a fixed step per frame instead of the timer thread: before frame n
    // (from 0) the clock advances by manualFrameMs(n).
    bool manualClock = false;
    std::function<int(long frame)> manualFrameMs;
    // After frame n is drawn and placed in the window's back buffer, before it is swapped
    // (also for the last frame, which is never swapped). False ends the show.
    std::function<bool(long frame)> afterFrame;
};

enum class StartUpResult { Ready, DialogQuit, WindowFailed, ScriptRejected };

// Steps 1 to 8 of the start-up: setup loop, swap interval, extensions, script,
// projection, loading sequence, frame clock.
StartUpResult startUp(const DriverConfig& config);
// The message and frame loop until the show ends; returns the exit code.
int runMainLoop(const DriverConfig& config);
// Releases everything in the fixed order.
void shutDown();
// The whole run; the program's exit code.
int runShow(const DriverConfig& config);

// In a GL context given back after a loss (current, and empty as a new one): makes again
// what the show had made in the lost one, in the order start-up made it: the window's GL
// state, picture and gamma maps, the projection, the scenes' light model, every texture
// (from the bank's pixels), and then the GL state the scenes set once.
void remakeLostContext();

// The show's projection, set once after the script: field of view 73.74 degrees, aspect
// -4/3 (negative: x is mirrored), near 0.01, far 100000; the model-view matrix selected.
void setShowProjection();

// One frame: music start, clock tick, clear, the current state's scene, letterbox,
// timeline, flush, volume fade. False once the show is over (elapsed >= 166500 ms).
bool runFrame();
// The first step of a frame alone: the music starts once the show is 3600 ms in.
void startMusicWhenDue();
// While no frame can be drawn (a lost context, an unseen window), between rests: the music
// starts when due and fades as the frames would fade it, `passedMs` of show time since the
// last call (0 on the first). The first frame drawn after may take one volume step more.
void runMusicWithoutFrame(int passedMs);
