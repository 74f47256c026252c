// Generation of the fixed-function shaders and their cache.
#include "gles/shaders.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace gles {

std::uint64_t ShaderKey::bits() const {
    const std::uint64_t features = lightMask | (lighting << 8) | (twoSide << 9) | (localViewer << 10) |
                                   (separateSpecular << 11) | (texture << 12) | (sphereMap << 13) |
                                   (static_cast<std::uint32_t>(fog) << 14) | (points << 16) | (smoothLines << 17);
    return features | (static_cast<std::uint64_t>(positionalMask) << 24) |
           (static_cast<std::uint64_t>(spotMask) << 32) | (static_cast<std::uint64_t>(attenuatedMask) << 40) |
           (static_cast<std::uint64_t>(distanceMask) << 48);
}

namespace {

std::unordered_map<std::uint64_t, ShaderProgram>& cache() {
    static std::unordered_map<std::uint64_t, ShaderProgram> programs;
    return programs;
}

// Per-vertex lighting as GL 1.x defines it: emission, scene ambient and, per light,
// attenuation × spot × (ambient + diffuse + specular); the normal is not renormalised.
// One block per enabled light, with only the steps that light needs.
std::string lightBlock(const ShaderKey& key, int light) {
    const std::string i = std::to_string(light);
    const std::string side = "[m * 8 + " + i + "]";
    const std::uint32_t bit = 1u << light;
    std::string s = "    {\n        vec3 VP;\n        float factor = 1.0;\n";
    if (key.positionalMask & bit) {
        // Normalised as the reference does it (1/sqrt of the squared length, then a
        // product): where a face's plane passes through the light the sign of n.VP, and
        // with it the specular term, rests on the rounding.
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
         "        vec3 colour = uAmbientProduct" + side + " + max(nDotVP, 0.0) * uDiffuseProduct" + side + ";\n"
         "        float shine = nDotVP > 0.0 && nDotH > 0.0 ? pow(nDotH, uMaterialShininess[m]) : 0.0;\n"
         "        q += factor * shine * uSpecularProduct" + side + ";\n"
         "        p += factor * colour;\n    }\n";
    return s;
}

std::string vertexSource(const ShaderKey& key) {
    std::string s = "#version 300 es\nprecision highp float;\n";
    s += "layout(location = 0) in vec3 aPosition;\nlayout(location = 1) in vec4 aColour;\n";
    s += "layout(location = 2) in vec2 aTexCoord;\nlayout(location = 3) in vec3 aNormal;\n";
    // uMvp and uNormalMatrix arrive transposed: `v * M` is one dot product per row, the way
    // the reference forms clip positions and normals (a multiply-add chain rounds differently).
    s += "uniform mat4 uMvp;\nuniform mat4 uModelView;\nuniform mat3 uNormalMatrix;\n";
    const bool needEye = key.lighting || key.sphereMap || key.fog != FogMode::Off;
    if (key.smoothLines)
        s += "layout(location = 4) in vec3 aOtherEnd;\nlayout(location = 5) in vec2 aSide;\n"
             "uniform vec4 uViewport;\nout vec4 vEdge;\n";
    if (key.lighting) {
        // Products of light and material colours, per side (8 lights each), and the
        // scene colour (emission + ambient × scene ambient) come from the CPU, as the
        // reference forms them; a light's position arrives divided by its w, or
        // normalised when it is a direction; attenuation by a constant alone arrives as
        // its reciprocal.
        s += "uniform vec3 uLightPosition[8];\nuniform vec3 uLightSpotDirection[8];\n"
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
        s += "void lightSide(int m, vec3 n, vec3 V, out vec4 primary, out vec3 secondary) {\n"
             "    vec3 p = uSceneColour[m];\n"
             "    vec3 q = vec3(0.0);\n";
        for (int i = 0; i < 8; ++i)
            if (key.lightMask & (1u << i)) s += lightBlock(key, i);
        s += key.separateSpecular ? "    primary = clamp(vec4(p, uMaterialAlpha[m]), 0.0, 1.0);\n"
                                    "    secondary = clamp(q, 0.0, 1.0);\n"
                                  : "    primary = clamp(vec4(p + q, uMaterialAlpha[m]), 0.0, 1.0);\n"
                                    "    secondary = vec3(0.0);\n";
        s += "}\n";
    } else {
        s += "out vec4 vColour;\n";
    }
    if (key.texture) s += "out vec2 vTexCoord;\n";
    if (key.fog != FogMode::Off) s += "out float vFogDistance;\n";
    s += "void main() {\n";
    s += "    vec4 position = vec4(aPosition, 1.0);\n";
    // The eye position as the reference forms it for lighting and fog: a multiply-add
    // chain over the columns (uModelView arrives untransposed), unlike the clip position.
    // Lighting rests on it where a light lies in a face's plane (the sign of n.VP).
    if (needEye) s += "    vec4 eye = uModelView * position;\n";
    if (key.lighting || key.sphereMap) s += "    vec3 n = aNormal * uNormalMatrix;\n";
    if (key.lighting) {
        s += "    vec3 secondary;\n    lightSide(0, n, eye.xyz, vFrontPrimary, secondary);\n";
        if (key.separateSpecular) s += "    vFrontSecondary = secondary;\n";
        if (key.twoSide) {
            s += "    lightSide(1, -n, eye.xyz, vBackPrimary, secondary);\n";
            if (key.separateSpecular) s += "    vBackSecondary = secondary;\n";
        }
    } else {
        s += "    vColour = clamp(aColour, 0.0, 1.0);\n";
    }
    if (key.texture) {
        if (key.sphereMap)
            s += "    vec3 u = normalize(eye.xyz);\n    vec3 r = u - 2.0 * n * dot(n, u);\n"
                 "    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));\n"
                 "    vTexCoord = vec2(r.x / m + 0.5, r.y / m + 0.5);\n";
        else
            s += "    vTexCoord = aTexCoord;\n";
    }
    if (key.fog != FogMode::Off) s += "    vFogDistance = abs(eye.z);\n";
    if (key.smoothLines) {
        // The quad of a line: each end is pushed sideways by half the width plus half a
        // pixel, and outwards along the line by half a pixel. vEdge carries the distance
        // across the line and along it (from the middle) with half the length; all are
        // interpolated over the quad as the reference interpolates its own.
        s += "    vec4 clip = position * uMvp;\n    vec4 other = vec4(aOtherEnd, 1.0) * uMvp;\n"
             "    vec2 a = clip.xy / clip.w * uViewport.zw * 0.5;\n"
             "    vec2 b = other.xy / other.w * uViewport.zw * 0.5;\n"
             "    vec2 dir = b - a;\n    float len = length(dir);\n"
             "    dir = len > 0.0 ? dir / len : vec2(1.0, 0.0);\n"
             "    vec2 normal = vec2(-dir.y, dir.x) * aSide.y;\n"
             "    vec2 offset = normal * aSide.x * HALF_WIDTH - dir * 0.5;\n"
             "    clip.xy += offset * 2.0 / uViewport.zw * clip.w;\n"
             "    float halfLength = max(0.5 * len, 0.5);\n"
             "    vEdge = vec4(aSide.x * HALF_WIDTH, -aSide.y * halfLength, halfLength, 1.0) * clip.w;\n"
             "    gl_Position = clip;\n";
    } else {
        s += "    gl_Position = position * uMvp;\n";
    }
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
    if (key.smoothLines)
        s += "    vec3 edge = vEdge.xyz / vEdge.w;\n"
             "    float across = clamp(HALF_WIDTH - abs(edge.x), 0.0, 1.0);\n"
             "    float along = min(clamp(edge.z - abs(edge.y), 0.0, 1.0), 2.0 * edge.z - 1.0);\n"
             "    c.a *= across * along;\n";
    s += "    fragColour = c;\n}\n";
    return s;
}

const char* kHalfWidth = "#define HALF_WIDTH 1.0\n";

GLuint compile(GLenum type, std::string source) {
    // The shared definitions go after the version line.
    source.insert(source.find('\n') + 1, kHalfWidth);
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "gles layer: shader does not compile: %s\n%s\n", log, source.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

ShaderProgram link(const ShaderKey& key) {
    ShaderProgram p;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource(key));
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource(key));
    if (!vs || !fs) return p;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "gles layer: program does not link: %s\n", log);
        glDeleteProgram(program);
        return p;
    }
    p.program = program;
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    p.mvp = at("uMvp");
    p.modelView = at("uModelView");
    p.normalMatrix = at("uNormalMatrix");
    p.texture = at("uTexture");
    p.lightPosition = at("uLightPosition");
    p.lightSpotDirection = at("uLightSpotDirection");
    p.lightSpotCosCutoff = at("uLightSpotCosCutoff");
    p.lightSpotExponent = at("uLightSpotExponent");
    p.lightAttenuation = at("uLightAttenuation");
    p.ambientProduct = at("uAmbientProduct");
    p.diffuseProduct = at("uDiffuseProduct");
    p.specularProduct = at("uSpecularProduct");
    p.sceneColour = at("uSceneColour");
    p.materialAlpha = at("uMaterialAlpha");
    p.materialShininess = at("uMaterialShininess");
    p.fogColour = at("uFogColour");
    p.fogParams = at("uFogParams");
    p.viewport = at("uViewport");
    glUseProgram(program);
    if (p.texture >= 0) glUniform1i(p.texture, 0);
    return p;
}

}  // namespace

ShaderProgram* shaderFor(const ShaderKey& key) {
    auto& programs = cache();
    const std::uint64_t bits = key.bits();
    auto found = programs.find(bits);
    if (found == programs.end()) found = programs.emplace(bits, link(key)).first;
    return found->second.program ? &found->second : nullptr;
}

void forgetShaders() { cache().clear(); }

}  // namespace gles
