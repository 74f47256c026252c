/*
 * Loads one 256-entry table for the red, green and blue channels and another for alpha, then turns
 * on mapping for later pixel transfers.
 */
#include "assets/colour_maps.h"

#include <GL/gl.h>

void installColourMaps(const float colour[256], const float alpha[256]) {
    glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 256, colour);
    glPixelMapfv(GL_PIXEL_MAP_G_TO_G, 256, colour);
    glPixelMapfv(GL_PIXEL_MAP_B_TO_B, 256, colour);
    glPixelMapfv(GL_PIXEL_MAP_A_TO_A, 256, alpha);
}
