// The picture and its placement: the arithmetic over a table of pictures and outputs, and
// the placing itself in a real GL window whose client area differs from the picture
// (bars, scaling, orientation, the GL state left as it was).
#include "shell/picture_frame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "shell/driver.h"
#include "shell/loading_screen.h"
#include "shell/render_window.h"
#include "tests/support/show_window.h"

namespace {

TEST(PicturePlacementArithmetic, ScaledWithItsShapeKeptAndCentred) {
    const struct {
        int pictureWidth, pictureHeight, outputWidth, outputHeight;
        PicturePlacement placed;
    } table[] = {
        {800, 600, 1920, 1080, {240, 0, 1440, 1080}},   // 16:9 screen: bars at the sides
        {800, 600, 1024, 768, {0, 0, 1024, 768}},       // 4:3: no bars
        {800, 600, 1080, 1920, {0, 555, 1080, 810}},    // portrait: bars top and bottom
        {800, 600, 800, 600, {0, 0, 800, 600}},         // the picture's own size
        {800, 600, 1600, 600, {400, 0, 800, 600}},      // a window dragged twice as wide
        {1440, 1080, 1920, 1080, {240, 0, 1440, 1080}}, // a capture's picture, unscaled
        {320, 240, 1366, 768, {171, 0, 1024, 768}},     // odd bar: the right one is a pixel wider
        {640, 480, 1001, 1000, {0, 124, 1001, 751}},    // 750.75 lines round to 751
        {1000, 500, 800, 600, {0, 100, 800, 400}},      // any picture keeps its own shape
        {800, 600, 1, 1, {0, 0, 1, 1}},                 // never less than a pixel
        {800, 600, 0, 600, {0, 0, 0, 0}},               // a minimised window: nothing
        {0, 0, 1920, 1080, {0, 0, 0, 0}},
    };
    for (const auto& row : table) {
        const PicturePlacement got =
            picturePlacement(row.pictureWidth, row.pictureHeight, row.outputWidth, row.outputHeight);
        EXPECT_EQ(got, row.placed) << row.pictureWidth << "x" << row.pictureHeight << " in "
                                   << row.outputWidth << "x" << row.outputHeight << ": " << got.x << ","
                                   << got.y << " " << got.width << "x" << got.height;
    }
}

TEST(PicturePlacementArithmetic, LargestFourByThreeInsideAnySize) {
    const struct {
        int width, height, pictureWidth, pictureHeight;
    } table[] = {
        {1920, 1080, 1440, 1080}, {1440, 1080, 1440, 1080}, {1080, 1920, 1080, 810},
        {1280, 720, 960, 720},    {1000, 1000, 1000, 750},  {801, 601, 800, 600},
        {16, 16, 16, 12},         {3, 2, 0, 0},
    };
    for (const auto& row : table) {
        int w = -1, h = -1;
        largestFourByThree(row.width, row.height, w, h);
        EXPECT_EQ(w, row.pictureWidth) << row.width << "x" << row.height;
        EXPECT_EQ(h, row.pictureHeight) << row.width << "x" << row.height;
    }
}

// A hidden window of 1920 x 1080 holding an 800 x 600 picture, as the capture tool makes it.
class PicturePlacing : public testing::Test {
protected:
    void SetUp() override {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        window.hidden = true;
        window.outputWidth = kOutputWidth;
        window.outputHeight = kOutputHeight;
        // A gamma of 2.2: its pixel maps apply to texture uploads, never to placing.
        SetupOptions options = identityGammaOptions();
        SetupDialog::computeGammaMaps("2.2", options);
        ASSERT_TRUE(window.create("Vantle", 800, 600, 32, false, options));
        ASSERT_NE(window.picture.framebuffer, 0u) << "llvmpipe has framebuffer objects";
    }
    void TearDown() override {
        window.destroy();
        window = RenderWindow{};
    }

    // Four quarters of the picture in four colours: red at the top left, green at the top
    // right, blue at the bottom left, white at the bottom right.
    static void drawQuarters() {
        glEnable(GL_SCISSOR_TEST);
        const struct {
            int x, y;
            float r, g, b;
        } quarters[] = {{0, 300, 1, 0, 0}, {400, 300, 0, 1, 0}, {0, 0, 0, 0, 1}, {400, 0, 1, 1, 1}};
        for (const auto& q : quarters) {
            glScissor(q.x, q.y, 400, 300);
            glClearColor(q.r, q.g, q.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    static constexpr int kOutputWidth = 1920, kOutputHeight = 1080;
    RenderWindow& window = renderWindow();
};

TEST_F(PicturePlacing, PictureFillsTheMiddleScaledAndUprightWithBlackBars) {
    drawQuarters();
    glClearColor(0.2f, 0.4f, 0.6f, 0.5f);  // a setting of the show's, to be kept
    window.placePicture();
    std::vector<std::uint8_t> rgb;
    readFrameRgb(kOutputWidth, kOutputHeight, rgb);
    Pixels output{kOutputWidth, kOutputHeight, rgb};
    const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    for (int y : {0, 200, 539, 540, 900, 1079}) {
        EXPECT_EQ(output.at(0, y), black) << y;
        EXPECT_EQ(output.at(239, y), black) << y;
        EXPECT_EQ(output.at(1680, y), black) << y;
        EXPECT_EQ(output.at(1919, y), black) << y;
    }
    // Rows from the top: the picture's top half is red and green.
    EXPECT_EQ(output.at(240, 0), red);
    EXPECT_EQ(output.at(950, 530), red);
    EXPECT_EQ(output.at(970, 530), green);
    EXPECT_EQ(output.at(1679, 0), green);
    EXPECT_EQ(output.at(240, 1079), blue);
    EXPECT_EQ(output.at(950, 550), blue);
    EXPECT_EQ(output.at(970, 550), white);
    EXPECT_EQ(output.at(1679, 1079), white);
    // Linear filtering blends along the seam between two quarters.
    const Rgb seam = output.at(959, 300);
    EXPECT_GT(seam.r, 0);
    EXPECT_GT(seam.g, 0);

    glClear(GL_COLOR_BUFFER_BIT);  // with the show's clear colour
    window.placePicture();
    readFrameRgb(kOutputWidth, kOutputHeight, output.rgb);
    EXPECT_EQ(output.at(960, 540), (Rgb{51, 102, 153}));  // copied as drawn

    // The show's settings stand and the picture is still what it draws into.
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.2f);
    EXPECT_EQ(clear[3], 0.5f);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint drawing = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    EXPECT_EQ(drawing, static_cast<GLint>(window.picture.framebuffer));
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(readBackBuffer().at(10, 10), (Rgb{51, 102, 153}));
}

TEST_F(PicturePlacing, PictureKeepsTheDepthAndAlphaTheShowAsksFor) {
    GLint depthBits = 0, alphaBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_GE(alphaBits, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

// Drawing not yet flushed when the picture is placed: it is in the placed picture, at the
// pixels the placing gives it. An 800 x 600 picture in a wider output of its own height
// is drawn in the output's corner and moved; in a 1920 x 1080 output it is scaled.
struct UnflushedCase {
    const char* name;
    int outputWidth, outputHeight;
    PictureFrame::Route route;
    int leastFigurePixels;  // bright pixels of the loading figure at 50 % as placed
};

void PrintTo(const UnflushedCase& c, std::ostream* out) { *out << c.name; }

class UnflushedDrawingIsPlaced : public testing::TestWithParam<UnflushedCase> {
protected:
    void SetUp() override {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        window.hidden = true;
        window.outputWidth = GetParam().outputWidth;
        window.outputHeight = GetParam().outputHeight;
        ASSERT_TRUE(window.create("Vantle", 800, 600, 32, false, identityGammaOptions()));
        ASSERT_EQ(window.picture.route, GetParam().route);
    }
    void TearDown() override {
        window.destroy();
        window = RenderWindow{};
    }
    Pixels placedOutput() {
        window.placePicture();
        Pixels output{GetParam().outputWidth, GetParam().outputHeight, {}};
        readFrameRgb(output.width, output.height, output.rgb);
        return output;
    }
    RenderWindow& window = renderWindow();
};

TEST_P(UnflushedDrawingIsPlaced, ARectangleAtItsPlace) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 800.0, 0.0, 600.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);  // picture pixels 100 to 299 across, 100 to 199 up
    glVertex2f(100, 100), glVertex2f(300, 100), glVertex2f(300, 200), glVertex2f(100, 200);
    glEnd();
    const Pixels output = placedOutput();
    const PicturePlacement placed = window.picture.placed;
    const double scale = placed.height / 600.0;
    // Output pixel (column, row from the top) of a picture point (x, y from the bottom).
    auto at = [&](double x, double y) {
        return output.at(placed.x + static_cast<int>(x * scale),
                         output.height - 1 - (placed.y + static_cast<int>(y * scale)));
    };
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    for (auto [x, y] : {std::pair{110.5, 110.5}, std::pair{200.5, 150.5}, std::pair{290.5, 190.5}})
        EXPECT_EQ(at(x, y), white) << GetParam().name << " " << x << "," << y;
    for (auto [x, y] :
         {std::pair{90.5, 150.5}, std::pair{310.5, 150.5}, std::pair{200.5, 210.5}, std::pair{200.5, 90.5}})
        EXPECT_EQ(at(x, y), black) << GetParam().name << " " << x << "," << y;
}

TEST_P(UnflushedDrawingIsPlaced, TheLoadingFigure) {
    LoadingScreen screen;
    screen.begin();
    setShowProjection();
    glClearColor(0, 0, 0, 0.5f);
    glMatrixMode(GL_MODELVIEW);
    screen.drawFigure(50);
    const Pixels output = placedOutput();
    int bright = 0;
    for (int y = 0; y < output.height; ++y)
        for (int x = 0; x < output.width; ++x) bright += output.at(x, y).r > 100;
    EXPECT_GE(bright, GetParam().leastFigurePixels) << GetParam().name;
    screen.end();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, UnflushedDrawingIsPlaced,
    testing::Values(UnflushedCase{"Scaled", 1920, 1080, PictureFrame::Route::Scaled, 2000},
                    UnflushedCase{"InCorner", 1600, 600, PictureFrame::Route::InCorner, 600}),
    [](const testing::TestParamInfo<UnflushedCase>& param) { return std::string(param.param.name); });

}  // namespace
