// The fog scene (state 6).
#include "scenes/fog_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "scenes/show_mesh.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

// The clear colour matches the fog colour so the cleared background looks like fully fogged
// geometry; in GL_EXP2 mode GL uses the density, while start and end matter only in linear mode.
void FogSettings::apply(float r, float g, float b, float a, int fogMode, float fogDensity, float fogStart,
                        float fogEnd) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
    mode = fogMode;
    density = fogDensity;
    start = fogStart;
    end = fogEnd;
    glFogi(GL_FOG_MODE, mode);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_DENSITY, density);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glClearColor(r, g, b, a);
    glEnable(GL_FOG);
}

namespace FogScene {

namespace {

// Eight vertical lines run the full overlay height and eight horizontal ones the full width; from
// the sine ranges the vertical ones sway within x 0.045..0.155 and the horizontal ones within y
// 0.055..0.095.
void drawLines(const State& scene) {
    Overlay2D::push();
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < kLineCount; ++i) {
        const float x = verticalLineX(scene, i);
        const float y = horizontalLineY(scene, i);
        glVertex2f(x, 0.0f);
        glVertex2f(x, Overlay2D::kBottom);
        glVertex2f(0.0f, y);
        glVertex2f(1.0f, y);
    }
    glEnd();
    Overlay2D::pop();
}

void draw(State& scene) {
    // Lighting is off (the letterbox leaves it so): the meshes take this colour, times
    // their textures, and the fog.
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    playShowMesh(scene.fogMesh, scene.meshFrame, scene.cameraIndex, kExtraTransparency, 0);
    drawLines(scene);
    // The black tint shows only inside a fade window; outside them advance has already put its
    // level at 0.
    if (inFade(scene.sceneMs)) Overlay2D::drawTint(0.0f, 0.0f, 0.0f, scene.flashLevel);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
}

}  // namespace

void advance(State& scene, int deltaMs, float step) {
    scene.sceneMs += deltaMs;
    // One long frame may pass both cut times: both cuts are made, in order.
    if (scene.sceneMs > kFirstCutMs && scene.cameraIndex == 0) {
        scene.meshFrame = 0.0f;
        scene.cameraIndex = 1;
    }
    if (scene.sceneMs > kSecondCutMs && scene.cameraIndex == 1) {
        scene.meshFrame = 0.0f;
        scene.cameraIndex = 2;
    }
    for (int i = 0; i < kLineCount; ++i) {
        // The last factor, (i + 1) / 2.2, is a double: the sum is formed in double.
        scene.linePhase[i] += step * 0.1f * 0.1f * ((i + 1) * 0.45454545454545453);
    }
    scene.meshFrame += kKeyframeRate * step;
    // Outside a window the level drops straight to 0 instead of fading back.
    if (inFade(scene.sceneMs))
        scene.flashLevel = std::min(scene.flashLevel + kFlashRate * step, 1.0f);
    else
        scene.flashLevel = 0.0f;
}

// The windows are open at both ends and the first two stop exactly at the cut times 2000 and 4000,
// so at 2000 ms itself there is neither fade nor cut; the cut comes on the first frame past it.
bool inFade(int ms) {
    return (ms > 1300 && ms < 2000) || (ms > 3300 && ms < 4000) || (ms > 6000 && ms < 7000);
}

float verticalLineX(const State& scene, int line) {
    return std::sin(scene.linePhase[line] * 0.75f) * 0.055f + 0.1f;
}

float horizontalLineY(const State& scene, int line) {
    // Horizontal lines read the phases in reverse order and at full rate, vertical ones at three
    // quarters, so the two strokes of one index follow different phases.
    return std::sin(scene.linePhase[kLineCount - 1 - line]) * 0.02f + 0.075f;
}

State& state() {
    static State scene;
    return scene;
}

void prepare() {
    State& scene = state();
    // Also puts the line phases back to their start values.
    scene.fogMesh = loadShowMesh("DATA\\g.3ds");
    scene.linePhase = kStartPhases;
}

namespace {

// What the first frame sets once.
void setUpGl(State& scene) {
    // Blending off, depth testing and culling on for the meshes, and a grey fog of density 0.01.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    scene.fog.apply(0.5f, 0.5f, 0.5f, 0.0f, GL_EXP2, 0.01f, 1.0f, 600.0f);
}

}  // namespace

void render() {
    State& scene = state();
    // std::exchange returns the old flag and clears it, so the setup runs on the first call only.
    if (std::exchange(scene.firstFrame, false)) setUpGl(scene);
    const FrameClock& clock = frameClock();
    advance(scene, clock.frameDeltaMs(), clock.frameStep());
    draw(scene);
}

void restoreGlState() {
    // Before the first frame there is nothing to restore; that frame sets everything up itself.
    if (!state().firstFrame) setUpGl(state());
}

void release() { releaseShowMesh(state().fogMesh); }

}  // namespace FogScene
