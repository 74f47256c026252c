// The layer's smooth lines make no fragment where they cover nothing: beside a line whose
// fringe ends on pixel centres, what is drawn behind it later shows. (Mesa's software
// driver writes depth there, so the test holds for the layer only.)
#include "tests/gles/drawing_window.h"

namespace {

class LayerSmoothLines : public DrawingWindow {};

TEST_F(LayerSmoothLines, WhereALineCoversNothingItWritesNoDepth) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glColor4f(1, 1, 1, 1);
    // Along the middle of row 20 (and of row 40): the fringe's edges lie on the centres
    // of rows 19 and 21, where the line covers nothing.
    glBegin(GL_LINES);
    for (float y : {20.5f, 40.5f}) {
        glVertex3f(4.0f, y, 0.5f);
        glVertex3f(60.0f, y, 0.5f);
    }
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(0, 0, 1, 1);
    glBegin(GL_QUADS);  // behind the lines
    glVertex3f(0, 0, 0.0f), glVertex3f(kSize, 0, 0.0f), glVertex3f(kSize, kSize, 0.0f), glVertex3f(0, kSize, 0.0f);
    glEnd();
    const Pixels drawn = readBackBuffer(kSize, kSize);
    for (int line : {20, 40}) {
        EXPECT_GT(drawn.at(32, kSize - 1 - line).r, 100) << "the line itself, row " << line;
        for (int row : {line - 1, line + 1}) {
            int hidden = 0;
            for (int x = 10; x < 54; ++x) hidden += !(drawn.at(x, kSize - 1 - row) == (Rgb{0, 0, 255}));
            EXPECT_EQ(hidden, 0) << "row " << row << ": pixels the line kept from the quad without colouring them";
        }
    }
}

}  // namespace
