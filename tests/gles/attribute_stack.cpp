// glPushAttrib and glPopAttrib as GL defines them: a pop restores exactly the groups its
// push named, the current colour among them, and the stack has GL's depth and errors.
#include <functional>

#include "tests/gles/drawing_window.h"

namespace {

// Room for four values, since some queries such as GL_VIEWPORT return four; only the first is
// returned.
GLint integer(GLenum name) {
    GLint values[4] = {};
    glGetIntegerv(name, values);
    return values[0];
}

// Room for sixteen values, as many as a matrix query returns; only the first is returned, which is
// the red part of a colour query.
float number(GLenum name) {
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    return values[0];
}

GLint texGenMode() {
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    return mode;
}

// A change of one group's state, and whether the state shows it.
struct GroupChange {
    const char* name;
    GLbitfield group;
    // Excluded from the second push as well, or a pop through one of these groups would restore
    // the change.
    GLbitfield alsoIn;  // other groups that hold the same state
    std::function<void()> change;
    std::function<bool()> changed;
};

// Each change sets a value that knownStart does not, so changed() reads false from the start; each
// check looks at one value only, such as the viewport's x of 1 or the scissor box's x of 5.
const GroupChange kChanges[] = {
    {"current colour", GL_CURRENT_BIT, 0, [] { glColor4f(1, 0, 0, 1); },
     [] { return number(GL_CURRENT_COLOR) == 1.0f; }},
    {"an enable", GL_ENABLE_BIT, GL_COLOR_BUFFER_BIT, [] { glEnable(GL_BLEND); },
     [] { return glIsEnabled(GL_BLEND) == GL_TRUE; }},
    {"blend function and clear colour", GL_COLOR_BUFFER_BIT, 0,
     [] {
         glBlendFunc(GL_ONE, GL_ONE);
         glClearColor(0.5f, 0, 0, 1);
     },
     [] { return integer(GL_BLEND_SRC) == GL_ONE && number(GL_COLOR_CLEAR_VALUE) == 0.5f; }},
    {"depth function and writes", GL_DEPTH_BUFFER_BIT, 0,
     [] {
         glDepthFunc(GL_ALWAYS);
         glDepthMask(GL_FALSE);
     },
     [] { return integer(GL_DEPTH_FUNC) == GL_ALWAYS && integer(GL_DEPTH_WRITEMASK) == GL_FALSE; }},
    {"fog", GL_FOG_BIT, 0, [] { glFogf(GL_FOG_DENSITY, 0.25f); },
     [] { return number(GL_FOG_DENSITY) == 0.25f; }},
    {"polygon", GL_POLYGON_BIT, 0,
     [] {
         glCullFace(GL_FRONT);
         glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
     },
     [] { return integer(GL_CULL_FACE_MODE) == GL_FRONT && integer(GL_POLYGON_MODE) == GL_LINE; }},
    {"lighting", GL_LIGHTING_BIT, GL_ENABLE_BIT, [] { glEnable(GL_LIGHT3); },
     [] { return glIsEnabled(GL_LIGHT3) == GL_TRUE; }},
    {"line", GL_LINE_BIT, GL_ENABLE_BIT, [] { glEnable(GL_LINE_SMOOTH); },
     [] { return glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE; }},
    {"texture generation", GL_TEXTURE_BIT, 0, [] { glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR); },
     [] { return texGenMode() == GL_OBJECT_LINEAR; }},
    {"matrix mode", GL_TRANSFORM_BIT, 0, [] { glMatrixMode(GL_PROJECTION); },
     [] { return integer(GL_MATRIX_MODE) == GL_PROJECTION; }},
    {"viewport", GL_VIEWPORT_BIT, 0, [] { glViewport(1, 2, 3, 4); }, [] { return integer(GL_VIEWPORT) == 1; }},
    {"scissor", GL_SCISSOR_BIT, 0, [] { glScissor(5, 6, 7, 8); }, [] { return integer(GL_SCISSOR_BOX) == 5; }},
    {"hint", GL_HINT_BIT, 0, [] { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST); },
     [] { return integer(GL_PERSPECTIVE_CORRECTION_HINT) == GL_FASTEST; }},
    {"colour maps switch", GL_PIXEL_MODE_BIT, 0, [] { glPixelTransferi(GL_MAP_COLOR, GL_TRUE); },
     [] { return integer(GL_MAP_COLOR) == GL_TRUE; }},
};

class AttributeStack : public DrawingWindow {
protected:
    // Every test starts from knownStart's values, on top of the window's own setup.
    void SetUp() override {
        DrawingWindow::SetUp();
        knownStart();
    }
    // A known start for every group the table changes.
    static void knownStart() {
        glColor4f(0, 1, 0, 1);
        for (GLenum cap : {GL_BLEND, GL_LIGHT3, GL_LINE_SMOOTH}) glDisable(cap);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glFogf(GL_FOG_DENSITY, 1.0f);
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glMatrixMode(GL_MODELVIEW);
        glViewport(0, 0, kSize, kSize);
        glScissor(0, 0, kSize, kSize);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    }
};

// Each row first pushes only its own group and expects the pop to undo the change, then pushes
// everything else and expects the change to survive.
TEST_F(AttributeStack, PopRestoresTheGroupsItsPushNamedAndNoOthers) {
    for (const GroupChange& row : kChanges) {
        glPushAttrib(row.group);
        row.change();
        ASSERT_TRUE(row.changed()) << row.name;
        glPopAttrib();
        EXPECT_FALSE(row.changed()) << row.name << ": restored by its own group";

        // GL_ALL_ATTRIB_BITS with the row's group and the groups in alsoIn taken out.
        glPushAttrib(GL_ALL_ATTRIB_BITS & ~(row.group | row.alsoIn));
        row.change();
        glPopAttrib();
        EXPECT_TRUE(row.changed()) << row.name << ": kept when its group was not pushed";
        knownStart();
    }
    // One check after the whole table: no row's push, pop or change raised a GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The frame-time baseline's pattern: a colour set inside the push, and the next drawing
// made without setting one.
TEST_F(AttributeStack, DrawingAfterThePopTakesTheColourOfBeforeThePush) {
    glColor4f(0, 1, 0, 1);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColor4f(1, 0, 0, 1);
    fillRect(0, 0, 32, 64);
    glPopAttrib();
    fillRect(32, 0, 64, 64);
    EXPECT_EQ(pixel(16, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(48, 32), (Rgb{0, 255, 0}));
}

TEST_F(AttributeStack, PopGivesTheBoundTextureBackItsFilters) {
    const unsigned char texels[2 * 2 * 4] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Only the magnification filter changes inside the push; the pop must set it back to linear on
    // the texture still bound.
    glPushAttrib(GL_TEXTURE_BIT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPopAttrib();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    // The 2 by 2 texture is stretched over the whole 64 by 64 window, so each texel covers about
    // 32 by 32 pixels.
    fillRect(0, 0, 64, 64);
    // Magnified with linear filtering, the middle is grey; with nearest, black or white.
    const Rgb middle = pixel(32, 32);
    EXPECT_GT(middle.r, 60) << middle;
    EXPECT_LT(middle.r, 200) << middle;
}

TEST_F(AttributeStack, HasGLsDepthAndReportsOverflowAndUnderflow) {
    // GL requires a depth of at least 16.
    const GLint depth = integer(GL_MAX_ATTRIB_STACK_DEPTH);
    EXPECT_GE(depth, 16);
    // The colour saved by the first push, and the one that all the pops must bring back.
    glColor4f(0, 0, 1, 1);
    for (GLint i = 0; i < depth; ++i) glPushAttrib(GL_CURRENT_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), depth);
    glColor4f(1, 1, 1, 1);
    glPushAttrib(GL_CURRENT_BIT);  // one too many: refused
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));  // answered once
    // The refused push saved nothing, so exactly `depth` pops empty the stack.
    for (GLint i = 0; i < depth; ++i) glPopAttrib();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(number(GL_CURRENT_COLOR), 0.0f);  // the blue of the first push, not white
    // The stack is empty now, so this pop must be refused.
    glPopAttrib();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
}

}  // namespace
