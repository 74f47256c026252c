// One frame of the show, driven by the timeline.
#include <GL/gl.h>

#include "platform/audio.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"
#include "shell/running_order.h"
#include "shell/timeline.h"

// Starts the music at most once: it needs sound on, the flag still clear and the clock at or past
// kMusicStartMs (3600 ms). Setting musicStarted afterwards keeps every later frame from calling
// play again, and the volume is set before play.
void startMusicWhenDue() {
    Timeline& line = timeline();
    Show& current = show();
    if (current.options.sound && !line.musicStarted && frameClock().elapsedMs() >= Timeline::kMusicStartMs) {
        platform::audio::setVolume(line.volume);
        current.music.play();
        line.musicStarted = true;
    }
}

// For time that passes with no frame drawn: the music still starts when due, and the fade still
// gathers steps, turned from milliseconds by kStepPerMs rather than taken from the clock's frame
// step.
void runMusicWithoutFrame(int passedMs) {
    startMusicWhenDue();
    Timeline& line = timeline();
    if (line.fade(frameClock().elapsedMs(), static_cast<float>(passedMs) * FrameClock::kStepPerMs))
        platform::audio::setVolume(line.volume);
}

// Draws one frame and reports whether the show goes on; it turns false once the clock reaches
// kEndMs (166500 ms).
bool runFrame() {
    Timeline& line = timeline();
    FrameClock& clock = frameClock();

    startMusicWhenDue();
    clock.tick();

    if (line.state == 6)
        glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // A state outside the table draws no scene, only the letterbox below.
    if (line.state >= 0 && line.state < RunningOrder::kStateCount)
        for (SceneStep draw : currentRunningOrder().draws[line.state]) draw();
    Overlay2D::drawLetterbox();
    // Advancing after drawing means the frame that crosses a switch time still draws the old
    // state, and the next frame draws the new one.
    line.advance(clock.elapsedMs());
    glFlush();

    // Handed over on every frame of the fade, with or without sound.
    if (line.fade(clock.elapsedMs(), clock.frameStep())) platform::audio::setVolume(line.volume);

    return clock.elapsedMs() < Timeline::kEndMs;
}
