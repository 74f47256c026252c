// Texture uploads as GL reads them: each format's byte order, rows at the unpack
// alignment, nothing read past the caller's last pixel, a texture without alpha, and a
// copy from the frame buffer.
#include <vector>

#include "platform/platform.h"
#include "tests/gles/drawing_window.h"
#include "tests/support/guarded_bytes.h"

namespace {

// glActiveTextureARB, fetched by name as the show fetches it.
void activeTexture(GLenum unit) {
    using ActiveTexture = void (*)(GLenum);
    reinterpret_cast<ActiveTexture>(platform::glProcAddress("glActiveTextureARB"))(unit);
}

constexpr int kWidth = 3, kHeight = 2;  // odd rows: every alignment pads them differently

// The picture, bottom row first: six colours a channel swap or a row shift would move.
const unsigned char kTexels[kHeight][kWidth][3] = {
    {{220, 20, 40}, {30, 200, 60}, {50, 70, 210}},
    {{240, 230, 20}, {20, 210, 220}, {200, 40, 190}},
};

int componentsOf(GLenum format) { return format == GL_RGB ? 3 : 4; }

// The picture in `format` with rows starting at multiples of `alignment`, ending with the
// last pixel's last byte (GL reads no padding after the last row).
std::vector<unsigned char> rowsOf(GLenum format, int alignment) {
    const int components = componentsOf(format);
    const int rowBytes = (kWidth * components + alignment - 1) / alignment * alignment;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(rowBytes * (kHeight - 1) + kWidth * components), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &bytes[static_cast<std::size_t>(y * rowBytes + x * components)];
            const unsigned char* c = kTexels[y][x];
            const bool swapped = format == GL_BGRA;
            p[0] = c[swapped ? 2 : 0], p[1] = c[1], p[2] = c[swapped ? 0 : 2];
            if (components == 4) p[3] = 255;
        }
    return bytes;
}

class TextureUploads : public DrawingWindow {
protected:
    static void bindNewTexture(GLint filter) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    static void drawTexture() {
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        fillRect(0, 0, kSize, kSize);
    }
    // The middle of each texel as drawn over the whole window.
    static Rgb texelDrawn(int x, int y) {
        return pixel((2 * x + 1) * kSize / (2 * kWidth), (2 * y + 1) * kSize / (2 * kHeight));
    }
};

TEST_F(TextureUploads, EachFormatAndRowAlignmentGivesThePicture) {
    const struct {
        const char* name;
        GLenum format;
        int alignment;
    } table[] = {
        {"RGBA", GL_RGBA, 4},           {"BGRA", GL_BGRA, 4},         {"RGB, rows at 4", GL_RGB, 4},
        {"RGB, rows at 1", GL_RGB, 1},  {"RGB, rows at 2", GL_RGB, 2}, {"RGBA, rows at 8", GL_RGBA, 8},
    };
    for (const auto& row : table) {
        const std::vector<unsigned char> rows = rowsOf(row.format, row.alignment);
        const GuardedBytes bytes(rows.data(), rows.size());
        glPixelStorei(GL_UNPACK_ALIGNMENT, row.alignment);
        bindNewTexture(GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, kWidth, kHeight, 0, row.format, GL_UNSIGNED_BYTE, bytes.data());
        drawTexture();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* c = kTexels[y][x];
                EXPECT_EQ(texelDrawn(x, y), (Rgb{c[0], c[1], c[2]})) << row.name << ", texel " << x << "," << y;
            }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUploads, MipmapsBuiltFromPackedRowsMatchThoseFromRgba) {
    std::vector<Rgb> drawn[2];
    const GLenum formats[2] = {GL_RGBA, GL_RGB};
    for (int i = 0; i < 2; ++i) {
        const int alignment = formats[i] == GL_RGB ? 1 : 4;
        const std::vector<unsigned char> rows = rowsOf(formats[i], alignment);
        const GuardedBytes bytes(rows.data(), rows.size());
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        bindNewTexture(GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, kWidth, kHeight, formats[i], GL_UNSIGNED_BYTE, bytes.data());
        drawTexture();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) drawn[i].push_back(texelDrawn(x, y));
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_FALSE(drawn[0].front() == drawn[0].back());  // a picture, not one colour
}

// Internal format 3 keeps no alpha: sampled, the texture is opaque whatever the bytes say.
TEST_F(TextureUploads, ATextureWithoutAlphaIsOpaque) {
    const unsigned char clear[4] = {200, 100, 50, 0};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (GLint internalFormat : {3, 4}) {
        glClear(GL_COLOR_BUFFER_BIT);
        bindNewTexture(GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        drawTexture();
        EXPECT_EQ(pixel(32, 32), internalFormat == 3 ? (Rgb{200, 100, 50}) : (Rgb{0, 0, 0})) << internalFormat;
    }
}

// Texture state belongs to the active unit: what is bound and uploaded on unit 1 leaves
// the texture of unit 0 as it was.
TEST_F(TextureUploads, AnotherUnitLeavesTheTextureOfUnitZero) {
    const unsigned char red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
    bindNewTexture(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    activeTexture(GL_TEXTURE1_ARB);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    activeTexture(GL_TEXTURE0_ARB);
    drawTexture();
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 0, 0}));
}

// A copy from the frame buffer lands in the bound texture at its offset, with the drawing
// made just before it, and leaves the rest of the texture as it was; deleting the bound
// texture leaves none bound.
TEST_F(TextureUploads, ACopyFromTheFrameBufferTakesTheDrawingJustBeforeIt) {
    const std::vector<unsigned char> black(4 * 4 * 4, 0);
    bindNewTexture(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    glColor4f(0.2f, 0.8f, 0.4f, 1.0f);
    fillRect(8, 8, 16, 16);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 1, 2, 10, 10, 2, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawTexture();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool copied = y == 2 && (x == 1 || x == 2);
            EXPECT_EQ(pixel((2 * x + 1) * kSize / 8, (2 * y + 1) * kSize / 8),
                      copied ? (Rgb{51, 204, 102}) : (Rgb{0, 0, 0}))
                << x << "," << y;
        }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const GLuint name = static_cast<GLuint>(bound);
    glDeleteTextures(1, &name);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
