// The flare and sprite overlay drawn over the intro in state 1: five pictures fly at the
// viewer on random straight paths and one large flare comes from far behind them. Its
// state is one struct; `update` moves it one frame and `draw` turns it into GL calls.
#pragma once

#include "scenes/random.h"

struct Sprite {
    float spin = 0.0f;             // degrees about the view axis, fixed
    float direction[2] = {0, 0};   // the line it moves along, fixed
    float startDepth = 0.0f;       // in (-11, -4]
    float depth = 0.0f;
    float progress = 0.0f;         // how far along `direction` it has moved
    float alpha = 0.0f;            // 1 - depth / startDepth
};

struct SpriteOverlayState {
    static constexpr int kSprites = 5;
    Sprite sprites[kSprites];
    float flareDepth = -14.0f;
};

namespace SpriteOverlay {

// The overlay's one state, for the show.
SpriteOverlayState& state();

void prepare();  // reseeds the generator and chooses the sprites' paths while loading
void render();   // draws one frame in state 1, after the intro

// Three draws per sprite in turn: the spin, the start depth, and one discarded.
void choosePaths(SpriteOverlayState& s, RandomGenerator& random);
// One frame's motion; the flare stops at -0.05, in the frame that would pass it.
void update(SpriteOverlayState& s, float step);
// The sprites in front of the eye and the flare. Leaves blending on (GL_SRC_ALPHA,
// GL_ONE), depth testing and lighting off and texturing on.
void draw(const SpriteOverlayState& s);

// The texture of sprite i.
const char* spriteKey(int i);

}  // namespace SpriteOverlay
