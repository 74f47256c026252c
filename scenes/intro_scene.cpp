// The intro: every rate is per frame step; the layers are drawn map first, logo last.
#include "scenes/intro_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "assets/texture_bank.h"
#include "scenes/flat_quads.h"
#include "shell/frame_clock.h"
#include "shell/overlay_2d.h"

namespace IntroScene {

namespace {

// Scene ms from which (or after which) each layer changes.
constexpr int kNoiseRiseEndMs = 3000;
// The swarm's phases start moving 800 ms before the swarm is first drawn, so it appears already in
// motion.
constexpr int kSwarmPhasesMs = 5800;
constexpr int kNoiseFadeMs = 6200;  // noise fades, scroller shown and fades in
constexpr int kSwarmMs = 6600;
constexpr int kLinesMs = 7200;
// Before this time the noise is drawn and its jitter can jump; after it neither happens.
constexpr int kNoiseGoneMs = 7400;
constexpr int kLogoMs = 7600;
constexpr int kWobbleMs = 10000;

void grey(float level, float alpha) { glColor4f(level, level, level, alpha); }

// Levels clamp on the frame after they cross: the noise rising at 0.01 per step reaches 0.6 after
// about 60 steps, then holds from 3000 ms until it starts to fall after 6200 ms.
void updateLevels(IntroState& s, float step) {
    if (s.introMs < kNoiseRiseEndMs) {
        if (s.noiseLevel >= 0.6f)
            s.noiseLevel = 0.6f;
        else
            s.noiseLevel += 0.01f * step;
    }
    if (s.introMs > kNoiseFadeMs) {
        if (s.noiseLevel > 0.0f)
            s.noiseLevel -= 0.01f * step;
        else
            s.noiseLevel = 0.0f;
        if (s.scrollLevel >= 0.6f)
            s.scrollLevel = 0.6f;
        else
            s.scrollLevel += 0.005f * step;
        // The scroll level reaches 0.6 after about 120 steps, while the offset keeps growing for
        // as long as the scene runs.
        s.scrollOffset += 0.0022222223f * step;
    }
}

// The last threshold passed wins: at 3150 ms the first two pass and the index is 2; past 3400 ms
// it is 0, which hides the symbol.
void updateSymbolIndex(IntroState& s) {
    const int thresholds[] = {3000, 3100, 3200, 3300, 3400};
    const int index[] = {1, 2, 3, 4, 0};
    for (int k = 0; k < 5; ++k)
        if (s.introMs > thresholds[k]) s.symbolIndex = index[k];
}

// At most one jump per frame, one per entry of jumpTimes; both offsets are drawn from the shared
// generator and scaled by 0.75.
void updateMapJump(IntroState& s, RandomGenerator& random) {
    if (s.jumpIndex < IntroState::kJumps && s.introMs > s.jumpTimes[s.jumpIndex]) {
        s.mapJitter.x = (random.unit() * 0.2f - 0.1f) * 0.75f;
        s.mapJitter.y = (random.unit() * 0.2f - 0.1f) * 0.75f;
        ++s.jumpIndex;
    }
}

// The map dims towards the eye until its level passes 0.3, then holds and recedes.
void updateMapDrift(IntroState& s, float step) {
    // Both movements are scaled by the depth rate and scale: towards the eye at 0.5 per step while
    // dimming, then back at 1/6 per step once held.
    if (s.mapLevel > 0.3f) {
        s.mapLevel -= 0.002f * step;
        s.mapDepth += step * 0.5f * s.mapDepthRate * s.mapDepthScale;
    } else {
        s.mapLevel = 0.3f;
        s.mapDepth -= step * 0.16666667f * s.mapDepthRate * s.mapDepthScale;
    }
}

void updateLogo(IntroState& s, float step) {
    // Rows turn from the last row upwards: with foldRows 3 the last three rows turn; each angle
    // stops at 1.9 rad, just past π/2, so the lift 0.5 sin(angle) peaks and then eases back
    // slightly.
    for (int r = IntroState::kLogoRows - 1; r >= IntroState::kLogoRows - s.foldRows; --r)
        s.foldAngle[r] = std::min(s.foldAngle[r] + 0.02f * step, 1.9f);
    if (s.introMs > kWobbleMs) {
        s.lineSpread += 0.0016666667f * step;
        s.lineLevel = std::max(s.lineLevel - 0.0033333334f * step, 0.0f);
        s.wobblePhase.x += 0.01f * step;
        s.wobblePhase.y += 0.01f * step * 1.5f;
        s.wobbleAmp.x += 0.00083333335f * step;
        s.wobbleAmp.y += 0.00044444445f * step;
        s.logoLevel = std::max(s.logoLevel - 0.00066666666f * step, 0.0f);
        // Bounded by the grid's size, so an unbuilt grid leaves the wobble untouched.
        const int count = std::min<int>(IntroState::kLogoVertices, static_cast<int>(s.logoGrid.size()));
        for (int k = 0; k < count; ++k) {
            const float x = s.logoGrid[k].x, y = s.logoGrid[k].y;
            const float fk = static_cast<float>(k);
            // The offset is proportional to the vertex's own x (and y below), so the column at x 0
            // and the row at y 0 stay still while the far edges swing most.
            s.wobbledGrid[k].x = x + std::sin(2.0f * s.wobblePhase.x + 0.02f * fk) * 4.0f * s.wobbleAmp.x * x;
            s.wobbledGrid[k].y = y + std::cos(2.0f * s.wobblePhase.y + 0.01f * fk) * 2.0f * s.wobbleAmp.y * y;
        }
    } else {
        // Before the wobble the logo fades in up to 0.8 at 0.004 per step, about 200 steps; after
        // it, it fades out to 0.
        s.logoLevel = std::min(s.logoLevel + 0.004f * step, 0.8f);
    }
}

// No identity load here: it relies on draw having just reset the matrix; the −0.5 shift centres
// the 2.2-wide quad on −1.1..1.1, plus the jitter.
void drawMap(const IntroState& s) {
    textureBank().bind("KARTE");
    grey(s.mapLevel, 0.5f);
    glTranslatef(s.mapJitter.x - 0.5f, s.mapJitter.y - 0.5f, s.mapDepth - 0.01f);
    drawQuad({{-0.6f, -0.6f, 1, 1}, {-0.6f, 1.6f, 1, 0}, {1.6f, 1.6f, 0, 0}, {1.6f, -0.6f, 0, 1}});
}

void drawNoise(const IntroState& s) {
    const float jx = s.noiseJitter.x, jy = s.noiseJitter.y;
    textureBank().bind("NOISE");
    grey(s.noiseLevel, 1.0f);
    drawNoiseQuad(jx, jy);
}

// Symbol n (1..4) is a quarter of the picture, scaled and skewed by the noise jitter.
void drawSymbol(const IntroState& s, float cx, float cy) {
    const float jx = s.noiseJitter.x, jy = s.noiseJitter.y;
    const float h = 0.15f;
    // The divisor shrinks the jitter into a small skew that moves opposite corners in opposite
    // directions.
    const float ex = jx / s.symbolJitterDivisor, ey = jy / s.symbolJitterDivisor;
    // The scale stays on the overlay matrix after this returns, even when no symbol is drawn; draw
    // loads the identity again before the scroller, so it goes no further.
    glScalef(1.0f + jx, 1.0f + jy, 1.0f);
    float ua, ub, va, vb;
    switch (s.symbolIndex) {
        case 1: ua = 0.0f, ub = 0.5f, va = 0.0f, vb = 0.5f; break;
        case 2: ua = 0.5f, ub = 1.0f, va = 0.0f, vb = 0.5f; break;
        case 3: ua = 0.5f, ub = 1.0f, va = 0.5f, vb = 1.0f; break;
        case 4: ua = 0.0f, ub = 0.5f, va = 0.5f, vb = 1.0f; break;
        default: return;
    }
    drawQuad({{cx + ex - h, cy - h - ey, ua, va},
              {cx - h - ex, cy + h + ey, ua, vb},
              {cx + ex + h, cy + h - ey, ub, vb},
              {cx + h - ex, cy - h - ey, ub, va}});
}

// Two bands of one texture scrolling in opposite directions; the texture repeats.
void drawScroller(const IntroState& s) {
    const float o = s.scrollOffset;
    textureBank().bind("SCROLL1");
    grey(s.scrollLevel, 1.0f);
    // The first band takes the texture's lower 0.39 in v and scrolls with +offset, the second its
    // upper part with −offset; u beyond 1 repeats the texture.
    drawQuad({{0, 0.1f, o, 0}, {0, 0.1488f, o, 0.39f}, {1, 0.1488f, o + 1.0f, 0.39f}, {1, 0.1f, o + 1.0f, 0}});
    drawQuad({{0, 0.1488f, -o, 0.39f}, {0, 0.225f, -o, 1}, {1, 0.225f, 1.0f - o, 1}, {1, 0.1488f, 1.0f - o, 0.39f}});
}

void drawSwarm(const IntroState& s) {
    glLoadIdentity();
    textureBank().bind("FLARE");
    glColor4f(0.4f, 0.4f, 0.5f, 1.0f);
    // Every flare is placed after this one translation, at the swarm depth, which recedes towards
    // −0.7.
    glTranslatef(0.2f, 0.0f, s.swarmDepth);
    glBegin(GL_QUADS);
    // All flares share one GL_QUADS batch.
    for (int i = 0; i < s.swarmCount; ++i) {
        const IntroVertex p = swarmFlarePosition(s.swarmPhase, i);
        flareCorners(p.x, p.y, p.z);
    }
    glEnd();
}

void drawLines(const IntroState& s) {
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    grey(s.linesDrawnLevel, 0.0f);
    glBegin(GL_LINES);
    // The two lines sit at −0.3 + spread and −0.45 − spread, so they move apart by twice each
    // change of spread, each running from y 1.2 down to lineEnd as it falls to −1.0.
    for (float x : {s.linesDrawnSpread - 0.3f, -0.45f - s.linesDrawnSpread}) {
        glVertex3f(x, 1.2f, -0.5f);
        glVertex3f(x, s.lineEnd, -0.5f);
    }
    glEnd();
}

// The 19 x 7 cells of the logo grid; a row's fold lifts its corners towards the eye.
void drawLogo(const IntroState& s) {
    glEnable(GL_TEXTURE_2D);
    textureBank().bind("ZEL");
    grey(s.logoLevel, 0.0f);
    glTranslatef(-0.87f, -0.65f, -1.5f);
    if (static_cast<int>(s.logoGrid.size()) < IntroState::kLogoVertices) return;  // not built
    const bool wobbled = s.introMs > kWobbleMs;
    auto corner = [&](int r, int c) {
        const int k = r * IntroState::kLogoColumns + c;
        const IntroVertex& rest = s.logoGrid[k];
        // After 10000 ms the wobbled x and y replace the rest ones; z always comes from the rest
        // grid plus the row's fold lift.
        const float x = wobbled ? s.wobbledGrid[k].x : rest.x;
        const float y = wobbled ? s.wobbledGrid[k].y : rest.y;
        // Texture coordinates follow the grid indices, not the wobbled positions, so the picture
        // bends with the mesh.
        glTexCoord2f(static_cast<float>(c) * 0.1429f, static_cast<float>(r) * 0.05f);
        glVertex3f(x, y, rest.z + 0.5f * std::sin(s.foldAngle[r]));
    };
    glBegin(GL_QUADS);
    for (int r = 0; r < IntroState::kLogoRows - 1; ++r) {
        for (int c = 0; c < IntroState::kLogoColumns - 1; ++c) {
            corner(r, c);
            corner(r + 1, c);
            corner(r + 1, c + 1);
            corner(r, c + 1);
        }
    }
    glEnd();
}

}  // namespace

IntroState& state() {
    static IntroState instance;
    return instance;
}

void fillLogoGrid(IntroState& s) {
    // Every vertex is created first and then overwritten, with spacing 0.03125 in x and 0.05 in y,
    // all at z 0.
    s.logoGrid.assign(IntroState::kLogoVertices, IntroVertex{});
    for (int r = 0; r < IntroState::kLogoRows; ++r)
        for (int c = 0; c < IntroState::kLogoColumns; ++c)
            s.logoGrid[r * IntroState::kLogoColumns + c] = {static_cast<float>(c) * 0.03125f,
                                                            static_cast<float>(r) * 0.05f, 0.0f};
}

void buildLogoGrid() { fillLogoGrid(state()); }

// Swapping with an empty vector releases its storage, which clear would keep.
void releaseLogoGrid() { std::vector<IntroVertex>().swap(state().logoGrid); }

IntroVertex swarmFlarePosition(const float phase[3], int i) {
    const float p0 = phase[0], p1 = phase[1], p2 = phase[2];
    const float fi = static_cast<float>(i);
    // Each axis multiplies two waves whose phase shifts with the flare index, so neighbouring
    // flares lie close along a curve; x stays within ±0.5, y within ±0.3, z within ±1.9.
    return {std::cos(2.0f * p0 + 0.1f * fi) * std::sin(p0 + 0.025f * fi + 0.1f) * 0.5f,
            std::sin(0.45f - 0.1f * fi + p1) * std::sin(p1 + 0.075f * fi) * 0.3f,
            std::cos(p2 - 0.01f * fi) * std::sin(p2 + 0.03f * fi - 0.25f) * 1.9f};
}

void update(IntroState& s, int deltaMs, float step, RandomGenerator& random) {
    // Cleared here, after render has read it for its one-time setup.
    s.firstFrame = false;
    s.introMs += deltaMs;
    s.stepAccumulator += step;
    if (s.introMs > kSwarmPhasesMs) {
        s.swarmPhase[0] += 0.01f * step;
        s.swarmPhase[1] += 0.01f * step * 1.5f;
        s.swarmPhase[2] += 0.01f * step * 1.2f;
    }
    updateLevels(s, step);
    updateSymbolIndex(s);
    updateMapJump(s, random);
    // The step count is shared: before 7400 ms only the noise jump resets it and after 7600 ms
    // only the fold does; in between it keeps gathering.
    if (s.introMs > kLogoMs && s.stepAccumulator > 4.0f) {
        s.stepAccumulator = 0.0f;
        s.foldRows = std::min(s.foldRows + 1, IntroState::kLogoRows);
    }
    // The map drifts only after its first jump, which is also when draw starts showing it.
    if (s.jumpIndex > 0) updateMapDrift(s, step);
    if (s.introMs < kNoiseGoneMs && s.stepAccumulator >= 10.0f) {
        s.noiseJitter.x = random.unit() * 0.5f - 0.2f;
        s.noiseJitter.y = random.unit() * 0.5f - 0.2f;
        s.stepAccumulator = 0.0f;
    }
    if (s.introMs > kSwarmMs) s.swarmDepth = std::max(s.swarmDepth - 0.0025f * step, -0.7f);
    if (s.introMs > kLinesMs) {
        s.lineEnd = std::max(s.lineEnd - 0.0125f * step, -1.0f);
        // The drawn copies are taken before updateLogo changes the originals, so the lines show
        // the previous frame's spread and level.
        s.linesDrawnSpread = s.lineSpread;
        s.linesDrawnLevel = s.lineLevel;
        if (s.introMs > kLogoMs) updateLogo(s, step);
    }
}

void draw(const IntroState& s) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);  // and off it stays: later scenes rely on it

    // Clears the matrix for drawMap, which translates without loading the identity itself.
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    if (s.jumpIndex > 0) drawMap(s);

    Overlay2D::push();
    glLoadIdentity();
    if (s.introMs < kNoiseGoneMs) drawNoise(s);
    if (s.symbolIndex != 0) {
        textureBank().bind("SYMBOLS");
        drawSymbol(s, 0.5f, 0.375f);  // in the noise's colour
    }
    // Drops the symbol's scale before the scroller.
    glLoadIdentity();
    if (s.introMs > kNoiseFadeMs) drawScroller(s);
    Overlay2D::pop();
    glMatrixMode(GL_MODELVIEW);

    // Additive for the flares, so overlapping flares brighten each other.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (s.introMs > kSwarmMs) drawSwarm(s);

    // Alpha 0 from here on: the lines and the logo add their colour to the picture.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (s.introMs > kLinesMs) {
        drawLines(s);
        if (s.introMs > kLogoMs) drawLogo(s);
    }
    glEnable(GL_DEPTH_TEST);
}

void render() {
    IntroState& s = state();
    // Runs only before update clears the flag: lighting goes off and the show generator is seeded
    // from the clock before its first draw.
    if (s.firstFrame) {
        glDisable(GL_LIGHTING);
        seedShowRandomFromClock();
    }
    const FrameClock& clock = frameClock();
    update(s, clock.frameDeltaMs(), clock.frameStep(), showRandom());
    draw(s);
}

}  // namespace IntroScene
