// The letterbox bars, the tint and the loading figure, drawn in a real 800x600 window
// and read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "shell/driver.h"
#include "shell/loading_screen.h"
#include "shell/overlay_2d.h"
#include "tests/support/show_window.h"

namespace {

// Exact equality, so these percentages give whole degrees. The sweep starts at 90 at 0 % and ends
// at 449 at 100 %, 359 degrees further on.
TEST(LoadingSweep, SweepTableOfTheLoadingSequence) {
    const int percents[] = {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100};
    const double sweeps[] = {122, 154, 187, 219, 251, 284, 316, 349, 381, 413, 449};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(loadingSweepDegrees(percents[i]), sweeps[i]) << percents[i];
    EXPECT_EQ(loadingSweepDegrees(0), 90.0);
}

// One window serves the whole suite. It is opened once and destroyed after the last test, so GL
// state one test leaves is seen by the next.
class OverlayDrawing : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        // The environment variable is set before the window opens.
        windowOpen = openTestWindow();
    }
    static void TearDownTestSuite() { renderWindow().destroy(); }
    void SetUp() override {
        // Every test fails at once without a window. Each test starts from the show's projection.
        ASSERT_TRUE(windowOpen) << "no GL window (run under Xvfb)";
        setShowProjection();
    }

    // Alpha is 0.5 and depth is cleared too, so a leftover depth buffer cannot hide the overlay.
    static void clearTo(float grey) {
        glClearColor(grey, grey, grey, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static GLint matrixMode() {
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        return mode;
    }

    // Static because it is set once in SetUpTestSuite and read in each test's SetUp.
    static bool windowOpen;
};

bool OverlayDrawing::windowOpen = false;

// Every pixel of rows [from, to) in a few columns has the grey level `level` (+-1).
::testing::AssertionResult rowsAre(const Pixels& pixels, int from, int to, int level) {
    for (int y = from; y < to; ++y)
        for (int x : {0, 1, 200, 400, 798, 799}) {
            Rgb p = pixels.at(x, y);
            if (std::abs(p.r - level) > 1 || std::abs(p.g - level) > 1 || std::abs(p.b - level) > 1)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << p.r << "," << p.g << "," << p.b
                       << ", not " << level;
        }
    return ::testing::AssertionSuccess();
}

// The picture band is rows 32 to 567, 536 rows, between two black bars of 32 rows each.
TEST_F(OverlayDrawing, LetterboxBarsCoverExactly32RowsTopAndBottom) {
    clearTo(1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    Overlay2D::drawLetterbox();
    Pixels pixels = readBackBuffer();
    EXPECT_TRUE(rowsAre(pixels, 0, 32, 0));
    EXPECT_TRUE(rowsAre(pixels, 32, 568, 255));
    EXPECT_TRUE(rowsAre(pixels, 568, 600, 0));

    // Texture, blend and lighting come back off and culling on, whatever they were before. Depth
    // testing is left as it was.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // as the scene left it
    EXPECT_EQ(matrixMode(), GL_PROJECTION);
}

// A half-alpha white over black gives 0.5 * 255 = 127.5, read as 128, inside the band only.
TEST_F(OverlayDrawing, TintCoversThePictureBandOnly) {
    clearTo(0.0f);
    glDisable(GL_DEPTH_TEST);
    Overlay2D::drawTint(1.0f, 1.0f, 1.0f, 0.5f);
    Pixels pixels = readBackBuffer();
    EXPECT_TRUE(rowsAre(pixels, 0, 32, 0));
    EXPECT_TRUE(rowsAre(pixels, 32, 568, 128));
    EXPECT_TRUE(rowsAre(pixels, 568, 600, 0));
    EXPECT_EQ(matrixMode(), GL_PROJECTION);
}

// Alpha 0 leaves the grey 0.25 * 255 = 63.75, read as 64, everywhere. The checks after it show
// that drawTint sets blending off, lighting, culling and texturing on, and the blend function back
// to SRC_ALPHA, ONE_MINUS_SRC_ALPHA, rather than restoring what was set before.
TEST_F(OverlayDrawing, TransparentTintChangesNoPixelButLeavesItsState) {
    clearTo(0.25f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE);
    Overlay2D::drawTint(1.0f, 0.0f, 0.0f, 0.0f);
    Pixels pixels = readBackBuffer();
    EXPECT_TRUE(rowsAre(pixels, 0, 600, 64));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(matrixMode(), GL_PROJECTION);
    // Turns off what drawTint switched on, so later tests in the shared window do not start lit
    // and textured.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

// After push the matrix mode is model-view. Pop must give back both matrices exactly, including
// the translation made here.
TEST_F(OverlayDrawing, PushAndPopRestoreBothMatrices) {
    GLfloat projection[16], modelView[16], after[16];
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1.0f, 2.0f, 3.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    Overlay2D::push();
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    Overlay2D::pop();
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelView[i]);
}

// Whether any pixel within 3 pixels of (x, y) is lit.
bool litNear(const Pixels& pixels, double x, double y) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (pixels.at(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy).r > 100)
                return true;
    return false;
}

// Pixel rows count from the top, so the bottom point is at 300 + radius. The figure starts at the
// left and reaches the bottom at 90 degrees: it turns counterclockwise on screen.
TEST_F(OverlayDrawing, LoadingFigureGrowsCounterClockwiseFromTheLeft) {
    // Radius 0.2 at distance 0.75, where the view's half height is 0.5625: 106.7 pixels.
    const double radius = 0.2 / 0.5625 * 300.0;
    struct Point {
        const char* name;
        double x, y;
    };
    const Point left{"left", 400 - radius, 300}, bottom{"bottom", 400, 300 + radius},
        right{"right", 400 + radius, 300}, top{"top", 400, 300 - radius}, centre{"centre", 400, 300};
    const struct {
        int percent;
        std::vector<Point> lit, dark;
    } table[] = {
        {0, {left, bottom, centre}, {right, top}},      // 90 degrees: left down to the bottom
        {9, {left, bottom, centre}, {right, top}},      // 122: a little past the bottom
        {45, {left, bottom, right, centre}, {top}},     // 251: past the right
        {81, {left, bottom, right, top}, {}},            // 381: a closed circle
        {100, {left, bottom, right, top}, {}},
    };
    LoadingScreen screen;
    screen.begin();
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    for (const auto& row : table) {
        // Model-view is selected before each draw, as the show has it when it draws the figure.
        glMatrixMode(GL_MODELVIEW);
        screen.drawFigure(row.percent);
        Pixels pixels = readBackBuffer();
        for (const Point& p : row.lit) EXPECT_TRUE(litNear(pixels, p.x, p.y)) << row.percent << "% " << p.name;
        for (const Point& p : row.dark) EXPECT_FALSE(litNear(pixels, p.x, p.y)) << row.percent << "% " << p.name;
    }
    // After drawing, the figure leaves culling, depth testing and texturing off.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // show draws and swaps once, counted by the window's swap counter.
    long swaps = renderWindow().swapCount;
    screen.show(9);
    EXPECT_EQ(renderWindow().swapCount, swaps + 1);
    // end releases the quadric that begin made and sets the pointer back to null.
    screen.end();
    EXPECT_EQ(screen.quadric, nullptr);
}

}  // namespace
