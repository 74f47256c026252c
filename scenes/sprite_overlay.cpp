// The sprite overlay: the sprites move 0.01 units a frame step towards the eye, the
// flare 0.015384615; every picture is added to the intro beneath it.
#include "scenes/sprite_overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "assets/texture_bank.h"
#include "scenes/flat_quads.h"
#include "shell/frame_clock.h"

namespace SpriteOverlay {

namespace {

// A square of 1.1 in the plane z = 0, facing the eye.
void spriteQuad() {
    drawQuad({{-0.55f, -0.55f, 0.0f, 1.0f}, {-0.55f, 0.55f, 0.0f, 0.0f}, {0.55f, 0.55f, 1.0f, 0.0f},
              {0.55f, -0.55f, 1.0f, 1.0f}});
}

}  // namespace

SpriteOverlayState& state() {
    static SpriteOverlayState instance;
    return instance;
}

const char* spriteKey(int i) {
    static const char* const keys[SpriteOverlayState::kSprites] = {"GRAPE", "BEER", "FAHRRAD",
                                                                   "FAHRRAD1", "FEUER"};
    return keys[i];
}

void choosePaths(SpriteOverlayState& s, RandomGenerator& random) {
    for (Sprite& sprite : s.sprites) {
        sprite.spin = random.unit() * 360.0f;
        // The spin in degrees goes into sine and cosine as if it were radians.
        sprite.direction[0] = std::sin(sprite.spin + 45.0f);
        sprite.direction[1] = std::cos(sprite.spin);
        sprite.startDepth = -(random.unit() * 7.0f + 4.0f);
        sprite.depth = sprite.startDepth;
        random.next();  // drawn and discarded
        sprite.progress = 0.0f;
        sprite.alpha = 0.0f;
    }
}

void prepare() {
    seedShowRandomFromClock();
    choosePaths(state(), showRandom());
}

void update(SpriteOverlayState& s, float step) {
    for (Sprite& sprite : s.sprites) {
        sprite.progress += 0.004f * step;
        sprite.depth += 0.01f * step;
        sprite.alpha = 1.0f - sprite.depth / sprite.startDepth;
    }
    s.flareDepth = std::min(s.flareDepth + 0.015384615f * step, -0.05f);
}

void draw(const SpriteOverlayState& s) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < SpriteOverlayState::kSprites; ++i) {
        const Sprite& sprite = s.sprites[i];
        if (!(sprite.depth < 0.0f)) continue;  // passed the eye
        glLoadIdentity();
        textureBank().bind(spriteKey(i));
        const float along = sprite.progress - 2.0f;
        glTranslatef(sprite.direction[0] * along, sprite.direction[1] * along, sprite.depth);
        glRotatef(sprite.spin, 0.0f, 0.0f, 1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, sprite.alpha);
        spriteQuad();
    }
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, s.flareDepth);
    glRotatef(s.flareDepth * 10.0f, 0.0f, 0.0f, 1.0f);
    textureBank().bind("FLARE");
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    spriteQuad();
}

void render() {
    update(state(), frameClock().frameStep());
    draw(state());
}

}  // namespace SpriteOverlay
