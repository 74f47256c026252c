// Quads shared by the flat layers of the scenes.
#include "scenes/flat_quads.h"

#include <GL/gl.h>

#include "shell/overlay_2d.h"

// The texture coordinate is given before each vertex so that corner keeps it.
void drawQuad(const QuadCorner (&corners)[4]) {
    glBegin(GL_QUADS);
    for (const QuadCorner& c : corners) {
        glTexCoord2f(c.u, c.v);
        glVertex2f(c.x, c.y);
    }
    glEnd();
}

// Emits vertices only, no glBegin; u runs from 1 on the left to 0 on the right and v from 1 at the
// bottom to 0 at the top, so the picture is turned half a turn.
void flareCorners(float x, float y, float z) {
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x - 0.1f, y - 0.1f, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x - 0.1f, y + 0.1f, z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x + 0.1f, y + 0.1f, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x + 0.1f, y - 0.1f, z);
}

// Along x the quad spans jx − 0.4 to jx + 1.3, so for jitter in −0.2..0.3 it always reaches from
// −0.1 or less to 1.1 or more.
void drawNoiseQuad(float jx, float jy) {
    drawQuad({{jx - 0.4f, jy - 0.4f, 0.0f, 1.0f},
              {jx - 0.4f, jy + 1.0f, 0.0f, 0.0f},
              {jx + 1.3f, jy + 1.0f, 1.0f, 0.0f},
              {jx + 1.3f, jy - 0.4f, 1.0f, 1.0f}});
}

// Pushes the overlay matrices, so every call needs its matching Overlay2D::pop.
void beginBlendedOverlayLayer() {
    Overlay2D::push();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}
