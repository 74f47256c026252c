// Shaders for each combination of fixed-function features, generated on first use and
// kept: GLSL ES 3.00 that computes what GL 1.x computes per vertex and per fragment.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace gles {

enum class FogMode : std::uint32_t { Off = 0, Linear = 1, Exp = 2, Exp2 = 3 };

// How a texture coordinate is made: given with the vertex, or generated in one of GL's
// modes from GL's initial planes (no call of the layer sets a plane).
enum class TexGen : std::uint32_t { Off = 0, SphereMap = 1, EyeLinear = 2, ObjectLinear = 3 };

struct ShaderKey {
    std::uint32_t lightMask = 0;   // enabled lights while lighting is on; 0 = unlit
    // Of those: positional ones, spot lights, lights with attenuation other than (1, 0, 0);
    // each light's code holds only the steps that light needs.
    // Of the attenuated ones, those whose attenuation depends on the distance.
    std::uint32_t positionalMask = 0, spotMask = 0, attenuatedMask = 0, distanceMask = 0;
    bool lighting = false;
    bool twoSide = false;
    bool localViewer = false;
    bool separateSpecular = false;
    bool texture = false;
    TexGen texGenS = TexGen::Off, texGenT = TexGen::Off;  // while texturing
    FogMode fog = FogMode::Off;
    bool points = false;
    bool smoothLines = false;      // lines widened and faded at their edges

    std::uint64_t bits() const;
    bool generates(TexGen mode) const { return texGenS == mode || texGenT == mode; }
};

// The values last sent to one of a program's uniforms, so that an unchanged value is not
// sent again (a program keeps its uniforms' values).
template <int Count>
struct SentUniform {
    bool known = false;
    float values[Count] = {};
    // True when `now` is not what was sent last; it is kept as sent.
    bool changes(const float* now) {
        if (known && std::memcmp(values, now, sizeof values) == 0) return false;
        std::memcpy(values, now, sizeof values);
        known = true;
        return true;
    }
};

struct ShaderProgram {
    GLuint program = 0;
    GLint mvp = -1, modelView = -1, normalMatrix = -1;
    GLint lightPosition = -1, lightSpotDirection = -1, lightSpotCosCutoff = -1, lightSpotExponent = -1;
    GLint lightAttenuation = -1, ambientProduct = -1, diffuseProduct = -1, specularProduct = -1;
    GLint sceneColour = -1, materialAlpha = -1, materialShininess = -1;
    GLint fogColour = -1, fogParams = -1;
    GLint viewport = -1;
    unsigned lightingVersion = 0;  // of the lighting uniforms last sent to this program
    SentUniform<16> sentMvp, sentModelView;
    SentUniform<9> sentNormalMatrix;
    SentUniform<4> sentFogColour, sentViewport;
    SentUniform<3> sentFogParams;
};

// The program for a key, compiled and linked on first use; null when it cannot be made.
// Making one leaves ES's current program as it was.
ShaderProgram* shaderFor(const ShaderKey& key);
void forgetShaders();

// The generated sources (shader_source.cpp).
std::string vertexSource(const ShaderKey& key);
std::string fragmentSource(const ShaderKey& key);

// Attribute locations shared by every program.
constexpr GLuint kPositionAttribute = 0, kColourAttribute = 1, kTexCoordAttribute = 2,
                 kNormalAttribute = 3, kOtherEndAttribute = 4, kSideAttribute = 5;

}  // namespace gles
