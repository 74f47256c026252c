// The render window through the platform's fault seam: the fullscreen retry and the
// windowed fallback for a display that refuses a fullscreen window, every creation and
// release box, the initial GL state and gamma maps, and the window's messages.
#include "shell/render_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/boxes_shown.h"
#include "tests/support/show_window.h"

namespace {

using platform::WindowStep;

// Filled in call order by whichever answer function is installed as the fullscreen answer, and
// cleared in SetUp so that each test compares only its own requests, such as {32, 16} for a
// refused 32 followed by a retry at 16.
std::vector<int> modeRequests;  // bits of every fullscreen window asked for

// Grants a fullscreen window only at 16 bits. A request at 32 is refused, so the retry at 16
// succeeds without the windowed question.
bool acceptSixteenOnly(int bits) {
    modeRequests.push_back(bits);
    return bits == 16;
}

// Refuses every depth, so the retry fails too and the windowed question is shown.
bool refuseAll(int bits) {
    modeRequests.push_back(bits);
    return false;
}

// Compared with the whole list of boxes shown, so any change to this text or any extra box fails
// the fallback cases.
const std::string kQuestion =
    "[Info] Requested fullscreen mode is not supported.  Use windowed mode instead?";

class RenderWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Message boxes take their answer from VANTLE_MESSAGEBOX. Every test starts with yes, and
        // the fallback cases replace it with their own answer.
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        modeRequests.clear();
        window.hidden = false;
    }
    void TearDown() override {
        // Clearing the faults first lets the destroy below run without a release failure left over
        // from the test. Assigning a fresh RenderWindow drops key flags and other fields, so the
        // next test starts from the defaults.
        platform::windowFaults() = platform::WindowFaults{};
        window.destroy();
        window = RenderWindow{};
    }

    // Uses a fixed title and an 800 x 600 client size, with identity gamma maps unless other
    // options are given.
    bool create(int bits, bool fullscreen, const SetupOptions& options = identityGammaOptions()) {
        return window.create("Vantle", 800, 600, bits, fullscreen, options);
    }

    // The state that a failed create or a destroy must leave: every handle null and the video not
    // marked ready.
    void expectNothingHeld() {
        EXPECT_EQ(window.window, nullptr);
        EXPECT_EQ(window.deviceContext, nullptr);
        EXPECT_EQ(window.renderContext, nullptr);
        EXPECT_FALSE(window.videoReady);
    }

    RenderWindow window;
};

TEST_F(RenderWindowTest, FullscreenRefusedAt32IsMadeAt16WithoutAQuestion) {
    platform::windowFaults().fullscreenAnswer = acceptSixteenOnly;
    std::vector<std::string> boxes = boxesShownBy([&] { EXPECT_TRUE(create(32, true)); });
    // The streamed box is evaluated only when the expectation fails, which is when boxes is not
    // empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The vector equality also proves that no depth other than 32 and 16 was asked for.
    EXPECT_EQ(modeRequests, (std::vector<int>{32, 16}));
    EXPECT_TRUE(window.fullscreen);
    EXPECT_EQ(window.pixelFormat.colourBits, 16);
    EXPECT_NE(window.renderContext, nullptr);
}

// One refused-fullscreen case: the depth asked for, the answer given to the question, whether a
// window must result, and the depths the fullscreen answer must have seen.
struct FallbackCase {
    const char* name;
    int bits;
    const char* answer;
    bool made;
    std::vector<int> requests;
};

class WindowedFallback : public RenderWindowTest,
                         public testing::WithParamInterface<FallbackCase> {};

TEST_P(WindowedFallback, QuestionDecidesBetweenAWindowAndNothing) {
    const FallbackCase& c = GetParam();
    setenv("VANTLE_MESSAGEBOX", c.answer, 1);
    platform::windowFaults().fullscreenAnswer = refuseAll;
    // With every fullscreen depth refused, create returns what the answer says: a window on yes,
    // nothing on no.
    std::vector<std::string> boxes = boxesShownBy([&] { EXPECT_EQ(create(c.bits, true), c.made); });
    EXPECT_EQ(boxes, std::vector<std::string>{kQuestion});
    // Asking at 16 gives the single request {16}, so there is no retry below 16.
    EXPECT_EQ(modeRequests, c.requests);
    if (!c.made) {
        // On no, everything the refused attempt made must already be released.
        expectNothingHeld();
        return;
    }
    // A window with the colour bits after the retry and the exact client size (centred on
    // the display: tests/shell/screen_placement.cpp).
    EXPECT_FALSE(window.fullscreen);
    // Both yes cases end at 16 bits. The 32-bit case gets there through the retry, and the 16-bit
    // case gets there directly.
    EXPECT_EQ(window.pixelFormat.colourBits, 16);
    int width = 0, height = 0;
    platform::clientSize(window.window, width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// The third argument names each instance after the case's name field, for example
// ThirtyTwoThenSixteenYes.
INSTANTIATE_TEST_SUITE_P(
    Refused, WindowedFallback,
    testing::Values(FallbackCase{"ThirtyTwoThenSixteenYes", 32, "yes", true, {32, 16}},
                    FallbackCase{"ThirtyTwoThenSixteenNo", 32, "no", false, {32, 16}},
                    FallbackCase{"SixteenAskedAtOnce", 16, "yes", true, {16}}),
    [](const testing::TestParamInfo<FallbackCase>& param) { return std::string(param.param.name); });

TEST_F(RenderWindowTest, WindowedClientAreaIsExact) {
    // Checks two sizes, each destroyed before the next create, to show that the client area and
    // the GL viewport both follow the requested size rather than staying at 800 x 600.
    for (auto [w, h] : {std::pair{320, 240}, std::pair{1024, 768}}) {
        ASSERT_TRUE(window.create("Vantle", w, h, 32, false, identityGammaOptions(w, h)));
        int width = 0, height = 0;
        platform::clientSize(window.window, width, height);
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
        // GL_VIEWPORT returns x, y, width and height, so entries 2 and 3 hold the size.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], w);
        EXPECT_EQ(viewport[3], h);
        window.destroy();
    }
}

// The step made to fail, and its box text without the "[ERROR] " prefix that the test adds.
struct StepCase {
    WindowStep step;
    const char* box;
};

class CreationStepFails : public RenderWindowTest, public testing::WithParamInterface<StepCase> {};

TEST_P(CreationStepFails, ShowsItsBoxOnlyAndHoldsNothing) {
    // Exactly one box may show. Releasing whatever was made before the failing step must therefore
    // stay silent, and nothing may be held afterwards.
    platform::windowFaults().fail(GetParam().step);
    std::vector<std::string> boxes = boxesShownBy([&] { EXPECT_FALSE(create(32, false)); });
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("[ERROR] ") + GetParam().box});
    expectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CreationStepFails,
    testing::Values(StepCase{WindowStep::InitVideo, "Failed to register window class."},
                    StepCase{WindowStep::CreateWindow, "Window Creation Error."},
                    StepCase{WindowStep::DrawingSurface, "Can't create a GL Device Context."},
                    StepCase{WindowStep::ChoosePixelFormat, "Can't find a suitable PixelFormat."},
                    StepCase{WindowStep::SetPixelFormat, "Can't set the PixelFormat."},
                    StepCase{WindowStep::CreateContext, "Can't create GL Rendering Context."},
                    StepCase{WindowStep::MakeCurrent, "Can't activate GL Rendering Context."}));

// The first attempt fails late, at CreateContext. The second attempt must not try to release
// anything left from the first.
TEST_F(RenderWindowTest, SecondFailedAttemptShowsNoReleaseBoxForTheFirst) {
    platform::windowFaults().fail(WindowStep::CreateContext);
    boxesShownBy([&] { EXPECT_FALSE(create(32, false)); });
    // Resetting the faults clears the CreateContext failure before the second attempt's own faults
    // are set.
    platform::windowFaults() = platform::WindowFaults{};
    platform::windowFaults().fail(WindowStep::CreateWindow);
    // Any release of the first attempt's handles would now fail loudly.
    for (WindowStep step : {WindowStep::ReleaseCurrent, WindowStep::DeleteContext,
                            WindowStep::ReleaseSurface, WindowStep::DestroyWindow})
        platform::windowFaults().fail(step);
    // Only the CreateWindow box may show. Any shutdown box would mean the second create tried to
    // release handles from the first attempt.
    std::vector<std::string> boxes = boxesShownBy([&] { EXPECT_FALSE(create(32, false)); });
    EXPECT_EQ(boxes, std::vector<std::string>{"[ERROR] Window Creation Error."});
}

TEST_F(RenderWindowTest, EveryReleaseFailureIsReportedAndTheLaterStepsStillRun) {
    // Create runs with no fault, and the five release steps are made to fail only afterwards.
    ASSERT_TRUE(create(32, false));
    for (WindowStep step : {WindowStep::ReleaseCurrent, WindowStep::DeleteContext,
                            WindowStep::ReleaseSurface, WindowStep::DestroyWindow,
                            WindowStep::QuitVideo})
        platform::windowFaults().fail(step);
    std::vector<std::string> boxes = boxesShownBy([&] { window.destroy(); });
    // One box per failing step, in the order the steps run: current context, rendering context,
    // device context, window, then the video system. A failure never stops the later steps.
    EXPECT_EQ(boxes, (std::vector<std::string>{"[SHUTDOWN ERROR] Release of DC and RC failed.",
                                               "[SHUTDOWN ERROR] Release rendering context failed.",
                                               "[SHUTDOWN ERROR] Release device context failed.",
                                               "[SHUTDOWN ERROR] Could not release hWnd.",
                                               "[SHUTDOWN ERROR] Could not unregister class."}));
    expectNothingHeld();
    // Everything was forgotten: a second destroy touches nothing and stays silent.
    EXPECT_TRUE(boxesShownBy([&] { window.destroy(); }).empty());
}

TEST_F(RenderWindowTest, InitialStateAndGammaMaps) {
    SetupOptions options = identityGammaOptions();
    // A 1/2.2 curve makes the gamma map differ from the alpha map, so the checks below can tell
    // which map each channel received.
    for (int i = 0; i < 256; ++i)
        options.gammaMap[i] = static_cast<float>(std::pow(i / 255.0, 1.0f / 2.2f));
    ASSERT_TRUE(create(32, false, options));

    for (GLenum cap : {GL_CULL_FACE, GL_POLYGON_SMOOTH, GL_DEPTH_TEST})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_LIGHTING, GL_BLEND})
        EXPECT_FALSE(glIsEnabled(cap)) << cap;
    // Each row pairs a state query with the value that create must leave in it.
    const struct {
        GLenum name;
        GLint value;
    } integers[] = {{GL_CULL_FACE_MODE, GL_BACK},
                    {GL_SHADE_MODEL, GL_SMOOTH},
                    {GL_DEPTH_FUNC, GL_LEQUAL},
                    {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
                    {GL_MATRIX_MODE, GL_MODELVIEW},
                    {GL_MAP_COLOR, GL_TRUE}};
    for (const auto& row : integers) {
        // -1 matches no expected value, so a query that writes nothing still fails.
        GLint value = -1;
        glGetIntegerv(row.name, &value);
        EXPECT_EQ(value, row.value) << row.name;
    }
    for (GLenum coord : {GL_S, GL_T}) {
        GLint mode = 0;
        glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
        EXPECT_EQ(mode, GL_SPHERE_MAP);
    }
    GLfloat clear[4] = {}, depth = 0;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(clear[0], 0.0f);
    // Red must be 0 and alpha 0.5; green and blue are not checked.
    EXPECT_EQ(clear[3], 0.5f);
    EXPECT_EQ(depth, 1.0f);

    // The provisional projection: 73.74 degrees, aspect -(800/600), near 0.1, far 100000.
    GLdouble projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // f is the cotangent of half the field of view. Since tan(36.87 degrees) is about 0.75, f is
    // about 1.3333, and entry 0, which is f divided by the negative aspect -1.3333, is about -1.
    const double f = 1.0 / std::tan(73.74 * M_PI / 360.0), n = 0.1, far = 100000.0;
    EXPECT_NEAR(projection[5], f, 1e-5);
    EXPECT_NEAR(projection[0], f / -(800.0 / 600.0), 1e-5);  // mirrored
    // Entries 10 and 14 are the depth terms in GL's column-major order. With n at 0.1 and far at
    // 100000 they come to about -1.000002 and -0.2000002.
    EXPECT_NEAR(projection[10], (far + n) / (n - far), 1e-6);
    EXPECT_NEAR(projection[14], 2 * far * n / (n - far), 1e-5);

    for (GLenum map : {GL_PIXEL_MAP_R_TO_R, GL_PIXEL_MAP_G_TO_G, GL_PIXEL_MAP_B_TO_B,
                       GL_PIXEL_MAP_A_TO_A}) {
        GLint size = 0;
        glGetIntegerv(map == GL_PIXEL_MAP_A_TO_A ? GL_PIXEL_MAP_A_TO_A_SIZE : GL_PIXEL_MAP_R_TO_R_SIZE,
                      &size);
        EXPECT_EQ(size, 256);
        GLfloat values[256] = {};
        glGetPixelMapfv(map, values);
        const float* expected = map == GL_PIXEL_MAP_A_TO_A ? options.alphaMap : options.gammaMap;
        // Exact equality means the maps must hold the options' values unchanged. ASSERT ends the
        // whole test at the first wrong entry.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(values[i], expected[i]) << map << "[" << i << "]";
    }
}

TEST_F(RenderWindowTest, CloseAsksToQuitAndKeyFlagsStaySet) {
    platform::Message message;
    // Draining the queue first means the only message found later is the Quit posted by the Close
    // below.
    while (platform::peekMessage(message)) {
    }
    // Key code 27 is Escape, which escapePressed reports.
    window.handleMessage({platform::MessageKind::KeyDown, 27});
    window.handleMessage({platform::MessageKind::KeyDown, 300});  // out of range: ignored
    window.handleMessage({platform::MessageKind::Other, 0});
    EXPECT_TRUE(window.escapePressed());
    // Exactly one key flag is set. Code 300 and the Other message set none, and with no key-up the
    // Escape flag stays set.
    EXPECT_EQ(std::count(std::begin(window.keyDown), std::end(window.keyDown), true), 1);
    // Close posts a Quit message with code 0 to the queue that peekMessage reads.
    window.handleMessage({platform::MessageKind::Close, 0});
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.kind, platform::MessageKind::Quit);
    EXPECT_EQ(message.code, 0);
    EXPECT_FALSE(platform::peekMessage(message));  // posted once, taken once
}

}  // namespace
