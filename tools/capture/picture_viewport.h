// Frames whose picture no sink reads are still drawn (the scenes' state moves with every
// frame) but into a 1x1 viewport: every GL call and all state stay the same, only almost
// nothing is filled (the clear too), so a part late in the show starts within seconds.
#pragma once

// The picture's own viewport (width x height) when `filled`, else a single pixel.
void setPictureFilled(bool filled, int width, int height);
