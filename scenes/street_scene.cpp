// The street scene (state 5).
#include "scenes/street_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/texture_bank.h"
#include "scenes/flat_quads.h"
#include "scenes/show_mesh.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

namespace StreetScene {

namespace {

// Gathers frame steps; true when more than a stage's worth has gathered (and starts over).
bool stageDue(State& scene, float step) {
    scene.stepAccumulator += step;
    if (scene.stepAccumulator <= kStageSteps) return false;
    scene.stepAccumulator = 0.0f;
    return true;
}

// The street fills the overlay space's width; its quad reaches below the bottom, so only
// the picture's top three quarters show. Drawn opaque: blending is off here.
void drawBackdrop() {
    textureBank().bind("STRASSE");
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawQuad({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
              {0.0f, 1.0f, 0.0f, 1.0f}});
}

// Line i is centred at y = 0.15 + 0.13 i and slides from x = -0.25 to x = 0.30.
void drawPoem(const State& scene) {
    glEnable(GL_BLEND);
    textureBank().bind("POEM");
    for (int i = 0; i <= lastDrawnLine(scene); ++i) {
        const float slide = std::sin(scene.lineAngle[i]);
        const float k = scene.lineScale[i];
        const float va = kLineBands[i][0];
        const float vb = kLineBands[i][1];
        glColor4f(0.25f, 0.25f, 0.25f, lineAlpha(scene, i));
        glLoadIdentity();
        glTranslatef(slide * 0.55f - 0.25f, static_cast<float>(i) * 0.13f + 0.15f, 0.0f);
        drawQuad({{-0.25f * k, -0.0732f * k, 0.0f, va},
                  {0.25f * k, -0.0732f * k, 1.0f, va},
                  {0.25f * k, 0.0732f * k, 1.0f, vb},
                  {-0.25f * k, 0.0732f * k, 0.0f, vb}});
    }
}

void drawFaces(const Mesh& mesh) {
    glBegin(GL_TRIANGLES);
    for (const Face& face : mesh.faces) {
        for (int index : {face.a, face.b, face.c}) {
            const Vec3& p = mesh.vertices[static_cast<std::size_t>(index)].position;
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
}

// "Stern01" outlined under the matrix the star scene's render leaves behind: first every
// edge faintly darkened, then the edges of the faces that turn to the viewer in black.
void drawStarOutline(const MeshScene& star) {
    const ObjectEntry* entry = star.findObject("Stern01");
    const Mesh* mesh = entry ? entry->mesh() : nullptr;
    if (!mesh) return;
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4f(0.05f, 0.05f, 0.05f, 0.2f);
    drawFaces(*mesh);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    drawFaces(*mesh);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void draw(State& scene) {
    glDisable(GL_CULL_FACE);
    Overlay2D::push();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    drawBackdrop();
    drawPoem(scene);
    glDisable(GL_BLEND);
    Overlay2D::pop();
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    // Without a camera the star is not drawn, and there is no view to outline it in.
    if (playShowMesh(scene.starMesh, scene.starFrame, 0, 0.0f, 1) == SceneError::Ok)
        drawStarOutline(*scene.starMesh);
    Overlay2D::drawTint(1.0f, 0.95f, 0.71f, 0.25f);
}

}  // namespace

void advance(State& scene, int deltaMs, float step) {
    scene.sceneMs += deltaMs;
    if (scene.sceneMs > kSlideInStartMs && scene.sceneMs < kSlideInEndMs) {
        if (stageDue(scene, step) && scene.poemStage < kLastSlideInStage) ++scene.poemStage;
        for (int i = 0; i <= scene.poemStage; ++i)
            scene.lineAngle[i] = std::min(scene.lineAngle[i] + kAngleRate * step, kRightAngle);
    }
    if (scene.sceneMs > kZoomStartMs) {
        if (stageDue(scene, step) && scene.poemStage < kLastZoomStage) ++scene.poemStage;
        for (int i = 0; i <= scene.poemStage - kFirstZoomStage; ++i) scene.lineScale[i] += kZoomRate * step;
    }
    scene.starFrame += kKeyframeRate * step;
}

int lastDrawnLine(const State& scene) { return std::min(scene.poemStage, kLineCount - 1); }

float lineAlpha(const State& scene, int line) {
    if (scene.sceneMs < kZoomStartMs) return std::sin(scene.lineAngle[line]);
    return 2.0f - scene.lineScale[line];
}

State& state() {
    static State scene;
    return scene;
}

void prepare() { state().starMesh = loadShowMesh("DATA\\stern.3ds"); }

namespace {

// What the first frame sets once.
void setUpGl() {
    // The city scene leaves line smoothing on.
    glDisable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void render() {
    State& scene = state();
    if (std::exchange(scene.firstFrame, false)) setUpGl();
    const FrameClock& clock = frameClock();
    advance(scene, clock.frameDeltaMs(), clock.frameStep());
    draw(scene);
}

void restoreGlState() {
    if (!state().firstFrame) setUpGl();
}

void release() { releaseShowMesh(state().starMesh); }

}  // namespace StreetScene
