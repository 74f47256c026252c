// The end scene (state 7): its per-frame arithmetic and its drawing.
#include "scenes/end_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "assets/texture_bank.h"
#include "scenes/random.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

namespace EndScene {

namespace {

constexpr int kRingSegments = 50;  // vertex pairs around each ring; the strip repeats the first

struct Corner {
    float x, y, u, v;
};

// Each corner's texture coordinate is set before its vertex so it stays with that corner; the four
// corners make one quad in the plane z = 0.
void quad(const Corner (&corners)[4]) {
    glBegin(GL_QUADS);
    for (const Corner& c : corners) {
        glTexCoord2f(c.u, c.v);
        glVertex2f(c.x, c.y);
    }
    glEnd();
}

// The radius grows 0.025 per ring, so ring 0 collapses to the centre and ring 50 has radius 1.25;
// the ring lies in x and z, and only its height moves it along y.
void ringVertex(int ring, int k, float height) {
    const float radius = static_cast<float>(ring) * 0.025f;
    const float angle = 0.12566f * static_cast<float>(k);
    glVertex3f(radius * std::sin(angle), height, radius * std::cos(angle));
}

// Alpha falls 0.02 per ring: ring 0 is opaque and ring 50 has alpha 0, so the disc fades out
// towards its rim.
void ringColour(int ring) { glColor4f(0.882f, 0.84f, 0.678f, 1.0f - 0.02f * static_cast<float>(ring)); }

// Tints the whole view sepia first, then draws the disc as lines over it, tilted 35 degrees about
// x and pushed back 1.75.
void drawWave(const State& s) {
    Overlay2D::drawTint(0.573f, 0.56f, 0.455f, 0.35f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.4f, 0.0f, -1.75f);
    glRotatef(35.0f, 1.0f, 0.0f, 0.0f);
    // Line mode turns each strip into its outlines; fill mode is set back at the end because the
    // portrait, text and noise quads drawn afterwards must be filled.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    // Each inner ring edges two strips, so its height is worked out once per frame instead of once
    // per strip.
    float heights[kRings + 1];
    for (int j = 0; j <= kRings; ++j) heights[j] = ringHeight(s, j);
    for (int j = 0; j < kRings; ++j) {
        glBegin(GL_QUAD_STRIP);
        // k runs 0..50 and wraps 50 to 0, so the last vertex pair repeats the first and closes the
        // strip.
        for (int k = 0; k <= kRingSegments; ++k) {
            const int around = k % kRingSegments;
            ringColour(j);
            ringVertex(j, around, heights[j]);
            ringColour(j + 1);
            ringVertex(j + 1, around, heights[j + 1]);
        }
        glEnd();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace

State& state() {
    static State instance;
    return instance;
}

// The last factor damps the swing towards the rim: 0.3 at ring 0, and 0.3 − 0.000125 × 2500 =
// −0.0125 at ring 50, crossing zero near ring 49, so the rim stays almost flat.
float ringHeight(const State& s, int j) {
    const float a = s.waveA, b = s.waveB, p = s.wavePhase;
    const float fj = static_cast<float>(j);
    return std::cos(std::sin(a + b - 0.275f * fj) * 0.3f + a + 0.06f * fj) *
           (std::sin(p) + std::sin(b - 0.075f * fj)) * (0.3f - 0.000125f * (fj * fj));
}

void update(State& s, int deltaMs, float step, RandomGenerator& random) {
    s.sceneMs += deltaMs;
    s.stepAccumulator += step;
    s.waveA += 0.011111111f * step;
    s.waveB += 0.05f * step;
    s.wavePhase -= 0.02f * step;
    // At 0.01 per step the angle reaches its cap near π/2 after about 157 steps, where the sine is
    // about 1 and the portrait stops at x 0.5.
    s.womanAngle = std::min(s.womanAngle + 0.01f * step, 1.571f);
    s.endTextLevel = std::min(s.endTextLevel + 0.005f * step, 1.0f);
    if (s.sceneMs > 8000) {
        s.noiseLevel = std::min(s.noiseLevel + 0.0025f * step, 1.0f);
        // The steps gather from the scene's first frame, so the first jump comes at once.
        if (s.stepAccumulator >= 10.0f) {
            // Each jitter lands in −0.2..0.3, the range over which the noise quad still covers the
            // overlay.
            s.noiseJitter[0] = random.unit() * 0.5f - 0.2f;
            s.noiseJitter[1] = random.unit() * 0.5f - 0.2f;
            // The count is reset only on a jump, so before 8000 ms it keeps gathering.
            s.stepAccumulator = 0.0f;
        }
    }
    if (s.sceneMs > 12000) s.greetsLevel = std::min(s.greetsLevel + 0.006666667f * step, 1.0f);
    // Each level rises at its own rate and stops at 1: the greetings after 150 steps, the final
    // fade after 200.
    if (s.sceneMs > 19000) s.fadeLevel = std::min(s.fadeLevel + 0.005f * step, 1.0f);
}

void draw(const State& s) {
    TextureBank& bank = textureBank();
    drawWave(s);

    Overlay2D::push();
    glEnable(GL_TEXTURE_2D);
    // The portrait slides from beyond the right edge onto the right half.
    bank.bind("WOMAN");
    glLoadIdentity();
    glTranslatef(1.0f - std::sin(s.womanAngle) * 0.5f, 0.2f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    quad({{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}, {0.5f, 0.0f, 1.0f, 0.0f}});
    bank.bind("ENDTEXT");
    glLoadIdentity();
    glTranslatef(0.1f, 0.1f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, s.endTextLevel);
    quad({{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f, 1.0f}, {0.8f, 0.1f, 1.0f, 1.0f}, {0.8f, 0.0f, 1.0f, 0.0f}});
    Overlay2D::pop();

    if (s.sceneMs > 8000) {
        // The black tint darkens everything drawn so far by noiseLevel while the noise is drawn in
        // grey noiseLevel, so the picture darkens as the noise brightens.
        Overlay2D::drawTint(0.0f, 0.0f, 0.0f, s.noiseLevel);
        Overlay2D::push();
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        bank.bind("NOISE");
        // Additive: black texels of the noise leave the darkened picture as it is and bright ones
        // lighten it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(s.noiseLevel, s.noiseLevel, s.noiseLevel, 1.0f);
        const float jx = s.noiseJitter[0], jy = s.noiseJitter[1];
        quad({{jx - 0.4f, jy - 0.4f, 0.0f, 1.0f},
              {jx - 0.4f, jy + 1.0f, 0.0f, 0.0f},
              {jx + 1.3f, jy + 1.0f, 1.0f, 0.0f},
              {jx + 1.3f, jy - 0.4f, 1.0f, 1.0f}});
        Overlay2D::pop();
    }
    if (s.sceneMs > 12000) {
        // Added over the noise: the left half of the column, then the top of the right
        // half below it.
        Overlay2D::push();
        bank.bind("GREETS");
        glLoadIdentity();
        glTranslatef(-0.075f, -0.01f, 0.0f);
        glColor4f(1.0f, 1.0f, 1.0f, s.greetsLevel);
        quad({{0.1f, 0.05f, 0.0f, 0.0f}, {0.1f, 0.5f, 0.0f, 1.0f}, {0.325f, 0.5f, 0.5f, 1.0f},
              {0.325f, 0.05f, 0.5f, 0.0f}});
        // The second quad starts at y 0.475, 0.025 below the first one's top, so the two halves
        // overlap slightly.
        quad({{0.1f, 0.475f, 0.5f, 0.0f}, {0.1f, 0.72f, 0.5f, 0.55f}, {0.325f, 0.72f, 1.0f, 0.55f},
              {0.325f, 0.475f, 1.0f, 0.0f}});
        Overlay2D::pop();
    }
    if (s.sceneMs > 19000) Overlay2D::drawTint(0.0f, 0.0f, 0.0f, s.fadeLevel);
    // Set on every frame, whether or not the additive noise layer ran, so whatever draws next
    // starts from "over" blending.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Only the ripple phases and the three slide and fade-in values are reset; the scene clock, step
// count, jitter, greetings and final fade keep their values.
void prepare() {
    State& s = state();
    s.waveA = 0.0f;
    s.waveB = 0.5f;
    s.wavePhase = 0.25f;
    s.noiseLevel = 0.0f;
    s.endTextLevel = 0.0f;
    s.womanAngle = 0.0f;
}

void render() {
    const FrameClock& clock = frameClock();
    // The noise jumps draw from the show's shared generator.
    update(state(), clock.frameDeltaMs(), clock.frameStep(), showRandom());
    draw(state());
}

}  // namespace EndScene
