// The viewport of the frames the capture draws; no scene or overlay sets a viewport or a
// scissor box itself. The scissor box keeps the frame's clear to the pixel too.
#include "tools/capture/picture_viewport.h"

#include <GL/gl.h>

void setPictureFilled(bool filled, int width, int height) {
    glViewport(0, 0, filled ? width : 1, filled ? height : 1);
    glScissor(0, 0, 1, 1);
    if (filled)
        glDisable(GL_SCISSOR_TEST);
    else
        glEnable(GL_SCISSOR_TEST);
}
