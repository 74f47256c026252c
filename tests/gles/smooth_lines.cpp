// Smooth lines as GL draws them: clipped where they pass behind the eye, and drawn however
// short they are.
#include <cmath>

#include "tests/gles/drawing_window.h"

namespace {

class SmoothLines : public DrawingWindow {
protected:
    void SetUp() override {
        DrawingWindow::SetUp();
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 1);
    }
};

TEST_F(SmoothLines, ALineReachingBehindTheEyeIsClippedWhereItLeavesTheView) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    // From 0.2 right of the axis, one unit ahead, to one unit behind the eye: in view it
    // runs from 38 pixels to the right edge.
    glBegin(GL_LINES);
    glVertex3f(0.2f, 0.0f, -1.0f);
    glVertex3f(0.2f, 0.0f, 1.0f);
    glEnd();
    const Pixels drawn = readBackBuffer(kSize, kSize);
    int litLeft = 0, litRight = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (brightness(drawn, x, y) > 40) ++(x < 36 ? litLeft : litRight);
    EXPECT_EQ(litLeft, 0);
    EXPECT_GE(litRight, kSize - 40);
}

// The city's small rings: outlines of segments shorter than a pixel, without blending.
TEST_F(SmoothLines, SegmentsShorterThanAPixelShowWithoutBlending) {
    glDisable(GL_BLEND);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 40; ++i) {
        const float a = static_cast<float>(i) / 40 * 6.2831853f;
        glVertex2f(32.0f + 6.0f * std::cos(a), 32.0f + 6.0f * std::sin(a));
    }
    glEnd();
    const Pixels drawn = readBackBuffer(kSize, kSize);
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) lit += brightness(drawn, x, y) > 100;
    EXPECT_GE(lit, 30) << "a circle of 38 pixels' length";
}

}  // namespace
