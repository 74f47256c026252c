// The same drawing sent again and again: a quad drawn under many matrices, then with one
// colour changed, then lit and textured, each time as its own bytes and state say (a
// layer that reuses what it sent before must not draw an older batch or another state's
// parts).
#include "tests/gles/drawing_window.h"

namespace {

// A 4x4 square at the origin, a colour per vertex (the same for all unless `odd`).
void square(const float colour[4], const float odd[4]) {
    const float corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        const float* c = i == 2 && odd ? odd : colour;
        glColor4f(c[0], c[1], c[2], c[3]);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0.5f, 0.5f);
        glVertex2f(corners[i][0], corners[i][1]);
    }
    glEnd();
}

// Cells of 8x8 pixels, 8 a row; a square's corner is one pixel into its cell.
int cellX(int cell) { return 1 + (cell % 8) * 8; }
int cellY(int cell) { return 1 + (cell / 8) * 8; }

void placeAt(int cell) {
    glLoadIdentity();
    glTranslatef(static_cast<float>(cellX(cell)), static_cast<float>(cellY(cell)), 0);
}

class RepeatedBatches : public DrawingWindow {
protected:
    // The pixel in the middle of a cell's square.
    static Rgb middleOf(int cell) { return pixel(cellX(cell) + 2, cellY(cell) + 2); }
};

TEST_F(RepeatedBatches, EachDrawShowsItsOwnBytesAndState) {
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    // The same bytes in twenty places; then ten whose one corner differs.
    for (int cell = 0; cell < 20; ++cell) placeAt(cell), square(red, nullptr);
    for (int cell = 20; cell < 30; ++cell) placeAt(cell), square(red, green);
    int wholeRed = 0, changed = 0;
    for (int cell = 0; cell < 30; ++cell) {
        const Rgb middle = middleOf(cell);
        wholeRed += cell < 20 && middle == Rgb{255, 0, 0};
        changed += cell >= 20 && middle.r > 0 && middle.g > 0;  // red shading into the green corner
    }
    EXPECT_EQ(wholeRed, 20);
    EXPECT_EQ(changed, 10);

    // The red square's bytes once more, lit: the light's colour, not the vertices'; then
    // textured with a blue texel, unlit: blue times red is black.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    placeAt(40), square(red, nullptr);
    glDisable(GL_LIGHTING);
    const unsigned char blue[4] = {0, 0, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
    glEnable(GL_TEXTURE_2D);
    const float white[4] = {1, 1, 1, 1};
    placeAt(41), square(white, nullptr);
    placeAt(42), square(red, nullptr);
    glDisable(GL_TEXTURE_2D);

    const Rgb lit = middleOf(40);
    EXPECT_EQ(lit.r, lit.g) << "lit: " << lit;  // the default material and light are grey
    EXPECT_GT(lit.r, 100) << "lit: " << lit;
    EXPECT_EQ(middleOf(41), (Rgb{0, 0, 255}));
    EXPECT_EQ(middleOf(42), (Rgb{0, 0, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
