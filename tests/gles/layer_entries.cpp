// The OpenGL ES layer's own behaviour: a value it does not implement is refused aloud (said
// once, the call ignored), and a new or restored ES context starts drawing again.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/gles/drawing_window.h"

namespace {

class LayerEntries : public DrawingWindow {};

// Values GL knows but the layer does not implement: their names are not in the layer's
// headers, so only their numbers reach it.
TEST_F(LayerEntries, AValueTheLayerDoesNotImplementIsSaidOnceAndIgnored) {
    const unsigned char white[4] = {255, 255, 255, 255};
    const struct {
        const char* name;
        const char* said;
        std::function<void()> call;
    } table[] = {
        {"flat shading", "glShadeModel with 0x1D00", [] { glShadeModel(0x1D00); }},
        {"normalising", "glEnable with 0x0BA1", [] { glEnable(0x0BA1); }},
        {"normal-map texture generation", "glTexGeni with 0x8511",
         [] { glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, 0x8511); }},
        {"a luminance upload", "glTexImage2D with 0x1909",
         [&] { glTexImage2D(GL_TEXTURE_2D, 0, 4, 1, 1, 0, 0x1909, GL_UNSIGNED_BYTE, white); }},
        {"rows of a given length", "glPixelStorei with 0x0CF2", [] { glPixelStorei(0x0CF2, 2); }},
        {"a polygon", "glBegin with 0x0009", [] { glBegin(0x0009); }},
        {"a stencil clear", "glClear with 0x4400", [] { glClear(GL_COLOR_BUFFER_BIT | 0x0400); }},
        {"a binding on unit 1", "glBindTexture with 0x84C1",
         [] {
             vglActiveTextureARB(GL_TEXTURE1_ARB);
             glBindTexture(GL_TEXTURE_2D, 7);
             vglActiveTextureARB(GL_TEXTURE0_ARB);
         }},
    };
    for (const auto& row : table) {
        testing::internal::CaptureStderr();
        row.call();
        row.call();
        const std::string said = testing::internal::GetCapturedStderr();
        const std::size_t at = said.find(row.said);
        EXPECT_NE(at, std::string::npos) << row.name << ": " << said;
        EXPECT_EQ(said.find(row.said, at + 1), std::string::npos) << row.name << ": said twice";
    }
    // Nothing of them was applied: a quad is drawn as before, in its colour, and no error.
    glColor4f(0, 1, 0, 1);
    fillRect(0, 0, kSize, kSize);
    EXPECT_EQ(pixel(32, 32), (Rgb{0, 255, 0}));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What the layer made in one context means nothing in the next: after a new context it
// draws from GL's initial state, after a restored one (a browser's lost WebGL context given
// back) from the state it kept.
TEST_F(LayerEntries, DrawingGoesOnInANewAndInARestoredContext) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    glColor4f(1, 0, 0, 1);
    fillRect(0, 0, kSize, kSize);  // programs and buffers made in the first context
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 0, 0}));

    SDL_GLContext first = SDL_GL_GetCurrentContext();
    SDL_GLContext restored = SDL_GL_CreateContext(window);
    ASSERT_NE(restored, nullptr);
    vglContextRestored();
    glClear(GL_COLOR_BUFFER_BIT);
    fillRect(16, 16, 48, 48);  // red and the pixel projection still hold
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(8, 8), (Rgb{0, 0, 0}));

    SDL_GLContext fresh = SDL_GL_CreateContext(window);
    ASSERT_NE(fresh, nullptr);
    vglContextCreated();
    glClear(GL_COLOR_BUFFER_BIT);
    fillRect(-0.5f, -0.5f, 0.5f, 0.5f);  // GL's initial state: white, no projection
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(8, 8), (Rgb{0, 0, 0}));

    SDL_GL_MakeCurrent(window, first);
    SDL_GL_DeleteContext(restored);
    SDL_GL_DeleteContext(fresh);
    vglContextCreated();
}

// An array drawn in one context and drawn again from the same bytes in a new one is sent
// to the new context: nothing made in the old one is used there.
TEST_F(LayerEntries, AnArrayDrawnInAnEarlierContextIsDrawnInTheNextOne) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // Two triangles from (8, 8) to (56, 56), positions only.
    const float corners[6][3] = {{8, 8, 0}, {56, 8, 0}, {56, 56, 0}, {8, 8, 0}, {56, 56, 0}, {8, 56, 0}};
    const auto drawRectangle = [&corners] {
        glColor4f(1, 1, 0, 1);
        glInterleavedArrays(GL_V3F, 0, corners);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    };
    drawRectangle();
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 255, 0}));

    SDL_GLContext first = SDL_GL_GetCurrentContext();
    const struct {
        const char* name;
        void (*started)();
    } table[] = {{"a restored context", vglContextRestored}, {"a new context", vglContextCreated}};
    std::vector<SDL_GLContext> made;
    for (const auto& row : table) {
        SDL_GLContext next = SDL_GL_CreateContext(window);
        ASSERT_NE(next, nullptr) << row.name;
        made.push_back(next);
        row.started();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0.0, kSize, 0.0, kSize);
        glMatrixMode(GL_MODELVIEW);
        glClear(GL_COLOR_BUFFER_BIT);
        drawRectangle();
        EXPECT_EQ(pixel(32, 32), (Rgb{255, 255, 0})) << row.name;
        EXPECT_EQ(pixel(4, 4), (Rgb{0, 0, 0})) << row.name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << row.name;
    }
    SDL_GL_MakeCurrent(window, first);
    for (SDL_GLContext context : made) SDL_GL_DeleteContext(context);
    vglContextCreated();
}

}  // namespace
