// The intro and the sprite overlay read back from a real GL window: frames of the show
// run offline at known times, and single draws of a chosen state with only the layer
// under test lit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/texture_bank.h"
#include "scenes/intro_scene.h"
#include "scenes/sprite_overlay.h"
#include "tests/support/offline_show.h"

namespace {

// Rows of the picture band (between the letterbox bars) for a window height.
int bandTop(int height) { return static_cast<int>(std::ceil(0.04f / 0.75f * height)); }
int bandBottom(int height) { return static_cast<int>(0.71f / 0.75f * height) - 1; }

class IntroFrames : public testing::Test {
protected:
    void start(int width, int height) {
        ASSERT_TRUE(show.start(width, height)) << "no GL window or no DATA in the build folder";
    }
    OfflineShow show;
};

TEST_F(IntroFrames, NoiseCoversThePictureBandAtTwoSeconds) {
    start(160, 120);
    show.runTo(2000, 20);
    const Pixels p = show.pixels();
    const int top = bandTop(p.height), bottom = bandBottom(p.height);
    const int blocks = 8;
    for (int by = 0; by < blocks; ++by) {
        for (int bx = 0; bx < blocks; ++bx) {
            const int y0 = top + (bottom - top + 1) * by / blocks, y1 = top + (bottom - top + 1) * (by + 1) / blocks;
            const int x0 = p.width * bx / blocks, x1 = p.width * (bx + 1) / blocks;
            long sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) sum += brightness(p.at(x, y));
            EXPECT_GT(sum / ((y1 - y0) * (x1 - x0)), 10) << "block " << bx << ", " << by;
        }
    }
    for (int x = 0; x < p.width; ++x) {
        EXPECT_EQ(brightness(p.at(x, 0)), 0);
        EXPECT_EQ(brightness(p.at(x, p.height - 1)), 0);
    }
}

// Pearson correlation of two equally long series.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= a.size(), mb /= b.size();
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb + 1e-12);
}

// Where texture point (a, b) of a quad (a along u, b along v, both 0..1) lands, for the
// corners p[0..3] at (0, 0), (0, 1), (1, 1), (1, 0): the quad is drawn as two triangles,
// split along the diagonal p0-p2 or (on other GL implementations) p1-p3.
void quadPoint(const float (&p)[4][2], float a, float b, bool otherDiagonal, float& x, float& y) {
    float w[4] = {0, 0, 0, 0};
    if (!otherDiagonal) {
        if (b >= a)
            w[0] = 1 - b, w[1] = b - a, w[2] = a;
        else
            w[0] = 1 - a, w[2] = b, w[3] = a - b;
    } else {
        if (a + b <= 1)
            w[0] = 1 - a - b, w[1] = b, w[3] = a;
        else
            w[1] = 1 - a, w[2] = a + b - 1, w[3] = 1 - b;
    }
    x = y = 0;
    for (int k = 0; k < 4; ++k) x += w[k] * p[k][0], y += w[k] * p[k][1];
}

// Which quarter of the SYMBOLS picture the frame shows: the quad's inside is sampled on
// screen and compared with each quarter of the picture.
int quarterOnScreen(const Pixels& p, const IntroState& s) {
    const NamedTexture* symbols = textureBank().find("SYMBOLS");
    if (!symbols) return -1;
    const float jx = s.noiseJitter.x, jy = s.noiseJitter.y;
    const float h = 0.15f, cx = 0.5f, cy = 0.375f;
    const float ex = jx / 12.0f, ey = jy / 12.0f;
    // The corners in window pixels: overlay space scaled by the jitter.
    float corners[4][2] = {{cx + ex - h, cy - h - ey}, {cx - h - ex, cy + h + ey},
                           {cx + ex + h, cy + h - ey}, {cx + h - ex, cy - h - ey}};
    for (auto& c : corners) c[0] *= (1 + jx) * p.width, c[1] *= (1 + jy) / 0.75f * p.height;
    const float quarterU[4] = {0.0f, 0.5f, 0.5f, 0.0f}, quarterV[4] = {0.0f, 0.0f, 0.5f, 0.5f};
    int best = -1;
    double bestScore = 0.8;  // below this nothing is recognised (the quarters share rings and cross)
    for (bool otherDiagonal : {false, true}) {
        std::vector<double> screen, texture[4];
        for (int i = 0; i <= 40; ++i) {
            for (int j = 0; j <= 40; ++j) {
                const float a = 0.05f + 0.9f * i / 40, b = 0.05f + 0.9f * j / 40;
                float x = 0, y = 0;
                quadPoint(corners, a, b, otherDiagonal, x, y);
                const int px = static_cast<int>(x), py = static_cast<int>(y);
                if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
                screen.push_back(brightness(p.at(px, py)));
                for (int q = 0; q < 4; ++q) {
                    const int tx = std::min(symbols->width - 1, static_cast<int>((quarterU[q] + 0.5f * a) * symbols->width));
                    const int ty = std::min(symbols->height - 1, static_cast<int>((quarterV[q] + 0.5f * b) * symbols->height));
                    const unsigned char* t = &symbols->pixels[(static_cast<std::size_t>(ty) * symbols->width + tx) * 4];
                    texture[q].push_back((t[0] + t[1] + t[2]) / 3.0);
                }
            }
        }
        for (int q = 0; q < 4; ++q) {
            const double score = correlation(screen, texture[q]);
            if (score > bestScore) best = q + 1, bestScore = score;
        }
    }
    return best;
}

TEST_F(IntroFrames, TheFourSymbolsShowTheirQuartersInTurn) {
    start(320, 240);
    const struct {
        int ms, quarter;
    } frames[] = {{3050, 1}, {3150, 2}, {3250, 3}, {3350, 4}};
    for (const auto& f : frames) {
        show.runTo(f.ms, 20);
        ASSERT_EQ(IntroScene::state().symbolIndex, f.quarter);
        EXPECT_EQ(quarterOnScreen(show.pixels(), IntroScene::state()), f.quarter) << f.ms;
    }
}

TEST_F(IntroFrames, TheTwoLinesReachDownThroughThePictureAfterEightSeconds) {
    start(320, 240);
    show.runTo(9500, 20);
    const Pixels p = show.pixels();
    // At z -0.5 the lines at x -0.3 and -0.45 land at 0.8 and 0.95 of the width (x is
    // mirrored); the lines add a grey of 0.7 to whatever is beneath.
    for (int column : {256, 304}) {
        for (int y = bandTop(p.height); y <= bandBottom(p.height); ++y) {
            const int level = std::max(brightness(p.at(column - 1, y)), brightness(p.at(column, y)));
            EXPECT_GE(level, 170) << "column " << column << " row " << y;
        }
    }
}

// A state after 7600 ms in which only the logo gives light.
IntroState logoOnly() {
    IntroState s;
    s.firstFrame = false;
    s.introMs = 9000;
    s.swarmCount = 0;
    s.linesDrawnLevel = 0.0f;
    s.logoLevel = 0.8f;
    IntroScene::fillLogoGrid(s);
    return s;
}

struct LitBox {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, count = 0;
};

LitBox litBox(const Pixels& p) {
    LitBox box;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (brightness(p.at(x, y)) > 24) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

Pixels drawAlone(const IntroState& s, int width, int height) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    IntroScene::draw(s);
    return readBackBuffer(width, height);
}

TEST_F(IntroFrames, TheLogoStandsRightOfCentreAndItsTopRowsPeelTowardsTheViewer) {
    start(320, 240);
    // Flat: x -0.87..-0.65 and y -0.65..0.3 at z -1.5 land at 71.7..79 % of the width
    // and 36.7..78.9 % of the height from the top.
    const LitBox flat = litBox(drawAlone(logoOnly(), 320, 240));
    ASSERT_GT(flat.count, 300);
    EXPECT_NEAR(flat.left, 0.717 * 320, 3);
    EXPECT_NEAR(flat.right, 0.79 * 320, 3);
    EXPECT_NEAR(flat.top, 0.367 * 240, 3);
    EXPECT_NEAR(flat.bottom, 0.789 * 240, 3);

    IntroState peeled = logoOnly();
    peeled.foldRows = 5;
    for (int r = 15; r < 20; ++r) peeled.foldAngle[r] = 1.5707964f;  // half a unit nearer
    const LitBox folded = litBox(drawAlone(peeled, 320, 240));
    // The top row is now at z -1.0: y 0.3 lands at 30 % of the height from the top.
    EXPECT_NEAR(folded.top, 0.3 * 240, 3);
    EXPECT_NEAR(folded.bottom, flat.bottom, 1);  // the lower rows stay where they were
}

TEST_F(IntroFrames, TheFlareFillsThePictureNearTheEndOfStateOne) {
    start(160, 120);
    EXPECT_EQ(show.runTo(22900, 20), 1);
    const Pixels p = show.pixels();
    for (int y = bandTop(p.height); y <= bandBottom(p.height); y += 3)
        for (int x = 0; x < p.width; x += 3) EXPECT_GE(brightness(p.at(x, y)), 160) << x << ", " << y;
}

TEST_F(IntroFrames, TheIntroSeedsTheGeneratorInItsFirstFrameAndTurnsLightingOff) {
    start(160, 120);
    showRandom().seed(12345);  // as the sprite overlay's preparation left it, say
    glEnable(GL_LIGHTING);
    show.frameAt(0);  // no draws in the first frame: the seed is the calendar time, 1
    EXPECT_EQ(showRandom().state, 1u);
    EXPECT_FALSE(IntroScene::state().firstFrame);
    glEnable(GL_LIGHTING);
    IntroScene::render();  // only the first frame turns it off
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(IntroFrames, TheGlStateEachSceneLeavesBehind) {
    start(160, 120);
    const struct {
        int introMs;
        bool texturing;
    } times[] = {{1000, true}, {7300, false}, {8000, true}};
    for (const auto& t : times) {
        IntroState s = logoOnly();
        s.introMs = t.introMs;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        drawAlone(s, 160, 120);
        GLint source = 0, destination = 0;
        GLboolean depthWrites = GL_TRUE;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << t.introMs;
        EXPECT_EQ(source, GL_ONE);
        EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(depthWrites, GL_FALSE);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_TEXTURE_2D)), t.texturing) << t.introMs;
    }

    glEnable(GL_LIGHTING);
    SpriteOverlay::draw(SpriteOverlay::state());
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
