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
constexpr int kStackDepth = 32;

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

// Everything glPushAttrib saves; the matrices and texture contents live apart.
struct Attributes {
    bool blend = false, depthTest = false, cullFace = false, lighting = false, fog = false;
    bool texture2d = false, texGenS = false, texGenT = false, lineSmooth = false;
    bool polygonSmooth = false, normalize = false, scissorTest = false;
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    GLenum cullMode = GL_BACK;
    GLenum shadeModel = GL_SMOOTH;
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
};

struct Vertex {
    float position[3];
    float colour[4];
    float texCoord[2];
    float normal[3];
};

struct MatrixStack {
    Mat4 entries[kStackDepth];
    int top = 0;
    Mat4& current() { return entries[top]; }
};

struct TextureInfo {
    int levels = 0;          // levels with an image, from 0 up
    int width = 0, height = 0;
    bool mipmapFilter = true;  // GL's initial minification filter uses mipmaps
};

struct State {
    Attributes a;
    std::vector<Attributes> attributeStack;
    MatrixStack modelview, projection;
    // Current vertex attributes
    float colour[4] = {1, 1, 1, 1};
    float texCoord[2] = {0, 0};
    float normal[3] = {0, 0, 1};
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
    int packAlignment = 4;
    // Counts changes of lights, materials and the light model, so that a program's lighting
    // uniforms are sent again only after one.
    unsigned lightingVersion = 1;
};

State& state();
void initialState(State& s);  // GL's initial state, on the CPU only
MatrixStack& currentStack();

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
// Filled triangles straight from an interleaved array: one upload of the array as it is.
void drawInterleaved(const unsigned char* data, GLsizei stride, const InterleavedParts& parts, GLsizei count);
void flush();
// Sets up the ES state that glClear depends on (the depth mask).
void applyClearState();
void resetDrawing();  // forget every ES object: a new context

const TextureInfo* textureInfo(GLuint name);
TextureInfo& textureInfoFor(GLuint name);
void resetTextures();

}  // namespace gles
