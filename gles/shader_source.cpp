// The GLSL ES 3.00 sources for a feature key: GL's fixed-function lighting, rounded as
// Mesa's software path rounds it, texture coordinates given or generated, fog, and smooth
// lines as faded quads.
#include <string>

#include "gles/shaders.h"

namespace gles {

namespace {

// ---- Lighting -------------------------------------------------------------------------

// Per-vertex lighting as GL 1.x defines it: emission, scene ambient and, per light,
// attenuation × spot × (ambient + diffuse + specular); the normal is not renormalised.
// One block per enabled light, with only the steps that light needs.
std::string lightBlock(const ShaderKey& key, int light) {
    const std::string i = std::to_string(light);
    const std::string ofSide = "[side * 8 + " + i + "]";
    const std::uint32_t bit = 1u << light;
    std::string s = "    {\n        vec3 VP;\n        float factor = 1.0;\n";
    if (key.positionalMask & bit) {
        // Normalised as 1/sqrt of the squared length, then a product: where a face's plane
        // passes through the light the sign of n.VP, and with it the specular term, rests
        // on this rounding.
        s += "        vec3 d = uLightPosition[" + i + "] - V;\n"
             "        float inverseDist = inversesqrt(dot(d, d));\n"
             "        VP = d * inverseDist;\n";
        if (key.distanceMask & bit)
            s += "        float dist = 1.0 / inverseDist;\n        vec3 k = uLightAttenuation[" + i + "];\n"
                 "        factor = 1.0 / (k.x + k.y * dist + k.z * dist * dist);\n";
        else if (key.attenuatedMask & bit)
            s += "        factor = uLightAttenuation[" + i + "].x;\n";
        if (key.spotMask & bit)
            s += "        float spotDot = dot(-VP, uLightSpotDirection[" + i + "]);\n"
                 "        factor *= spotDot >= uLightSpotCosCutoff[" + i + "] ? pow(max(spotDot, 0.0), uLightSpotExponent[" +
                 i + "]) : 0.0;\n";
    } else {
        s += "        VP = uLightPosition[" + i + "];\n";
    }
    // Without branches: the diffuse term is zero where n.VP <= 0, the specular term where
    // n.VP or n.H is; selects keep the sums exactly what the branches gave.
    s += "        float nDotVP = dot(n, VP);\n"
         "        float nDotH = dot(n, normalize(VP + EYE_DIRECTION));\n"
         "        vec3 colour = uAmbientProduct" + ofSide + " + max(nDotVP, 0.0) * uDiffuseProduct" + ofSide + ";\n"
         "        float shine = nDotVP > 0.0 && nDotH > 0.0 ? pow(nDotH, uMaterialShininess[side]) : 0.0;\n"
         "        specularSum += factor * shine * uSpecularProduct" + ofSide + ";\n"
         "        colourSum += factor * colour;\n    }\n";
    return s;
}

// The lighting uniforms and outputs, and lightSide(), which lights one side of a vertex;
// without lighting, the vertex colour's output.
std::string lightingDeclarations(const ShaderKey& key) {
    if (!key.lighting) return "out vec4 vColour;\n";
    // Products of light and material colours, per side (8 lights each), and the scene
    // colour (emission + ambient × scene ambient) are formed on the CPU; a light's
    // position arrives divided by its w, or normalised when it is a direction; attenuation
    // by a constant alone arrives as its reciprocal.
    std::string s =
        "uniform vec3 uLightPosition[8];\nuniform vec3 uLightSpotDirection[8];\n"
        "uniform float uLightSpotCosCutoff[8];\nuniform float uLightSpotExponent[8];\n"
        "uniform vec3 uLightAttenuation[8];\nuniform vec3 uAmbientProduct[16];\n"
        "uniform vec3 uDiffuseProduct[16];\nuniform vec3 uSpecularProduct[16];\n"
        "uniform vec3 uSceneColour[2];\nuniform float uMaterialAlpha[2];\n"
        "uniform float uMaterialShininess[2];\n";
    s += "out vec4 vFrontPrimary;\n";
    if (key.separateSpecular) s += "out vec3 vFrontSecondary;\n";
    if (key.twoSide) {
        s += "out vec4 vBackPrimary;\n";
        if (key.separateSpecular) s += "out vec3 vBackSecondary;\n";
    }
    s += std::string("#define EYE_DIRECTION ") + (key.localViewer ? "normalize(-V)" : "vec3(0.0, 0.0, 1.0)") + "\n";
    s += "void lightSide(int side, vec3 n, vec3 V, out vec4 primary, out vec3 secondary) {\n"
         "    vec3 colourSum = uSceneColour[side];\n"
         "    vec3 specularSum = vec3(0.0);\n";
    for (int i = 0; i < 8; ++i)
        if (key.lightMask & (1u << i)) s += lightBlock(key, i);
    s += key.separateSpecular ? "    primary = clamp(vec4(colourSum, uMaterialAlpha[side]), 0.0, 1.0);\n"
                                "    secondary = clamp(specularSum, 0.0, 1.0);\n"
                              : "    primary = clamp(vec4(colourSum + specularSum, uMaterialAlpha[side]), 0.0, 1.0);\n"
                                "    secondary = vec3(0.0);\n";
    s += "}\n";
    return s;
}

std::string lightingMain(const ShaderKey& key) {
    if (!key.lighting) return "    vColour = clamp(aColour, 0.0, 1.0);\n";
    std::string s = "    vec3 secondary;\n    lightSide(0, n, eye.xyz, vFrontPrimary, secondary);\n";
    if (key.separateSpecular) s += "    vFrontSecondary = secondary;\n";
    if (key.twoSide) {
        s += "    lightSide(1, -n, eye.xyz, vBackPrimary, secondary);\n";
        if (key.separateSpecular) s += "    vBackSecondary = secondary;\n";
    }
    return s;
}

// ---- Texture coordinates --------------------------------------------------------------

// One coordinate (component x for s, y for t) as its mode makes it; GL's initial planes
// are (1, 0, 0, 0) for s and (0, 1, 0, 0) for t, in object or in eye coordinates.
std::string generatedCoordinate(TexGen mode, const char* component) {
    const std::string c = component;
    switch (mode) {
        case TexGen::SphereMap: return "reflected." + c + " / sphereScale + 0.5";
        case TexGen::EyeLinear: return "eye." + c;
        case TexGen::ObjectLinear: return "aPosition." + c;
        case TexGen::Off: break;
    }
    return "aTexCoord." + c;
}

std::string texCoordMain(const ShaderKey& key) {
    if (!key.texture) return "";
    if (key.texGenS == TexGen::Off && key.texGenT == TexGen::Off) return "    vTexCoord = aTexCoord;\n";
    std::string s;
    if (key.generates(TexGen::SphereMap))
        s += "    vec3 toVertex = normalize(eye.xyz);\n"
             "    vec3 reflected = toVertex - 2.0 * n * dot(n, toVertex);\n"
             "    float sphereScale = 2.0 * sqrt(reflected.x * reflected.x + reflected.y * reflected.y +\n"
             "                                   (reflected.z + 1.0) * (reflected.z + 1.0));\n";
    s += "    vTexCoord = vec2(" + generatedCoordinate(key.texGenS, "x") + ", " +
         generatedCoordinate(key.texGenT, "y") + ");\n";
    return s;
}

// ---- Position and smooth lines --------------------------------------------------------

// The quad of a line: each end is pushed sideways by half the width plus half a pixel,
// and outwards along the line by half a pixel. vEdge carries the distance across the line
// and along it (from the middle) with half the length; all are interpolated over the quad
// linearly on the screen, as Mesa's wide-line stage interpolates its own. The ends arrive
// clipped to the near plane, so both lie in front of the eye.
const char* kSmoothLineMain =
    "    vec4 clip = position * uMvp;\n    vec4 otherClip = vec4(aOtherEnd, 1.0) * uMvp;\n"
    "    vec2 thisEnd = clip.xy / clip.w * uViewport.zw * 0.5;\n"
    "    vec2 otherEnd = otherClip.xy / otherClip.w * uViewport.zw * 0.5;\n"
    "    vec2 dir = otherEnd - thisEnd;\n    float len = length(dir);\n"
    "    dir = len > 0.0 ? dir / len : vec2(1.0, 0.0);\n"
    "    vec2 normal = vec2(-dir.y, dir.x) * aSide.y;\n"
    "    vec2 offset = normal * aSide.x * HALF_WIDTH - dir * 0.5;\n"
    "    clip.xy += offset * 2.0 / uViewport.zw * clip.w;\n"
    "    float halfLength = max(0.5 * len, 0.5);\n"
    "    vEdge = vec4(aSide.x * HALF_WIDTH, -aSide.y * halfLength, halfLength, 1.0) * clip.w;\n"
    "    gl_Position = clip;\n";

}  // namespace

std::string vertexSource(const ShaderKey& key) {
    const bool needEye = key.lighting || key.fog != FogMode::Off ||
                         (key.texture && (key.generates(TexGen::SphereMap) || key.generates(TexGen::EyeLinear)));
    const bool needNormal = key.lighting || (key.texture && key.generates(TexGen::SphereMap));
    std::string s = "#version 300 es\nprecision highp float;\n";
    s += "layout(location = 0) in vec3 aPosition;\nlayout(location = 1) in vec4 aColour;\n";
    s += "layout(location = 2) in vec2 aTexCoord;\nlayout(location = 3) in vec3 aNormal;\n";
    // uMvp and uNormalMatrix arrive transposed: `v * M` is one dot product per row, the way
    // Mesa forms clip positions and normals (a multiply-add chain rounds differently).
    s += "uniform mat4 uMvp;\nuniform mat4 uModelView;\nuniform mat3 uNormalMatrix;\n";
    if (key.smoothLines)
        s += "layout(location = 4) in vec3 aOtherEnd;\nlayout(location = 5) in vec2 aSide;\n"
             "uniform vec4 uViewport;\nout vec4 vEdge;\n";
    s += lightingDeclarations(key);
    if (key.texture) s += "out vec2 vTexCoord;\n";
    if (key.fog != FogMode::Off) s += "out float vFogDistance;\n";
    s += "void main() {\n";
    s += "    vec4 position = vec4(aPosition, 1.0);\n";
    // The eye position for lighting, fog and texture generation: a multiply-add chain over
    // the columns (uModelView arrives untransposed), unlike the clip position. Lighting
    // rests on it where a light lies in a face's plane (the sign of n.VP).
    if (needEye) s += "    vec4 eye = uModelView * position;\n";
    if (needNormal) s += "    vec3 n = aNormal * uNormalMatrix;\n";
    s += lightingMain(key);
    s += texCoordMain(key);
    if (key.fog != FogMode::Off) s += "    vFogDistance = abs(eye.z);\n";
    s += key.smoothLines ? kSmoothLineMain : "    gl_Position = position * uMvp;\n";
    if (key.points) s += "    gl_PointSize = 1.0;\n";
    s += "}\n";
    return s;
}

std::string fragmentSource(const ShaderKey& key) {
    std::string s = "#version 300 es\nprecision highp float;\n";
    if (key.lighting) {
        s += "in vec4 vFrontPrimary;\n";
        if (key.separateSpecular) s += "in vec3 vFrontSecondary;\n";
        if (key.twoSide) {
            s += "in vec4 vBackPrimary;\n";
            if (key.separateSpecular) s += "in vec3 vBackSecondary;\n";
        }
    } else {
        s += "in vec4 vColour;\n";
    }
    if (key.texture) s += "in vec2 vTexCoord;\nuniform sampler2D uTexture;\n";
    if (key.fog != FogMode::Off) s += "in float vFogDistance;\nuniform vec4 uFogColour;\nuniform vec3 uFogParams;\n";
    if (key.smoothLines) s += "in vec4 vEdge;\n";
    s += "out vec4 fragColour;\nvoid main() {\n";
    if (key.lighting) {
        if (key.twoSide)
            s += "    vec4 c = gl_FrontFacing ? vFrontPrimary : vBackPrimary;\n";
        else
            s += "    vec4 c = vFrontPrimary;\n";
    } else {
        s += "    vec4 c = vColour;\n";
    }
    if (key.texture) s += "    c *= texture(uTexture, vTexCoord);\n";
    if (key.lighting && key.separateSpecular)
        s += key.twoSide ? "    c.rgb = min(c.rgb + (gl_FrontFacing ? vFrontSecondary : vBackSecondary), 1.0);\n"
                         : "    c.rgb = min(c.rgb + vFrontSecondary, 1.0);\n";
    switch (key.fog) {
        case FogMode::Linear:
            s += "    float f = (uFogParams.z - vFogDistance) / (uFogParams.z - uFogParams.y);\n";
            break;
        case FogMode::Exp: s += "    float f = exp(-uFogParams.x * vFogDistance);\n"; break;
        case FogMode::Exp2:
            s += "    float fd = uFogParams.x * vFogDistance;\n    float f = exp(-fd * fd);\n";
            break;
        case FogMode::Off: break;
    }
    if (key.fog != FogMode::Off) s += "    c.rgb = mix(uFogColour.rgb, c.rgb, clamp(f, 0.0, 1.0));\n";
    // A fragment outside a smooth line's width or beyond its faded ends is not drawn at
    // all (no colour, no depth). A line shorter than a pixel keeps its fragments, though
    // their alpha is 0: without blending they show.
    if (key.smoothLines)
        s += "    vec3 edge = vEdge.xyz / vEdge.w;\n"
             "    float across = clamp(HALF_WIDTH - abs(edge.x), 0.0, 1.0);\n"
             "    float inside = edge.z - abs(edge.y);\n"
             "    if (across <= 0.0 || inside <= 0.0) discard;\n"
             "    c.a *= across * min(clamp(inside, 0.0, 1.0), 2.0 * edge.z - 1.0);\n";
    s += "    fragColour = c;\n}\n";
    return s;
}

}  // namespace gles
