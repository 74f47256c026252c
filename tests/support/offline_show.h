// The whole show started in a test as the capture tool starts it: the build folder's
// generated DATA, a hidden window, scripted boxes, a fixed random seed and a manual clock.
// Frames are run by show time, so a scene is drawn after the real scenes before it and
// from the GL state they leave.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include "platform/platform.h"
#include "scenes/show_running_order.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/timeline.h"
#include "tests/support/show_window.h"

class OfflineShow {
public:
    OfflineShow() = default;
    OfflineShow(const OfflineShow&) = delete;
    OfflineShow& operator=(const OfflineShow&) = delete;
    ~OfflineShow() {
        if (started_) shutDown();
    }

    // False when the show cannot start here (no display, no DATA in the folder, by
    // default the build folder).
    bool start(int width = 800, int height = 600, unsigned seed = 1,
               const char* folder = VANTLE_BINARY_DIR) {
        width_ = width;
        height_ = height;
        if (chdir(folder) != 0) return false;
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        platform::setFixedCalendarTime(seed);
        const SetupOptions options = identityGammaOptions(width, height);
        DriverConfig config;
        config.order = &showRunningOrder();
        config.setupDialog = [options](SetupOptions& chosen) {
            chosen = options;
            return true;
        };
        config.dialogAfterWindowFailure = false;
        config.hiddenWindow = true;
        config.manualClock = true;
        started_ = startUp(config) == StartUpResult::Ready;
        return started_;
    }

    // One frame at show time `ms` (not before the previous frame); returns the state it
    // was drawn in.
    SceneState frameAt(int ms) {
        frameClock().advanceManual(ms - frameClock().elapsedMs());
        SceneState drawn = timeline().state;
        runFrame();
        begun_ = true;
        return drawn;
    }

    // Frames at `fps` (show times floor(n * 1000 / fps), the capture tool's grid) up to
    // `ms`, the last one exactly at `ms`; returns the state the last one was drawn in.
    SceneState runTo(int ms, int fps = 60) {
        SceneState drawn = timeline().state;
        if (!begun_) drawn = frameAt(0);
        for (;;) {
            long next = (gridIndex_ + 1) * 1000L / fps;
            if (next > ms) break;
            ++gridIndex_;
            // A finer rate after a coarser one starts at the next grid time still ahead.
            if (next <= frameClock().elapsedMs()) continue;
            drawn = frameAt(static_cast<int>(next));
        }
        if (frameClock().elapsedMs() < ms) drawn = frameAt(ms);
        return drawn;
    }

    // Moves the clock, without drawing, to the last time of the `fps` grid at or before
    // `ms` and ends the skipped span with a tick, so that the next frame's delta is one
    // grid step; runTo goes on from there.
    void skipTo(int ms, int fps) {
        gridIndex_ = static_cast<long>(ms) * fps / 1000;
        frameClock().advanceManual(static_cast<int>(gridIndex_ * 1000L / fps) - frameClock().elapsedMs());
        frameClock().tick();
        begun_ = true;
    }

    // The frame just drawn, top row first.
    Pixels pixels() const { return readBackBuffer(width_, height_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool started_ = false;
    int width_ = 800, height_ = 600;
    bool begun_ = false;  // a frame was drawn, or the clock was moved past the first
    long gridIndex_ = 0;
};
