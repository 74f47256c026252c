// The picture and its placement: the arithmetic over a table of pictures and outputs, and
// the placing itself in a real GL window whose client area differs from the picture
// (bars, scaling, orientation, the GL state left as it was), with framebuffer objects and
// without them (the picture copied into a texture and stretched).
#include "shell/picture_frame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "shell/driver.h"
#include "shell/loading_screen.h"
#include "shell/picture_stretch.h"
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

TEST(PicturePlacementArithmetic, TextureOfACopiedPicture) {
    const struct {
        int pictureWidth, pictureHeight;
        bool powersOfTwo;
        int largest, width, height;
    } table[] = {
        {800, 600, false, 8192, 802, 602},     // a margin of a texel all round
        {800, 600, true, 8192, 1024, 1024},    // GL 1.1: powers of two
        {1024, 768, true, 8192, 2048, 1024},   // the margin takes a side past 1024
        {1024, 768, true, 1024, 0, 0},         // a driver whose largest texture is 1024
        {640, 480, true, 1024, 1024, 512},
        {1022, 766, true, 1024, 1024, 1024},   // just fits
        {0, 0, false, 8192, 0, 0},
    };
    for (const auto& row : table) {
        int w = -1, h = -1;
        pictureTextureSize(row.pictureWidth, row.pictureHeight, row.powersOfTwo, row.largest, w, h);
        EXPECT_EQ(w, row.width) << row.pictureWidth << "x" << row.pictureHeight << " " << row.powersOfTwo;
        EXPECT_EQ(h, row.height) << row.pictureWidth << "x" << row.pictureHeight << " " << row.powersOfTwo;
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
// is drawn in the output's corner and moved; in a 1920 x 1080 output it is scaled. Without
// framebuffer objects it is copied from the corner and stretched, or drawn in place when
// the output is too small for the corner to hold it.
struct UnflushedCase {
    const char* name;
    int outputWidth, outputHeight;
    PictureFrame::Route route;
    int leastFigurePixels;  // bright pixels of the loading figure at 50 % as placed
    bool withoutFramebufferObjects = false;
};

void PrintTo(const UnflushedCase& c, std::ostream* out) { *out << c.name; }

class UnflushedDrawingIsPlaced : public testing::TestWithParam<UnflushedCase> {
protected:
    void SetUp() override {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        window.hidden = true;
        window.outputWidth = GetParam().outputWidth;
        window.outputHeight = GetParam().outputHeight;
        window.picture.withoutFramebufferObjects = GetParam().withoutFramebufferObjects;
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
                    UnflushedCase{"InCorner", 1600, 600, PictureFrame::Route::InCorner, 600},
                    UnflushedCase{"CopyStretched", 1920, 1080, PictureFrame::Route::CopyStretched, 2000,
                                  true},
                    UnflushedCase{"InPlaceInASmallerOutput", 640, 480, PictureFrame::Route::InPlace, 300,
                                  true}),
    [](const testing::TestParamInfo<UnflushedCase>& param) { return std::string(param.param.name); });

// Without framebuffer objects (the seam, or a driver that has none): an 800 x 600 picture
// in a 1920 x 1080 output is drawn at its own size in the output's corner, copied into a
// texture and stretched into its place. The picture is a small drawing with every edge a
// stretch can get wrong, drawn with gamma 2.2 maps on (they must not touch the copy).
class PictureWithoutFramebufferObjects : public testing::Test {
protected:
    void SetUp() override { setenv("VANTLE_MESSAGEBOX", "yes", 1); }
    void TearDown() override {
        window.destroy();
        window = RenderWindow{};
    }

    void open(bool withoutFramebufferObjects) {
        window.destroy();
        window = RenderWindow{};
        window.hidden = true;
        window.outputWidth = kOutputWidth;
        window.outputHeight = kOutputHeight;
        window.picture.withoutFramebufferObjects = withoutFramebufferObjects;
        SetupOptions options = identityGammaOptions();
        SetupDialog::computeGammaMaps("2.2", options);
        ASSERT_TRUE(window.create("Vantle", 800, 600, 32, false, options));
    }

    // Four quarters in mid tones, a checkerboard of 3 x 3 pixel cells (edges of the
    // largest contrast, at a third of the stretch's step) and a frame one pixel wide of
    // other colours along the picture's edges, where the stretch reads its margin.
    void drawPicture() const {
        const PicturePlacement area = window.picture.pictureArea();
        auto fill = [&area](int x, int y, int w, int h, float r, float g, float b) {
            glScissor(area.x + x, area.y + y, w, h);
            glClearColor(r, g, b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        glEnable(GL_SCISSOR_TEST);
        fill(0, 300, 400, 300, 0.8f, 0.2f, 0.1f);
        fill(400, 300, 400, 300, 0.1f, 0.6f, 0.3f);
        fill(0, 0, 400, 300, 0.2f, 0.3f, 0.9f);
        fill(400, 0, 400, 300, 0.7f, 0.7f, 0.5f);
        for (int cy = 0; cy < 20; ++cy)
            for (int cx = 0; cx < 40; ++cx)
                fill(340 + 3 * cx, 270 + 3 * cy, 3, 3, (cx + cy) % 2, (cx + cy) % 2, 1.0f);
        fill(0, 0, 800, 1, 1.0f, 1.0f, 0.0f);
        fill(0, 599, 800, 1, 0.0f, 1.0f, 1.0f);
        fill(0, 0, 1, 600, 1.0f, 0.0f, 1.0f);
        fill(799, 0, 1, 600, 1.0f, 1.0f, 1.0f);
        glScissor(area.x, area.y, area.width, area.height);
    }

    Pixels readOutput() const {
        Pixels output{kOutputWidth, kOutputHeight, {}};
        readFrameRgb(kOutputWidth, kOutputHeight, output.rgb);
        return output;
    }

    static constexpr int kOutputWidth = 1920, kOutputHeight = 1080;
    RenderWindow& window = renderWindow();
};

// The largest difference of a channel, and the PSNR over all channels (infinite when equal).
struct Difference {
    int largest = 0;
    double psnr = INFINITY;
};

Difference difference(const Pixels& a, const Pixels& b) {
    Difference d;
    double squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const int e = std::abs(a.rgb[i] - b.rgb[i]);
        d.largest = std::max(d.largest, e);
        squares += static_cast<double>(e) * e;
    }
    if (squares > 0) d.psnr = 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(a.rgb.size()) / squares);
    return d;
}

// The output a linear stretch of `picture` into `placed` gives: each output pixel's centre
// mapped into the picture, the four nearest pixels weighted, the edges repeated; black bars.
Pixels stretchedOnTheCpu(const Pixels& picture, const PicturePlacement& placed, int outputWidth,
                         int outputHeight) {
    Pixels output{outputWidth, outputHeight, {}};
    output.rgb.resize(std::size_t(outputWidth) * outputHeight * 3);
    const int top = outputHeight - placed.y - placed.height;  // rows from the top, as Pixels counts
    auto source = [](int i, int placedLength, int pictureLength, int& first, int& second, double& weight) {
        double at = (i + 0.5) * pictureLength / placedLength - 0.5;
        at = std::clamp(at, 0.0, pictureLength - 1.0);
        first = static_cast<int>(at);
        second = std::min(first + 1, pictureLength - 1);
        weight = at - first;
    };
    for (int row = 0; row < placed.height; ++row) {
        int y0, y1;
        double fy;
        source(row, placed.height, picture.height, y0, y1, fy);
        for (int column = 0; column < placed.width; ++column) {
            int x0, x1;
            double fx;
            source(column, placed.width, picture.width, x0, x1, fx);
            const Rgb a = picture.at(x0, y0), b = picture.at(x1, y0);
            const Rgb c = picture.at(x0, y1), e = picture.at(x1, y1);
            auto mix = [&](int p, int q, int r, int t) {
                const double below = p * (1 - fx) + q * fx, above = r * (1 - fx) + t * fx;
                return static_cast<std::uint8_t>(std::lround(below * (1 - fy) + above * fy));
            };
            std::uint8_t* out = &output.rgb[(std::size_t(top + row) * outputWidth + placed.x + column) * 3];
            out[0] = mix(a.r, b.r, c.r, e.r);
            out[1] = mix(a.g, b.g, c.g, e.g);
            out[2] = mix(a.b, b.b, c.b, e.b);
        }
    }
    return output;
}

// GL settings the show makes, as numbers: every query and switch the placing must leave.
std::vector<float> showSettings() {
    std::vector<float> values;
    const struct {
        GLenum name;
        int count;
    } queries[] = {{GL_COLOR_CLEAR_VALUE, 4}, {GL_CURRENT_COLOR, 4},    {GL_VIEWPORT, 4},
                   {GL_SCISSOR_BOX, 4},       {GL_MODELVIEW_MATRIX, 16}, {GL_PROJECTION_MATRIX, 16},
                   {GL_MATRIX_MODE, 1},       {GL_MAP_COLOR, 1},         {GL_POLYGON_MODE, 2},
                   {GL_DEPTH_FUNC, 1},        {GL_BLEND_SRC, 1},         {GL_BLEND_DST, 1},
                   {GL_CULL_FACE_MODE, 1},    {GL_TEXTURE_BINDING_2D, 1}};
    for (const auto& query : queries) {
        GLfloat got[16] = {};
        glGetFloatv(query.name, got);
        values.insert(values.end(), got, got + query.count);
    }
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_FOG, GL_TEXTURE_2D, GL_TEXTURE_GEN_S,
                       GL_TEXTURE_GEN_T, GL_POLYGON_SMOOTH, GL_SCISSOR_TEST})
        values.push_back(glIsEnabled(cap) ? 1.0f : 0.0f);
    return values;
}

TEST_F(PictureWithoutFramebufferObjects, StretchedAsTheFramebufferScalesIt) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    if (window.picture.framebuffer == 0) GTEST_SKIP() << "the driver has no framebuffer objects to compare with";
    ASSERT_EQ(window.picture.route, PictureFrame::Route::Scaled);
    drawPicture();
    window.placePicture();
    const Pixels scaled = readOutput();

    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_EQ(window.picture.route, PictureFrame::Route::CopyStretched);
    EXPECT_EQ(window.picture.pictureArea(), (PicturePlacement{0, 480, 800, 600}));  // drawn at its own size
    drawPicture();
    window.placePicture();
    const Pixels stretched = readOutput();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The same pixels stretched with the same linear filter: equal, but for a level where
    // the two ways round a weight differently (llvmpipe: equal).
    const Difference d = difference(scaled, stretched);
    std::printf("stretched against scaled: largest difference %d, PSNR %.1f dB\n", d.largest, d.psnr);
    EXPECT_LE(d.largest, 1);
}

TEST_F(PictureWithoutFramebufferObjects, StretchedWhateverTheShowLeftSetAndAllOfItKept) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_EQ(window.picture.route, PictureFrame::Route::CopyStretched);
    drawPicture();
    Pixels picture{800, 600, {}};
    readPictureRgb(800, 600, picture.rgb);

    // Settings that would spoil a textured quad if the placing kept them.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4f(0.3f, 0.2f, 0.1f, 0.4f);
    glClearColor(0.2f, 0.4f, 0.6f, 0.5f);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1.0f, 2.0f, 3.0f);
    glMatrixMode(GL_PROJECTION);
    const std::vector<float> before = showSettings();
    window.placePicture();
    EXPECT_EQ(showSettings(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The output is the picture as read back, stretched on the CPU. The GPU's filter weights
    // have 8 bits of fraction: a weight off by up to 1/512 on each axis moves a pixel
    // between neighbours 255 apart by about a level, which rounding can make two (llvmpipe:
    // one, PSNR 74.6 dB).
    const Pixels cpu = stretchedOnTheCpu(picture, window.picture.placed, kOutputWidth, kOutputHeight);
    const Difference d = difference(readOutput(), cpu);
    std::printf("stretched against the CPU's stretch: largest difference %d, PSNR %.1f dB\n", d.largest, d.psnr);
    EXPECT_LE(d.largest, 2);
}

// Run with Mesa offering GL 1.1 without framebuffer objects or textures of any size (the
// CTest case PictureOnGl11Driver): the driver's own answers choose the route and the
// texture's powers of two.
TEST_F(PictureWithoutFramebufferObjects, ChosenByAGl11DriverItself) {
    if (!std::getenv("MESA_GL_VERSION_OVERRIDE")) GTEST_SKIP() << "needs Mesa's version override";
    ASSERT_NO_FATAL_FAILURE(open(false));
    EXPECT_EQ(window.picture.framebuffer, 0u);
    EXPECT_EQ(window.picture.route, PictureFrame::Route::CopyStretched);
    EXPECT_EQ(window.picture.copy.width, 1024);
    EXPECT_EQ(window.picture.copy.height, 1024);
}

}  // namespace
