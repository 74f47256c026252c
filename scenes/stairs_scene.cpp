// The stairs scene (state 2).
#include "scenes/stairs_scene.h"

#include <GL/gl.h>

#include <utility>

#include "assets/texture_bank.h"
#include "scenes/flat_quads.h"
#include "scenes/show_mesh.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

namespace StairsScene {

namespace {

// Lights every light of the staircase less strongly and switches on one GL light for
// each of the first eight; they stay on for the rest of the show.
void setUpLights(const MeshScene* stairs) {
    if (!stairs) return;
    for (int i = 0; Light* light = stairs->light(i); ++i) light->attenuation = kLightAttenuation;
    for (int i = 0; i < 8; ++i) stairs->enableLight(i);
}

// The band of notes along the bottom, scrolled by the offset; its lowest part lies under
// the letterbox bar.
void drawNotesBand(float offset) {
    beginBlendedOverlayLayer();
    textureBank().bind("NOTEN");
    glTranslatef(0.0f, -0.01f, 0.0f);
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    drawQuad({{0.0f, 0.56f, offset, 1.0f},
              {1.0f, 0.56f, offset + 1.0f, 1.0f},
              {1.0f, 0.7475f, offset + 1.0f, 0.0f},
              {0.0f, 0.7475f, offset, 0.0f}});
    glEnable(GL_CULL_FACE);
    Overlay2D::pop();
}

void draw(State& scene) {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    playShowMesh(scene.stairsMesh, scene.stairsFrame, 0, 0.0f, 0);
    // The object is always drawn over the staircase.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (drawsObject(scene)) playShowMesh(scene.objectMesh, scene.objectFrame, 0, 0.0f, 0);
    drawNotesBand(scene.notesOffset);
    switch (fadeOf(scene)) {
    case Fade::White:
        Overlay2D::drawTint(1.0f, 1.0f, 1.0f, scene.fadeLevel);
        break;
    case Fade::Black:
        Overlay2D::drawTint(0.0f, 0.0f, 0.0f, scene.fadeLevel);
        break;
    case Fade::None:
        break;
    }
}

}  // namespace

void advance(State& scene, int deltaMs, float step) {
    scene.sceneMs += deltaMs;
    if (scene.sceneMs < kFlashEndMs) {
        if (scene.fadeLevel > 0.0f)
            scene.fadeLevel -= kFlashFadeRate * step;
        else
            scene.fadeLevel = 0.0f;
    }
    if (scene.sceneMs > kBlackFadeStartMs) {
        if (scene.fadeLevel >= 1.0f)
            scene.fadeLevel = 1.0f;
        else
            scene.fadeLevel += kBlackFadeRate * step;
    }
    scene.notesOffset += kNotesRate * step;
    scene.stairsFrame += kKeyframeRate * step;
    scene.objectFrame += kKeyframeRate * step;
}

Fade fadeOf(const State& scene) {
    if (scene.sceneMs < kFlashEndMs && scene.fadeLevel > 0.0f) return Fade::White;
    if (scene.sceneMs > kBlackFadeStartMs) return Fade::Black;
    return Fade::None;
}

bool drawsObject(const State& scene) { return scene.objectFrame <= kLastObjectFrame; }

State& state() {
    static State scene;
    return scene;
}

void prepare() {
    State& scene = state();
    scene.stairsMesh = loadShowMesh("DATA\\treppe.3ds");
    scene.objectMesh = loadShowMesh("DATA\\objekt.3ds");
}

void render() {
    State& scene = state();
    if (std::exchange(scene.firstFrame, false)) setUpLights(scene.stairsMesh);
    const FrameClock& clock = frameClock();
    advance(scene, clock.frameDeltaMs(), clock.frameStep());
    draw(scene);
}

void restoreGlState() {
    if (!state().firstFrame) setUpLights(state().stairsMesh);
}

void release() {
    State& scene = state();
    releaseShowMesh(scene.stairsMesh);
    releaseShowMesh(scene.objectMesh);
}

}  // namespace StairsScene
