// The city scene (state 3): its per-frame arithmetic and its drawing.
#include "scenes/city_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "assets/texture_bank.h"
#include "scenes/flat_quads.h"
#include "scenes/random.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

namespace CityScene {

namespace {

constexpr int kDiskSlices = 40;

// One disk of a ring symbol: an outline (GLU_LINE) or a filled disk, whole or partial.
struct RingPart {
    bool outline;
    float inner, outer;
    bool partial;
    float startDegrees, sweepDegrees;
};

// The two parts of each of the four ring kinds.
const RingPart kRingParts[4][2] = {
    {{true, 0.025f, 0.025f, false, 0.0f, 0.0f}, {false, 0.0f, 0.005f, false, 0.0f, 0.0f}},
    {{true, 0.025f, 0.025f, false, 0.0f, 0.0f}, {true, 0.0075f, 0.0075f, false, 0.0f, 0.0f}},
    {{true, 0.025f, 0.025f, true, 90.0f, 270.0f}, {true, 0.0075f, 0.0075f, false, 0.0f, 0.0f}},
    {{false, 0.0f, 0.006f, false, 0.0f, 0.0f}, {true, 0.025f, 0.025f, true, 0.0f, 180.0f}},
};

void drawDot(GLUquadric* quadric, float x, float y) {
    if (!quadric) return;
    glLoadIdentity();
    glTranslatef(x, y, 0.0f);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluDisk(quadric, 0.0, 0.025f, kDiskSlices, 1);
}

void drawRing(GLUquadric* quadric, int index, int kind) {
    if (!quadric) return;
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    glLoadIdentity();
    glTranslatef(0.9f, 0.25f + 0.1f * static_cast<float>(index), 0.0f);
    for (const RingPart& part : kRingParts[kind]) {
        gluQuadricDrawStyle(quadric, part.outline ? GLU_LINE : GLU_FILL);
        if (part.partial)
            gluPartialDisk(quadric, part.inner, part.outer, kDiskSlices, 1, part.startDegrees, part.sweepDegrees);
        else
            gluDisk(quadric, part.inner, part.outer, kDiskSlices, 1);
    }
}

// A black quad in overlay space whose corners take the given alphas.
void fadeQuad(float left, float right, float leftAlpha, float rightAlpha) {
    glColor4f(0.0f, 0.0f, 0.0f, leftAlpha);
    glVertex2f(left, Overlay2D::kTopBarEnd);
    glColor4f(0.0f, 0.0f, 0.0f, rightAlpha);
    glVertex2f(right, Overlay2D::kTopBarEnd);
    glVertex2f(right, Overlay2D::kBottomBarStart);
    glColor4f(0.0f, 0.0f, 0.0f, leftAlpha);
    glVertex2f(left, Overlay2D::kBottomBarStart);
}

void texturedQuad(float left, float top, float right, float bottom, float t0, float t1) {
    glTexCoord2f(0.0f, t0);
    glVertex2f(left, top);
    glTexCoord2f(1.0f, t0);
    glVertex2f(right, top);
    glTexCoord2f(1.0f, t1);
    glVertex2f(right, bottom);
    glTexCoord2f(0.0f, t1);
    glVertex2f(left, bottom);
}

// Draws the layers back to front: the skyline, its fades, the film-edge bands, the tree, the dot
// chains and the rings, then closes the overlay layer with Overlay2D::pop(). Depth testing is off
// from the tree onward and is turned back on at the end, together with face culling.
void drawBackdrop(const State& s) {
    TextureBank& bank = textureBank();
    beginBlendedOverlayLayer();

    bank.bind("PRAHA");
    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    glBegin(GL_QUADS);
    // The skyline is 1.11 wide and starts at cityX, which update lowers each frame, so it scrolls
    // left.
    texturedQuad(s.cityX, Overlay2D::kTopBarEnd, s.cityX + 1.11f, Overlay2D::kBottomBarStart, 0.0f, 1.0f);
    glEnd();

    // Black fades at both edges of the skyline and at the right of the screen.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // The alpha is set per vertex, so each fade ramps across its width: from opaque to clear over
    // the skyline's first 0.1, from clear to opaque over its last 0.1 (1.01 to 1.11), and from
    // clear to opaque over screen x 0.7 to 1.0.
    fadeQuad(s.cityX, s.cityX + 0.1f, 1.0f, 0.0f);
    fadeQuad(s.cityX + 1.01f, s.cityX + 1.11f, 0.0f, 1.0f);
    fadeQuad(0.7f, 1.0f, 0.0f, 1.0f);
    glEnd();

    // The film-edge bands: the upper half of the texture at the top, the lower at the bottom.
    glEnable(GL_TEXTURE_2D);
    bank.bind("KANTEN");
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    texturedQuad(0.0f, 0.085f, 1.0f, 0.23f, 0.0f, 0.5f);
    texturedQuad(0.0f, 0.52f, 1.0f, 0.665f, 0.5f, 1.0f);
    glEnd();

    glDisable(GL_DEPTH_TEST);
    bank.bind("BAUM");
    // treeLevel scales the tree's colour from black up to full, and treeRise lifts the quad by
    // moving both its edges up.
    glColor4f(s.treeLevel, s.treeLevel, s.treeLevel, 1.0f);
    glBegin(GL_QUADS);
    texturedQuad(0.1f, 0.54f - s.treeRise, 0.43f, 1.21f - s.treeRise, 0.0f, 1.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);

    // The dot chains go on being drawn once faded out.
    if (s.sceneMs > 4000) {
        glColor4f(0.75f, 0.75f, 0.75f, s.columnAlpha);
        for (int i = 0; i < 30; ++i) drawDot(s.ringQuadric, 0.1f, s.columnY + 0.075f * static_cast<float>(i));
    }
    if (s.sceneMs > 4500) {
        glColor4f(0.75f, 0.75f, 0.75f, s.rowAlpha);
        for (int i = 0; i < 35; ++i) drawDot(s.ringQuadric, s.rowX + 0.075f * static_cast<float>(i), 0.1f);
    }
    if (s.sceneMs > 8000) {
        glColor4f(0.75f, 0.75f, 0.75f, s.arcAlpha);
        for (int i = 0; i < 30; ++i) {
            // The 30 dots lie 0.11 radians apart on a circle of radius 0.75 around (0.825, 0.825);
            // update lowers arcAngle, which turns the whole arc.
            const float a = s.arcAngle + 0.11f * static_cast<float>(i);
            drawDot(s.ringQuadric, 0.825f + 0.75f * std::sin(a), 0.825f + 0.75f * std::cos(a));
        }
    }
    // Blending is off before the rings, so they draw opaque.
    glDisable(GL_BLEND);

    for (int i = 0; i < 4; ++i) drawRing(s.ringQuadric, i, s.ringKind[i]);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    Overlay2D::pop();
}

// Only the first pointCount points are drawn, bounded by the vector's size. After release empties
// the vector, count is 0 and nothing is drawn.
void drawThread(const State& s) {
    const int count = std::min(s.pointCount, static_cast<int>(s.threadPoints.size()));
    const float p1 = s.threadPhase[0], p2 = s.threadPhase[1], p3 = s.threadPhase[2];

    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(0.6f, 0.6f, 0.8f, 1.0f);
    glTranslatef(s.threadX, 0.0f, -2.0f);
    glEnable(GL_LINE_SMOOTH);

    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < count; ++i) glVertex3f(s.threadPoints[i].x, s.threadPoints[i].y, s.threadPoints[i].z);
    glEnd();

    // Thin lines from a wandering centre to every point, their opacity rippling along.
    const float cx = 1.3f * std::cos(1.2f * p2 + 0.15f) * std::sin(0.8f * p2);
    const float cy = 1.3f * std::cos(0.4f * p1 + 0.1f) * std::sin(0.6f * p1 - 0.1f);
    const float cz = 1.3f * std::cos(0.9f * p3 + 0.25f) * std::sin(0.8f * p3);
    glBegin(GL_LINES);
    for (int i = 0; i < count; ++i) {
        // The alpha is (sin + 1) / 2, which stays between 0 and 1. For example, i = 0 with p1 = 0
        // gives sin 0 = 0, so the alpha is 0.5.
        glColor4f(0.6f, 0.6f, 0.8f, (std::sin(0.1f * static_cast<float>(i) + 5.0f * p1) + 1.0f) * 0.5f);
        glVertex3f(cx, cy, cz);
        glVertex3f(s.threadPoints[i].x, s.threadPoints[i].y, s.threadPoints[i].z);
    }
    glEnd();

    // A flare on every point, each its own batch.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    textureBank().bind("FLARE");
    glColor4f(0.6f + 0.4f * std::sin(2.0f * p1), 0.6f - 0.2f * std::sin(p2), 0.8f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const ThreadPoint& p = s.threadPoints[i];
        glBegin(GL_QUADS);
        flareCorners(p.x, p.y, p.z);
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
}

}  // namespace

// This is a function-local static, the single State that prepare, render, restoreGlState and
// release all share.
State& state() {
    static State instance;
    return instance;
}

void update(State& s, int deltaMs, float step, RandomGenerator& random) {
    s.sceneMs += deltaMs;
    s.stepAccumulator += step;
    s.cityX -= step * 0.00066666666f;
    const float b = step * 0.01f;
    s.threadPhase[0] += b * 0.8f;
    s.threadPhase[1] += b;
    s.threadPhase[2] += b;
    // threadX slides quickly until it passes 0.35. After 3800 ms a slower drift is added, and that
    // drift has no lower bound.
    if (s.threadX > 0.35f) s.threadX -= step * 0.016666668f;
    if (s.sceneMs > 3800) s.threadX -= step * 0.00083333335f;
    // Reset to 0, not reduced by 5: the growth follows the frame rate's whole frames.
    if (s.stepAccumulator > 5.0f) {
        s.stepAccumulator = 0.0f;
        // One more point joins the thread each time the accumulator exceeds 5, up to
        // kThreadPoints. With a step of 1 per frame, the accumulator is 5.0 after five frames,
        // which is not above 5. It reaches 6.0 on the sixth frame, so a point is added every six
        // frames.
        if (s.pointCount < kThreadPoints) ++s.pointCount;
    }
    if (s.ringTimer > 0.0f)
        s.ringTimer -= step * 0.02f;
    else
        s.ringTimer = 0.0f;
    // Each dot chain moves and fades only while its alpha is above 0. A final step can leave the
    // alpha slightly negative, and it stays there.
    if (s.sceneMs > 4000) {
        if (s.columnAlpha > 0.0f) {
            s.columnY -= step * 0.014285714f;
            s.columnAlpha -= step * 0.00625f;
        }
        if (s.sceneMs > 4500 && s.rowAlpha > 0.0f) {
            s.rowX -= step * 0.0125f;
            s.rowAlpha -= step * 0.0055555557f;
        }
        if (s.sceneMs > 8000 && s.arcAlpha > 0.0f) {
            s.arcAlpha -= step * 0.0045454544f;
            s.arcAngle -= step * 0.0125f;
        }
    }
    if (s.sceneMs > 5000) {
        // treeLevel rises by 0.0025 per step unit and may overshoot 1 for one frame before it is
        // pinned at 1. treeRise keeps growing without a bound.
        if (s.treeLevel < 1.0f)
            s.treeLevel += step * 0.0025f;
        else
            s.treeLevel = 1.0f;
        s.treeRise += step * 0.0004f;
    }

    const float p1 = s.threadPhase[0], p2 = s.threadPhase[1], p3 = s.threadPhase[2];
    // Every slot is recomputed from the phases on each frame, including points that are not yet
    // drawn, so a newly added point appears already in place.
    for (std::size_t n = 0; n < s.threadPoints.size(); ++n) {
        const float i = static_cast<float>(n);
        s.threadPoints[n] = {std::cos(0.06f * i + 2.0f * p1) * std::sin(0.04f * i + p1 - 0.1f),
                             std::cos(0.15f - 0.15f * i + p2) * std::sin(0.055f * i + p2),
                             std::cos(p3 - 0.069f * i) * std::sin(0.0231f * i + p3 + 0.25f)};
    }

    // Only a timer that lands exactly on 0 reshuffles in this frame; one that ran below 0
    // is set to 0 above in the next frame and reshuffles then.
    if (s.ringTimer == 0.0f) {
        for (int& kind : s.ringKind) {
            // The result indexes kRingParts in drawRing, so it must fall between 0 and 3. The two
            // further draws advance the shared generator to three values per ring, twelve per
            // reshuffle.
            kind = 4 * random.next() / 32768;
            random.next();
            random.next();
        }
        s.ringTimer = 1.0f;
    }
}

void draw(const State& s) {
    drawBackdrop(s);
    drawThread(s);
}

// Run this before render. update fills as many points as the vector holds, and drawDot and
// drawRing draw nothing without a quadric. A repeated call keeps the existing quadric but resets
// the points to zero.
void prepare() {
    State& s = state();
    s.threadPoints.assign(kThreadPoints, ThreadPoint{0.0f, 0.0f, 0.0f});
    if (!s.ringQuadric) s.ringQuadric = gluNewQuadric();
}

void render() {
    const FrameClock& clock = frameClock();
    update(state(), clock.frameDeltaMs(), clock.frameStep(), showRandom());
    draw(state());
}

// Does nothing until the scene has counted time. Otherwise it sets the line smoothing and additive
// blend that drawThread uses.
void restoreGlState() {
    if (state().sceneMs == 0) return;
    glEnable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

// Swapping with an empty vector releases the points' memory as well as their count. Nulling the
// quadric lets a later prepare create a new one. Other fields, such as sceneMs and the phases,
// keep their values.
void release() {
    State& s = state();
    std::vector<ThreadPoint>().swap(s.threadPoints);
    if (s.ringQuadric) gluDeleteQuadric(s.ringQuadric);
    s.ringQuadric = nullptr;
}

}  // namespace CityScene
