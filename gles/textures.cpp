// Texture objects: names, binding, parameters, uploads with the pixel-transfer colour
// maps applied as GL applies them, and GLU's mipmap building.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gles/layer.h"

namespace gles {

namespace {

// GL's colour mapping of one component: index round(c × (size − 1)), the stored value
// rounded back to a byte.
unsigned char mapComponent(const std::vector<float>& map, unsigned char c) {
    const std::size_t size = map.size();
    const std::size_t index = static_cast<std::size_t>(std::lround(c / 255.0f * static_cast<float>(size - 1)));
    const float value = std::clamp(map[std::min(index, size - 1)], 0.0f, 1.0f);
    return static_cast<unsigned char>(std::lround(value * 255.0f));
}

// The picture as RGBA bytes, rows packed, with the colour maps applied when they are on.
std::vector<unsigned char> rgbaForUpload(GLsizei width, GLsizei height, GLenum format, const void* pixels) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> rgba(count * 4);
    const unsigned char* in = static_cast<const unsigned char*>(pixels);
    const int components = format == GL_RGB ? 3 : 4;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * components + 3) / 4 * 4;  // unpack alignment 4
    for (GLsizei y = 0; y < height; ++y) {
        const unsigned char* row = in + static_cast<std::size_t>(y) * rowBytes;
        for (GLsizei x = 0; x < width; ++x) {
            unsigned char* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            std::memcpy(out, row + static_cast<std::size_t>(x) * components, components);
            if (components == 3) out[3] = 255;
        }
    }
    const State& s = state();
    if (s.a.mapColour)
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = mapComponent(s.pixelMaps[i % 4], rgba[i]);
    return rgba;
}

void upload(GLint level, GLsizei width, GLsizei height, const unsigned char* rgba) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    TextureInfo& info = textureInfoFor(state().a.boundTexture);
    if (level == 0) {
        info.width = width;
        info.height = height;
        info.levels = 1;
    } else if (level == info.levels) {
        ++info.levels;
    }
}

// GLU's nearest power of two (3 counts as nearer to 4 than to 2).
int nearestPower(int value) {
    int power = 1;
    if (value <= 0) return 1;
    for (;;) {
        if (value == 1) return power;
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
}

// Area-weighted box filter from one size to another (GLU scales pictures whose sides are
// not powers of two before it builds the levels).
std::vector<unsigned char> scaleImage(const std::vector<unsigned char>& in, int width, int height,
                                      int newWidth, int newHeight) {
    std::vector<unsigned char> out(static_cast<std::size_t>(newWidth) * newHeight * 4);
    const float sx = static_cast<float>(width) / newWidth, sy = static_cast<float>(height) / newHeight;
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            const float x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
            float sum[4] = {0, 0, 0, 0}, area = 0;
            for (int iy = static_cast<int>(y0); iy < height && iy < y1; ++iy)
                for (int ix = static_cast<int>(x0); ix < width && ix < x1; ++ix) {
                    const float w = (std::min<float>(ix + 1, x1) - std::max<float>(ix, x0)) *
                                    (std::min<float>(iy + 1, y1) - std::max<float>(iy, y0));
                    const unsigned char* p = &in[(static_cast<std::size_t>(iy) * width + ix) * 4];
                    for (int k = 0; k < 4; ++k) sum[k] += w * p[k];
                    area += w;
                }
            unsigned char* q = &out[(static_cast<std::size_t>(y) * newWidth + x) * 4];
            for (int k = 0; k < 4; ++k) q[k] = static_cast<unsigned char>(sum[k] / area + 0.5f);
        }
    return out;
}

// One mipmap step as GLU takes it: 2x2 averages rounded, or pairs (truncated) once a
// side is 1.
std::vector<unsigned char> halveImage(const std::vector<unsigned char>& in, int width, int height) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * 4);
    auto at = [&](int x, int y, int k) { return in[(static_cast<std::size_t>(y) * width + x) * 4 + k]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) {
                unsigned value;
                if (width > 1 && height > 1)
                    value = (at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                             at(2 * x + 1, 2 * y + 1, k) + 2) / 4;
                else if (width > 1)
                    value = (at(2 * x, 0, k) + at(2 * x + 1, 0, k)) / 2;
                else
                    value = (at(0, 2 * y, k) + at(0, 2 * y + 1, k)) / 2;
                out[(static_cast<std::size_t>(y) * w + x) * 4 + k] = static_cast<unsigned char>(value);
            }
    return out;
}

}  // namespace

TextureInfo& textureInfoFor(GLuint name) {
    std::vector<TextureInfo>& all = state().textures;
    if (name >= all.size()) all.resize(name + 1);
    return all[name];
}

const TextureInfo* textureInfo(GLuint name) {
    const std::vector<TextureInfo>& all = state().textures;
    return name < all.size() ? &all[name] : nullptr;
}

void resetTextures() { state().textures.clear(); }

}  // namespace gles

using namespace gles;

void vglGenTextures(GLsizei n, GLuint* textures) {
    glGenTextures(n, textures);
    for (GLsizei i = 0; i < n; ++i) textureInfoFor(textures[i]) = TextureInfo{};
}

void vglBindTexture(GLenum target, GLuint texture) {
    if (target != GL_TEXTURE_2D) return;
    State& s = state();
    if (s.a.activeUnit != GL_TEXTURE0_ARB) return;  // the show textures with unit 0 only
    if (s.a.boundTexture == texture) return;
    flush();
    s.a.boundTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void vglActiveTextureARB(GLenum unit) { state().a.activeUnit = unit; }

void vglTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (target != GL_TEXTURE_2D) return;
    flush();
    if (pname == GL_TEXTURE_MIN_FILTER)
        textureInfoFor(state().a.boundTexture).mipmapFilter = param != GL_NEAREST && param != GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, pname, param);
}

void vglTexImage2D(GLenum target, GLint level, GLint, GLsizei width, GLsizei height, GLint,
                   GLenum format, GLenum type, const void* pixels) {
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || !pixels) return;
    flush();
    const std::vector<unsigned char> rgba = rgbaForUpload(width, height, format, pixels);
    upload(level, width, height, rgba.data());
}

GLint vgluBuild2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format,
                         GLenum type, const void* data) {
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || !data || width < 1 || height < 1) return 1;
    flush();
    // Levels are made from the unmapped picture; each upload maps its level, as GL does.
    const bool mapColour = state().a.mapColour;
    state().a.mapColour = false;
    std::vector<unsigned char> level = rgbaForUpload(width, height, format, data);
    state().a.mapColour = mapColour;
    int w = nearestPower(width), h = nearestPower(height);
    if (w != width || h != height) level = scaleImage(level, width, height, w, h);
    for (int index = 0;; ++index) {
        const std::vector<unsigned char> mapped = rgbaForUpload(w, h, GL_RGBA, level.data());
        upload(index, w, h, mapped.data());
        if (w == 1 && h == 1) break;
        level = halveImage(level, w, h);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    return 0;
}

void vglPixelTransferi(GLenum pname, GLint param) {
    if (pname == GL_MAP_COLOR) state().a.mapColour = param != 0;
}

void vglPixelMapfv(GLenum map, GLsizei size, const GLfloat* values) {
    if (map < GL_PIXEL_MAP_R_TO_R || map > GL_PIXEL_MAP_A_TO_A || size < 1 || !values) return;
    state().pixelMaps[map - GL_PIXEL_MAP_R_TO_R].assign(values, values + size);
}
