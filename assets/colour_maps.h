// The colour maps that every later texture upload passes through (the display gamma).
#pragma once

// Installs `colour` as the red, green and blue map and `alpha` as the alpha map (256
// entries each, 0..1) and switches colour mapping on for uploads.
void installColourMaps(const float colour[256], const float alpha[256]);
