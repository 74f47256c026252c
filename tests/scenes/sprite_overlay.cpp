// The sprite overlay's arithmetic: the seeded paths (three draws per sprite, the third
// discarded), the motion and alpha of the sprites, and the flare's stop at -0.05.
#include "scenes/sprite_overlay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SpriteOverlayUpdate, SeededPathsTakeTheSpinAndStartDepthAndDiscardTheThirdDraw) {
    RandomGenerator random;
    random.seed(1);  // 41, 18467, 6334, 26500, 19169, 15724, ...
    SpriteOverlayState s;
    SpriteOverlay::choosePaths(s, random);
    const struct {
        int spinDraw, depthDraw;
    } draws[] = {{41, 18467}, {26500, 19169}, {11478, 29358}, {24464, 5705}, {23281, 16827}};
    for (int i = 0; i < SpriteOverlayState::kSprites; ++i) {
        const Sprite& sprite = s.sprites[i];
        const float spin = static_cast<float>(draws[i].spinDraw) / 32768.0f * 360.0f;
        EXPECT_FLOAT_EQ(sprite.spin, spin) << i;
        EXPECT_FLOAT_EQ(sprite.startDepth, -(static_cast<float>(draws[i].depthDraw) / 32768.0f * 7.0f + 4.0f)) << i;
        EXPECT_EQ(sprite.depth, sprite.startDepth);
        EXPECT_GT(sprite.startDepth, -11.0f);
        EXPECT_LE(sprite.startDepth, -4.0f);
        // The spin in degrees is taken as radians by the direction.
        EXPECT_FLOAT_EQ(sprite.direction[0], std::sin(spin + 45.0f)) << i;
        EXPECT_FLOAT_EQ(sprite.direction[1], std::cos(spin)) << i;
        EXPECT_EQ(sprite.progress, 0.0f);
        EXPECT_EQ(sprite.alpha, 0.0f);
    }
    EXPECT_FLOAT_EQ(s.sprites[0].spin, 0.450439453125f);
    EXPECT_FLOAT_EQ(s.sprites[0].startDepth, -7.944976806640625f);
    EXPECT_EQ(random.next(), 491);  // fifteen draws taken
}

TEST(SpriteOverlayUpdate, SpritesComeNearerAndFadeInAndGoOnMovingPastTheEye) {
    SpriteOverlayState s;
    Sprite& sprite = s.sprites[0];
    sprite.startDepth = sprite.depth = -4.0f;
    const struct {
        float depth, progress, alpha;
    } frames[] = {{-3.92f, 0.032f, 0.02f}, {-2.0f, 0.8f, 0.5f}, {0.0f, 1.6f, 1.0f}, {0.08f, 1.632f, 1.02f}};
    const float steps[] = {8.0f, 192.0f, 200.0f, 8.0f};
    for (int k = 0; k < 4; ++k) {
        SpriteOverlay::update(s, steps[k]);
        EXPECT_NEAR(sprite.depth, frames[k].depth, 1e-5f) << k;
        EXPECT_NEAR(sprite.progress, frames[k].progress, 1e-5f) << k;
        EXPECT_NEAR(sprite.alpha, frames[k].alpha, 1e-5f) << k;
    }
}

TEST(SpriteOverlayUpdate, TheFlareStopsAtMinus0_05InTheFrameThatWouldPassIt) {
    SpriteOverlayState s;
    EXPECT_EQ(s.flareDepth, -14.0f);
    SpriteOverlay::update(s, 1.0f);
    EXPECT_FLOAT_EQ(s.flareDepth, -14.0f + 0.015384615f);
    s.flareDepth = -0.06f;
    SpriteOverlay::update(s, 1.0f);  // would reach -0.0446
    EXPECT_EQ(s.flareDepth, -0.05f);
    SpriteOverlay::update(s, 80.0f);
    EXPECT_EQ(s.flareDepth, -0.05f);
    // About 11.3 s at 80 steps a second from -14 to the stop.
    SpriteOverlayState fresh;
    int frames = 0;
    while (fresh.flareDepth < -0.05f) {
        SpriteOverlay::update(fresh, 0.8f);  // 10 ms frames
        ++frames;
    }
    EXPECT_NEAR(frames * 10, 11330, 20);
}

}  // namespace
