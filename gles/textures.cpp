// Texture objects: names, binding, parameters, copies from the frame buffer, uploads with
// the pixel-transfer colour maps applied as GL applies them, and GLU's mipmap building.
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

// Bytes per pixel of an upload format the layer reads (0: one it does not).
int componentsOf(GLenum format) {
    switch (format) {
        case GL_RGB: return 3;
        case GL_RGBA:
        case GL_BGRA: return 4;
        default: return 0;
    }
}

// The picture as RGBA bytes, rows packed, from rows of `format` each starting at a multiple
// of `alignment` bytes (GL's unpack alignment), with the colour maps applied when they are
// on and alpha made opaque for a texture without alpha.
std::vector<unsigned char> rgbaForUpload(GLsizei width, GLsizei height, GLenum format, const void* pixels,
                                         int alignment, bool opaque) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> rgba(count * 4);
    const unsigned char* in = static_cast<const unsigned char*>(pixels);
    const std::size_t components = static_cast<std::size_t>(componentsOf(format));
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * components + align - 1) / align * align;
    for (GLsizei y = 0; y < height; ++y) {
        const unsigned char* from = in + static_cast<std::size_t>(y) * rowBytes;
        unsigned char* to = &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
        for (GLsizei x = 0; x < width; ++x, from += components, to += 4) {
            const bool swapped = format == GL_BGRA;
            to[0] = from[swapped ? 2 : 0];
            to[1] = from[1];
            to[2] = from[swapped ? 0 : 2];
            to[3] = components == 4 ? from[3] : 255;
        }
    }
    const State& s = state();
    if (s.attributes.mapColour)
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = mapComponent(s.pixelMaps[i % 4], rgba[i]);
    if (opaque)
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

void upload(GLint level, GLsizei width, GLsizei height, const unsigned char* rgba) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    TextureInfo& info = textureInfoFor(state().attributes.boundTexture);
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
                    const unsigned char* texel = &in[(static_cast<std::size_t>(iy) * width + ix) * 4];
                    for (int k = 0; k < 4; ++k) sum[k] += w * texel[k];
                    area += w;
                }
            unsigned char* scaled = &out[(static_cast<std::size_t>(y) * newWidth + x) * 4];
            for (int k = 0; k < 4; ++k) scaled[k] = static_cast<unsigned char>(sum[k] / area + 0.5f);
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

// Whether the texture keeps an alpha channel, from GL's internal format (3 and 4 as GL 1.0
// names them, or the format names); false with `known` cleared for any other format.
bool keepsAlpha(GLint internalFormat, bool& known) {
    known = true;
    switch (internalFormat) {
        case 4:
        case GL_RGBA:
        case GL_RGBA8: return true;
        case 3:
        case GL_RGB:
        case 0x8051:  // GL_RGB8
            return false;
        default: known = false; return false;
    }
}

// The checks GL and the layer make of an upload; false (the error recorded or the value
// refused) when the call is to be ignored.
bool uploadAccepted(const char* call, GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                    GLenum format, GLenum type) {
    if (refusedOffUnitZero(call)) return false;
    if (target != GL_TEXTURE_2D) {
        refuse(call, target);
        return false;
    }
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return false;
    }
    bool known = false;
    keepsAlpha(internalFormat, known);
    if (!known) {
        refuse(call, static_cast<unsigned>(internalFormat));
        return false;
    }
    if (componentsOf(format) == 0) {
        refuse(call, format);
        return false;
    }
    if (type != GL_UNSIGNED_BYTE) {
        refuse(call, type);
        return false;
    }
    return true;
}

bool isFilter(GLint value, bool minification) {
    switch (value) {
        case GL_NEAREST:
        case GL_LINEAR: return true;
        case GL_NEAREST_MIPMAP_NEAREST:
        case GL_LINEAR_MIPMAP_NEAREST:
        case GL_NEAREST_MIPMAP_LINEAR:
        case GL_LINEAR_MIPMAP_LINEAR: return minification;
        default: return false;
    }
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

void applyTextureParameters(const TextureInfo& info) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, info.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, info.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, info.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, info.wrapT);
}

void resetTextures() { state().textures.clear(); }

}  // namespace gles

using namespace gles;

void vglGenTextures(GLsizei n, GLuint* textures) {
    if (n < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    glGenTextures(n, textures);
    for (GLsizei i = 0; i < n; ++i) textureInfoFor(textures[i]) = TextureInfo{};
}

void vglBindTexture(GLenum target, GLuint texture) {
    if (refusedOffUnitZero("glBindTexture")) return;
    if (target != GL_TEXTURE_2D) {
        refuse("glBindTexture", target);
        return;
    }
    State& s = state();
    if (s.attributes.boundTexture == texture) return;
    flush();
    s.attributes.boundTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

// A deleted texture that was bound leaves texture 0 bound, as in GL.
void vglDeleteTextures(GLsizei n, const GLuint* textures) {
    if (n < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    flush();
    State& s = state();
    for (GLsizei i = 0; i < n; ++i) {
        if (textures[i] == 0) continue;
        if (s.attributes.boundTexture == textures[i]) s.attributes.boundTexture = 0;
        textureInfoFor(textures[i]) = TextureInfo{};
    }
    glDeleteTextures(n, textures);
}

// The unit is kept (GL's active unit); texture calls for any unit but 0 are refused.
void vglActiveTextureARB(GLenum unit) {
    constexpr GLenum kUnits = 8;
    if (unit < GL_TEXTURE0_ARB || unit >= GL_TEXTURE0_ARB + kUnits) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    state().attributes.activeUnit = unit;
}

void vglTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (refusedOffUnitZero("glTexParameteri")) return;
    if (target != GL_TEXTURE_2D) {
        refuse("glTexParameteri", target);
        return;
    }
    TextureInfo& info = textureInfoFor(state().attributes.boundTexture);
    GLint* kept = nullptr;
    bool valid = false;
    switch (pname) {
        case GL_TEXTURE_MIN_FILTER: kept = &info.minFilter, valid = isFilter(param, true); break;
        case GL_TEXTURE_MAG_FILTER: kept = &info.magFilter, valid = isFilter(param, false); break;
        case GL_TEXTURE_WRAP_S: kept = &info.wrapS, valid = param == GL_REPEAT || param == GL_CLAMP_TO_EDGE; break;
        case GL_TEXTURE_WRAP_T: kept = &info.wrapT, valid = param == GL_REPEAT || param == GL_CLAMP_TO_EDGE; break;
        default: refuse("glTexParameteri", pname); return;
    }
    if (!valid) {  // GL's GL_CLAMP and the like: ES has no such wrap
        refuse("glTexParameteri", static_cast<unsigned>(param));
        return;
    }
    flush();
    *kept = param;
    glTexParameteri(GL_TEXTURE_2D, pname, param);
}

void vglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                   GLint border, GLenum format, GLenum type, const void* pixels) {
    if (!uploadAccepted("glTexImage2D", target, internalFormat, width, height, format, type)) return;
    if (level < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (border != 0) {
        refuse("glTexImage2D", static_cast<unsigned>(border));
        return;
    }
    flush();
    if (!pixels) {  // storage only, its contents undefined, as GL makes it
        upload(level, width, height, nullptr);
        return;
    }
    bool known = false;
    const bool opaque = !keepsAlpha(internalFormat, known);
    const std::vector<unsigned char> rgba =
        rgbaForUpload(width, height, format, pixels, state().unpackAlignment, opaque);
    upload(level, width, height, rgba.data());
}

// A copy from the read frame buffer into the bound texture; what is batched is drawn
// first. The pixel maps are not applied (GL's would be; the caller switches them off
// around it, as around reading back).
void vglCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                          GLsizei width, GLsizei height) {
    if (refusedOffUnitZero("glCopyTexSubImage2D")) return;
    if (target != GL_TEXTURE_2D) {
        refuse("glCopyTexSubImage2D", target);
        return;
    }
    if (level < 0 || width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    flush();
    glCopyTexSubImage2D(GL_TEXTURE_2D, level, xOffset, yOffset, x, y, width, height);
}

GLint vgluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                         GLenum type, const void* data) {
    if (!uploadAccepted("gluBuild2DMipmaps", target, internalFormat, width, height, format, type)) return 1;
    if (!data || width < 1 || height < 1) return 1;
    flush();
    State& s = state();
    bool known = false;
    const bool opaque = !keepsAlpha(internalFormat, known);
    // Levels are made from the unmapped picture; each upload maps its level, as GL does.
    const bool mapColour = s.attributes.mapColour;
    s.attributes.mapColour = false;
    std::vector<unsigned char> level = rgbaForUpload(width, height, format, data, s.unpackAlignment, false);
    s.attributes.mapColour = mapColour;
    int w = nearestPower(width), h = nearestPower(height);
    if (w != width || h != height) level = scaleImage(level, width, height, w, h);
    for (int index = 0;; ++index) {
        const std::vector<unsigned char> mapped = rgbaForUpload(w, h, GL_RGBA, level.data(), 4, opaque);
        upload(index, w, h, mapped.data());
        if (w == 1 && h == 1) break;
        level = halveImage(level, w, h);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    return 0;
}
