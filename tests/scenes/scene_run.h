// One scene of the show run on its own: the whole show is loaded offline, the clock is
// moved to the start of the scene's state without drawing the states before it, the GL
// state those scenes leave behind is set directly, and frames follow on the capture
// tool's grid. Also a helper for drawing a scene state of the test's choosing.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <utility>

#include "shell/overlay_2d.h"
#include "shell/timeline.h"
#include "tests/support/offline_show.h"

// The GL state that the scenes before `state` leave, as far as the scenes of states 3 to 7
// rely on it, ending as every frame ends (the letterbox's state).
inline void setStateLeftByScenesBefore(SceneState state) {
    // The stairs scene (2) turns depth writes and the depth test on and enables its lights;
    // its notes band and fades leave the blend function for "over".
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (state >= 4) {  // the city scene: smooth lines, additive flares
        glEnable(GL_LINE_SMOOTH);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (state >= 5) glDisable(GL_DEPTH_TEST);  // the credits scene
    if (state >= 6) {                          // the street scene
        glDisable(GL_LINE_SMOOTH);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (state >= 7) {  // the fog scene: grey exp2 fog, never switched off; depth test on
        const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 0.0f};
        glFogi(GL_FOG_MODE, GL_EXP2);
        glFogfv(GL_FOG_COLOR, grey);
        glFogf(GL_FOG_DENSITY, 0.01f);
        glFogf(GL_FOG_START, 1.0f);
        glFogf(GL_FOG_END, 600.0f);
        glEnable(GL_FOG);
        glEnable(GL_DEPTH_TEST);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    Overlay2D::drawLetterbox();
}

class SceneRun {
public:
    // Loads the show at width x height and moves to the start of `state` (its first
    // frame comes on the next grid point after the switch time). False when the show
    // cannot start here.
    bool start(SceneState state, int fps = 30, int width = 200, int height = 150) {
        if (!show.start(width, height)) return false;
        fps_ = fps;
        show.skipTo(timeline().switchTimes[state - 1], fps);
        timeline().state = state;
        setStateLeftByScenesBefore(state);
        return true;
    }

    // Frames on the grid up to `ms`, the last one exactly at `ms`; the state of the last.
    SceneState runTo(int ms) { return show.runTo(ms, fps_); }

    OfflineShow show;

private:
    int fps_ = 30;
};

// One frame drawn outside the timeline: clear to black, `draw`, the letterbox; the
// pixels of that frame.
inline Pixels drawnFrame(const OfflineShow& show, const std::function<void()>& draw) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw();
    Overlay2D::drawLetterbox();
    return show.pixels();
}

// The blend function in force, as (source, destination).
inline std::pair<GLint, GLint> blendFunction() {
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    return {source, destination};
}
