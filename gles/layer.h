// The fixed-function layer's state, kept on the CPU and handed to OpenGL ES 3 once per
// draw, and the steps its parts share.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gles/gl_calls.h"
#include "gles/gl_enums.h"
#include "gles/matrix.h"

namespace gles {

constexpr int kLights = 8;
constexpr int kMatrixStackDepth = 32;     // each of the modelview and projection stacks
constexpr int kAttributeStackDepth = 16;  // glPushAttrib's stack

struct Light {
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {0, 0, 0, 1};
    float specular[4] = {0, 0, 0, 1};
    float position[4] = {0, 0, 1, 0};       // eye coordinates
    float spotDirection[3] = {0, 0, -1};    // eye coordinates
    float spotExponent = 0;
    float spotCutoff = 180;
    float attenuation[3] = {1, 0, 0};
    bool enabled = false;
};

struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float specular[4] = {0, 0, 0, 1};
    float emission[4] = {0, 0, 0, 1};
    float shininess = 0;
};

// The server state that glPushAttrib saves, in GL's groups (see restoreAttributes); the
// matrices, the current vertex values and the texture objects live apart.
struct Attributes {
    bool blend = false, depthTest = false, cullFace = false, lighting = false, fog = false;
    bool texture2d = false, texGenS = false, texGenT = false, lineSmooth = false;
    bool polygonSmooth = false, scissorTest = false;
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    GLenum cullMode = GL_BACK;
    GLenum polygonModeFront = GL_FILL, polygonModeBack = GL_FILL;
    Light lights[kLights];
    Material materials[2];  // front, back
    float lightModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    bool localViewer = false, twoSide = false, separateSpecular = false;
    GLenum fogMode = GL_EXP;
    float fogColour[4] = {0, 0, 0, 0};
    float fogDensity = 1, fogStart = 0, fogEnd = 1;
    GLenum texGenModeS = GL_EYE_LINEAR, texGenModeT = GL_EYE_LINEAR;
    GLuint boundTexture = 0;
    GLenum activeUnit = GL_TEXTURE0_ARB;
    GLenum matrixMode = GL_MODELVIEW;
    float clearColour[4] = {0, 0, 0, 0};
    float clearDepth = 1;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissor[4] = {0, 0, 0, 0};
    bool mapColour = false;
    GLenum perspectiveHint = GL_DONT_CARE, lineSmoothHint = GL_DONT_CARE, fogHint = GL_DONT_CARE;
};

// The current vertex attributes: what a vertex takes that it is not given.
struct CurrentVertex {
    float colour[4] = {1, 1, 1, 1};
    float texCoord[2] = {0, 0};
    float normal[3] = {0, 0, 1};
};

struct Vertex {
    float position[3];
    float colour[4];
    float texCoord[2];
    float normal[3];
};

struct MatrixStack {
    Mat4 entries[kMatrixStackDepth];
    int top = 0;
    Mat4& current() { return entries[top]; }
    const Mat4& current() const { return entries[top]; }
};

struct TextureInfo {
    int levels = 0;          // levels with an image, from 0 up
    int width = 0, height = 0;
    // The sampling parameters, as GL starts them; they go to ES at once and are kept for
    // the attribute stack.
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR, magFilter = GL_LINEAR;
    GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    bool usesMipmaps() const { return minFilter != GL_NEAREST && minFilter != GL_LINEAR; }
};

// One glPushAttrib: the groups it saved and everything they might hold.
struct SavedAttributes {
    GLbitfield mask = 0;
    Attributes attributes;
    CurrentVertex current;
    TextureInfo boundTexture;  // the parameters of the texture bound when it was pushed
};

struct State {
    Attributes attributes;
    CurrentVertex current;
    std::vector<SavedAttributes> attributeStack;
    MatrixStack modelview, projection;
    // Pixel-transfer colour maps (applied at texture upload while mapColour is on)
    std::vector<float> pixelMaps[4];
    // Immediate mode
    bool inBegin = false;
    GLenum beginMode = GL_POINTS;
    std::vector<Vertex> primitive;
    // Interleaved array
    const unsigned char* arrayPointer = nullptr;
    GLenum arrayFormat = 0;
    GLsizei arrayStride = 0;
    std::vector<TextureInfo> textures;  // by texture name
    int packAlignment = 4, unpackAlignment = 4;  // the caller's; ES keeps 4 for the layer
    // Counts changes of lights, materials and the light model, so that a program's lighting
    // uniforms are sent again only after one.
    unsigned lightingVersion = 1;
    GLenum error = GL_NO_ERROR;  // the first error since glGetError last answered
};

State& state();
void initialState(State& s);  // GL's initial state, on the CPU only
MatrixStack& currentStack();
// The current matrix times m, as GL's matrix calls multiply (what is batched is drawn first).
void multiplyCurrent(const Mat4& m);
// The projection times the modelview: clip coordinates from object coordinates.
Mat4 modelViewProjection();

// GL's error flag: the first error is kept until glGetError answers it.
void recordError(GLenum error);
// A call with a value GL knows but the layer does not implement: said once on stderr for
// each call and value; the caller then ignores the call.
void refuse(const char* call, unsigned value);
// Texture state belongs to the active texture unit; the layer draws with unit 0 only, so
// a texture call made for another unit is refused (true: it was).
bool refusedOffUnitZero(const char* call);

// Restores the groups of `saved.mask` from `saved` (glPopAttrib), and ES's own copy of
// what it keeps at once (viewport, scissor, texture binding and parameters).
void restoreAttributes(const SavedAttributes& saved);

// Draws: primitives become triangles, lines or points in a batch that is drawn when the
// state changes (flush) or the frame ends.
enum class Batch { None, Triangles, Lines, Points };
void submit(GLenum mode, const std::vector<Vertex>& vertices);
// The batch of that kind, to append to (a batch of another kind is drawn first).
std::vector<Vertex>& batchOf(Batch kind);
bool fillsPolygons();  // both faces drawn filled
// Where an interleaved vertex keeps its parts, in bytes (-1: not in the array).
struct InterleavedParts {
    int texCoord, normal, position, size;
};
// Filled triangles straight from an interleaved array, as it is: from a kept buffer when
// the array's bytes are those last drawn from that address, else after one upload.
void drawInterleaved(const unsigned char* data, GLsizei stride, const InterleavedParts& parts, GLsizei count);
// Binds a buffer holding `size` bytes at `data`, kept from an earlier draw or made and kept
// now, and returns it; 0 (nothing bound) for an array too large to keep.
GLuint bindKeptArray(const unsigned char* data, std::size_t size);
void forgetKeptArrays();  // a new context: the buffers' names mean nothing in it
// GL_ARRAY_BUFFER's binding, sent only when it changes, and a deleted buffer's bindings
// forgotten.
void bindArrayBuffer(GLuint buffer);
void arrayBufferDeleted(GLuint buffer);
void flush();
// Sets up the ES state that glClear depends on (the depth mask).
void applyClearState();
void resetDrawing();  // forget every ES object: a new context

const TextureInfo* textureInfo(GLuint name);
TextureInfo& textureInfoFor(GLuint name);
// Sends a texture's sampling parameters to ES for the texture bound there.
void applyTextureParameters(const TextureInfo& info);
void resetTextures();

}  // namespace gles
