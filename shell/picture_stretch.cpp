// The picture copied into a texture and drawn into its place, for drivers without
// framebuffer objects.
#include "shell/picture_stretch.h"

#include <GL/gl.h>

#include <cstdlib>

#include "shell/gl_extensions.h"

namespace {

constexpr int kMargin = 1;  // texels around the picture, repeating its edges

int powerOfTwoFrom(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

// GL 2.0 samples textures of any size; GL 1.x only with GL_ARB_texture_non_power_of_two.
bool driverNeedsPowersOfTwo() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return !(version && std::atoi(version) >= 2) && !GlExtensions::has("GL_ARB_texture_non_power_of_two");
}

// One strip of the copy along one axis: from where in the back buffer, to where in the
// texture, how many pixels.
struct Strip {
    int from, to, length;
};

// The first pixel repeated into the margin before it, the picture, the last pixel repeated
// into the margin after it.
void stripsAlong(int start, int length, Strip strips[3]) {
    strips[0] = {start, 0, kMargin};
    strips[1] = {start, kMargin, length};
    strips[2] = {start + length - 1, kMargin + length, kMargin};
}

}  // namespace

void pictureTextureSize(int pictureWidth, int pictureHeight, bool powersOfTwo, int largest, int& width,
                        int& height) {
    width = pictureWidth + 2 * kMargin;
    height = pictureHeight + 2 * kMargin;
    if (powersOfTwo) {
        width = powerOfTwoFrom(width);
        height = powerOfTwoFrom(height);
    }
    if (pictureWidth <= 0 || pictureHeight <= 0 || width > largest || height > largest) width = height = 0;
}

PictureTexture makePictureTexture(int pictureWidth, int pictureHeight) {
    PictureTexture texture;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    pictureTextureSize(pictureWidth, pictureHeight, driverNeedsPowersOfTwo(), largest, texture.width,
                       texture.height);
    if (texture.width == 0) return texture;
    glPushAttrib(GL_TEXTURE_BIT);
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glPopAttrib();
    return texture;
}

void releasePictureTexture(PictureTexture& texture) {
    if (texture.name) glDeleteTextures(1, &texture.name);
    texture = PictureTexture{};
}

void copyPictureIntoTexture(const PictureTexture& texture, const PicturePlacement& from) {
    glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glReadBuffer(GL_BACK);
    // The gamma maps are pixel-transfer maps: they would apply to the copy.
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    Strip across[3], up[3];
    stripsAlong(from.x, from.width, across);
    stripsAlong(from.y, from.height, up);
    for (const Strip& row : up)
        for (const Strip& column : across)
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, column.to, row.to, column.from, row.from, column.length,
                                row.length);
    glPopAttrib();
}

void drawPictureTexture(const PictureTexture& texture, int pictureWidth, int pictureHeight,
                        const PicturePlacement& to) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Texture unit 0 draws; the active unit comes back with the texture group.
    const GlExtensions& extensions = glExtensions();
    if (extensions.multitexture && extensions.glActiveTextureARB)
        extensions.glActiveTextureARB(GL_TEXTURE0_ARB);
    for (GLenum off : {GL_LIGHTING, GL_FOG, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST,
                       GL_POLYGON_SMOOTH, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
        glDisable(off);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glViewport(to.x, to.y, to.width, to.height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The picture's texels, without the margin, over the whole viewport.
    const float left = static_cast<float>(kMargin) / static_cast<float>(texture.width);
    const float bottom = static_cast<float>(kMargin) / static_cast<float>(texture.height);
    const float right = static_cast<float>(kMargin + pictureWidth) / static_cast<float>(texture.width);
    const float top = static_cast<float>(kMargin + pictureHeight) / static_cast<float>(texture.height);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // the texture as it is (GL_MODULATE)
    glBegin(GL_QUADS);
    glTexCoord2f(left, bottom), glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(right, bottom), glVertex2f(1.0f, -1.0f);
    glTexCoord2f(right, top), glVertex2f(1.0f, 1.0f);
    glTexCoord2f(left, top), glVertex2f(-1.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
