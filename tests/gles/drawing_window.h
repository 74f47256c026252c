// A small hidden window of the show's for tests of GL behaviour: a fresh context for each
// test, nothing switched on but what the test switches on, and drawing in pixel
// coordinates (x and y from the bottom left corner, as GL counts window coordinates).
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "tests/support/show_window.h"

class DrawingWindow : public testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        ASSERT_TRUE(openTestWindow(kSize, kSize)) << "no GL window (run under Xvfb)";
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_POLYGON_SMOOTH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0.0, kSize, 0.0, kSize);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override { renderWindow().destroy(); }

    // A rectangle from (x0, y0) to (x1, y1), with texture coordinates 0 to 1 across it.
    static void fillRect(float x0, float y0, float x1, float y1) {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(x0, y0);
        glTexCoord2f(1, 0), glVertex2f(x1, y0);
        glTexCoord2f(1, 1), glVertex2f(x1, y1);
        glTexCoord2f(0, 1), glVertex2f(x0, y1);
        glEnd();
    }

    // The pixel at (x, y) counted from the bottom left, as drawn so far.
    static Rgb pixel(int x, int y) { return readBackBuffer(kSize, kSize).at(x, kSize - 1 - y); }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
