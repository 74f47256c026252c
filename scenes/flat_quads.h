// Quads that several scenes draw alike: a textured quad given corner by corner, a flare
// sprite, the jittered full-screen noise, and the start of a blended picture layer in
// overlay space.
#pragma once

// A quad's corner: position, then texture coordinate.
struct QuadCorner {
    float x, y, u, v;
};

// One textured quad in the plane z = 0, corners in drawing order (one GL_QUADS batch).
void drawQuad(const QuadCorner (&corners)[4]);

// The four corners of a flare sprite of side 0.2 centred at (x, y, z), facing the eye,
// inside a GL_QUADS batch the caller opens (one batch for many flares, or one each).
void flareCorners(float x, float y, float z);

// The noise picture on a quad moved by a random jitter; whatever the jitter (x and y in
// -0.2..0.3), it covers the whole overlay space. The caller binds the texture and sets
// the colour.
void drawNoiseQuad(float jitterX, float jitterY);

// Enters overlay space for a layer of blended pictures: blending "over", no culling, no
// lighting, texturing on. Leave it with Overlay2D::pop.
void beginBlendedOverlayLayer();
