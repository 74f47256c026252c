// The flat overlay space for full-screen layers (x 0..1 left to right, y 0..0.75 top to
// bottom, not mirrored), the letterbox bars and the tint over the picture band.
#pragma once

namespace Overlay2D {

constexpr float kTopBarEnd = 0.04f;       // the picture band runs from here...
constexpr float kBottomBarStart = 0.71f;  // ...to here
constexpr float kBottom = 0.75f;

// Enters overlay space; the model-view matrix is left selected.
void push();
// Leaves it; the projection matrix is left selected.
void pop();
// The two black bars; leaves texturing, blending and lighting off and culling on.
void drawLetterbox();
// A blended quad over the picture band; leaves blending off and lighting, culling and
// texturing on.
void drawTint(float r, float g, float b, float a);

}  // namespace Overlay2D
