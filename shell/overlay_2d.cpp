// Overlay space, letterbox bars and the picture-band tint.
#include "shell/overlay_2d.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Overlay2D {

void push() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is kBottom and top is 0, so y grows downwards and 0.75 is the 4:3 height for a width
    // of 1.
    gluOrtho2D(0.0, 1.0, static_cast<double>(kBottom), 0.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Pops in the reverse order of push; each push needs exactly one pop, or the matrix stacks drift.
void pop() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void drawLetterbox() {
    push();
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    // Blending is off, so the zero alpha has no effect and the bars come out solid black.
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    // Two quads: the top bar from 0 to kTopBarEnd, then the bottom bar from kBottomBarStart to
    // kBottom.
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, kTopBarEnd);
    glVertex2f(0.0f, kTopBarEnd);
    glVertex2f(0.0f, kBottomBarStart);
    glVertex2f(1.0f, kBottomBarStart);
    glVertex2f(1.0f, kBottom);
    glVertex2f(0.0f, kBottom);
    glEnd();
    pop();
    glEnable(GL_CULL_FACE);
}

void drawTint(float r, float g, float b, float a) {
    push();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, kTopBarEnd);
    glVertex2f(1.0f, kTopBarEnd);
    glVertex2f(1.0f, kBottomBarStart);
    glVertex2f(0.0f, kBottomBarStart);
    glEnd();
    // State is set back before pop, whatever it was before the call.
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    pop();
}

}  // namespace Overlay2D
