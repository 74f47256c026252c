// The credits scene (state 4): its per-frame arithmetic and its drawing.
#include "scenes/credits_scene.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

namespace CreditsScene {

namespace {

constexpr int kSlideEndMs = 7000;  // the groups are gone by then

void quad(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

// A picture quad of width 1; the texture's s runs from 1 at x 0 to 0 at x 1, which the
// mirrored projection shows left to right.
void pictureQuad(float height, float tBottom, float tTop) {
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, tBottom);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, tBottom);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(0.0f, tTop);
    glVertex2f(1.0f, height);
    glTexCoord2f(1.0f, tTop);
    glVertex2f(0.0f, height);
    glEnd();
}

void placeAt(float x, float y, float z) {
    glLoadIdentity();
    glTranslatef(x, y, z);
}

void drawSurface(const State& s) {
    glLoadIdentity();
    textureBank().bind("ENVI.JPG");
    glTranslatef(0.0f, 0.0f, 0.3f);
    glRotatef(s.spinAngle, 0.0f, 0.0f, 1.0f);
    glRotatef(25.0f * std::sin(0.02f * s.spinAngle), 0.0f, 1.0f, 0.0f);
    if (s.surfaceGrid.size() < static_cast<std::size_t>(kGridSide * kGridSide)) return;
    const float du = s.envOffset, dv = 0.5f * s.envOffset;
    for (int j = 0; j + 1 < kGridSide; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i < kGridSide; ++i) {
            for (int row : {j, j + 1}) {
                const GridVertex& v = s.surfaceGrid[kGridSide * row + i];
                glTexCoord2f(v.u + du, v.v + dv);
                glVertex3f(v.x, v.y, v.z);
            }
        }
        glEnd();
    }
}

void drawSlidingGroups(const State& s) {
    const float* p = s.slidePos;
    // Bars: black at half alpha, added over what lies behind, halve its brightness.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    placeAt(-p[0], 0.4f, -1.5f);
    glBegin(GL_QUADS);
    quad(0.0f, 0.0f, 0.7f, 0.12f);
    quad(0.4f, 0.25f, 1.1f, 0.37f);
    glEnd();
    placeAt(p[1] - 0.3f, -0.3f, -1.5f);
    glBegin(GL_QUADS);
    quad(0.0f, 0.0f, 1.0f, 0.15f);
    glEnd();
    placeAt(p[2] - 0.05f, -0.67f, -1.5f);
    glBegin(GL_QUADS);
    quad(0.0f, 0.0f, 1.0f, 0.15f);
    glEnd();

    // Pictures, added up.
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    TextureBank& bank = textureBank();
    bank.bind("TALVA");
    placeAt(-p[0], 0.18f, -1.0f);
    pictureQuad(0.5f, 1.0f, 0.0f);
    bank.bind("CREDITS");
    placeAt(p[1], -0.2f, -0.8f);
    pictureQuad(0.25f, 0.52f, 0.0f);
    placeAt(p[2], -0.42f, -0.9f);
    pictureQuad(0.25f, 1.0f, 0.52f);
}

}  // namespace

State& state() {
    static State instance;
    return instance;
}

void buildSurfaceGrid(State& s) {
    s.surfaceGrid.resize(kGridSide * kGridSide);
    for (int j = 0; j < kGridSide; ++j) {
        for (int i = 0; i < kGridSide; ++i) {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            GridVertex& v = s.surfaceGrid[kGridSide * j + i];
            v.x = fi * 0.03448276f - 0.5f;
            v.y = 0.5f - fj * 0.03448276f;
            v.z = -3.0f * std::sin(fi * 0.10833078f) * std::sin(fj * 0.10833078f);
            v.u = fi * 0.03448276f;
            v.v = fj * 0.03448276f;
        }
    }
}

void update(State& s, int deltaMs, float step) {
    s.sceneMs += deltaMs;
    if (s.fadeLevel > 0.0f)
        s.fadeLevel -= step * 0.0125f;
    else
        s.fadeLevel = 0.0f;
    // At most one flash a frame: two times passed at once fire on consecutive frames.
    if (s.flashIndex < kFlashCount && s.sceneMs > s.flashTimes[s.flashIndex]) {
        s.fadeLevel = 1.0f;
        ++s.flashIndex;
    }
    s.spinAngle += step * 0.25f;
    s.envOffset += step * 0.005f;

    if (s.sceneMs >= kSlideEndMs) return;
    // A speed that passes 0 or 1 is set back in the next frame, not in this one.
    if (s.sceneMs < 3000) {
        const float slowDown[3] = {0.006666667f, 0.0055555557f, 0.00625f};
        for (int g = 0; g < 3; ++g) {
            if (s.slideSpeed[g] > 0.0f)
                s.slideSpeed[g] -= step * slowDown[g];
            else
                s.slideSpeed[g] = 0.0f;
        }
    }
    if (s.sceneMs > 4500) {
        const float speedUp[3] = {0.006666667f, 0.00625f, 0.0055555557f};
        for (int g = 0; g < 3; ++g) {
            if (s.slideSpeed[g] < 1.0f)
                s.slideSpeed[g] += step * speedUp[g];
            else
                s.slideSpeed[g] = 1.0f;
        }
    }
    s.slidePos[0] -= step * 0.016666668f * s.slideSpeed[0];
    s.slidePos[1] -= step * 0.025f * s.slideSpeed[1];
    s.slidePos[2] -= step * 0.025f * s.slideSpeed[2];
}

void draw(const State& s) {
    // No blend function here: the surface takes the one the frame before left, which only
    // shows where it covers itself.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawSurface(s);
    if (s.sceneMs < kSlideEndMs) drawSlidingGroups(s);
    if (s.fadeLevel != 0.0f) Overlay2D::drawTint(1.0f, 1.0f, 1.0f, s.fadeLevel);
}

void prepare() { buildSurfaceGrid(state()); }

void render() {
    const FrameClock& clock = frameClock();
    update(state(), clock.frameDeltaMs(), clock.frameStep());
    draw(state());
}

void restoreGlState() {
    if (state().sceneMs != 0) glDisable(GL_DEPTH_TEST);
}

void release() { std::vector<GridVertex>().swap(state().surfaceGrid); }

}  // namespace CreditsScene
