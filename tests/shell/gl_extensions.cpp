// Extension-name matching and the multitexture entry point of a real context.
#include "shell/gl_extensions.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/show_window.h"

namespace {

// Each row checks that the name matches only as a whole space-separated word. Prefixes, longer
// names, a leading character and a different case all fail, as do an empty list and an empty name.
// A trailing or doubled space does not hide a listed name.
TEST(ExtensionList, NameMustBeAWholeWord) {
    const struct {
        const char* list;
        const char* name;
        bool listed;
    } table[] = {
        {"GL_ARB_multitexture GL_EXT_abgr ", "GL_ARB_multitexture", true},
        {"GL_EXT_abgr GL_ARB_multitexture", "GL_ARB_multitexture", true},  // last, no space
        {"GL_ARB_multitexture_ext GL_EXT_abgr", "GL_ARB_multitexture", false},  // longer name
        {"GL_EXT_abgr XGL_ARB_multitexture", "GL_ARB_multitexture", false},
        {"GL_ARB_multi GL_EXT_abgr", "GL_ARB_multitexture", false},         // a prefix only
        {"gl_arb_multitexture", "GL_ARB_multitexture", false},              // case counts
        {"GL_ARB_multitexture", "GL_ARB_multitexture", true},
        {"", "GL_ARB_multitexture", false},
        {"GL_EXT_abgr  GL_ARB_multitexture", "GL_ARB_multitexture", true},  // double space
        {"GL_EXT_abgr", "", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(GlExtensions::listContains(row.list, row.name), row.listed)
            << '"' << row.list << "\" / " << row.name;
    // A null list, as the GL extension string can be without a context, counts as not listed.
    EXPECT_FALSE(GlExtensions::listContains(nullptr, "GL_EXT_abgr"));
}

// Needs a real GL context, so it fails without a display; the message points to running under
// Xvfb.
TEST(ExtensionsOfAContext, MultitextureIsFoundAndItsEntryPointFetched) {
    setenv("VANTLE_MESSAGEBOX", "yes", 1);
    ASSERT_TRUE(openTestWindow()) << "no GL window (run under Xvfb)";
    GlExtensions extensions;
    EXPECT_FALSE(extensions.multitexture);
    // loadActiveTexture fetches the entry point only after detectMultitexture has found the
    // extension; called earlier it leaves the pointer null.
    extensions.loadActiveTexture();  // before detection nothing is fetched
    EXPECT_EQ(extensions.glActiveTextureARB, nullptr);
    extensions.detectMultitexture();
    EXPECT_TRUE(extensions.multitexture);  // llvmpipe lists it
    extensions.loadActiveTexture();
    ASSERT_NE(extensions.glActiveTextureARB, nullptr);
    extensions.glActiveTextureARB(0x84C1);  // GL_TEXTURE1_ARB
    GLint active = 0;
    // Reading the active unit back proves the fetched pointer really switched the context's
    // texture unit.
    glGetIntegerv(0x84E0, &active);  // GL_ACTIVE_TEXTURE_ARB
    EXPECT_EQ(active, 0x84C1);
    // Returns to texture unit 0 so later GL calls in this process work on the default unit.
    extensions.glActiveTextureARB(0x84C0);
    // has() queries the current context's list, and a name no driver lists gives false.
    EXPECT_FALSE(GlExtensions::has("GL_ARB_multitexture_nonexistent"));
    renderWindow().destroy();
}

}  // namespace
