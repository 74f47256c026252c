// The generated programs: compiled, linked and kept per feature key.
#include "gles/shaders.h"

#include <cstdio>
#include <unordered_map>

namespace gles {

// Packs every field the generators read into one key, so keys alike in all of them share a
// program: lightMask in bits 0–7, the switches in 8–12 and 15–16, fog in 13–14, texGenS in 17–18,
// texGenT in 19–20, and the four light masks in eight bits from 24, 32, 40 and 48. For example,
// lights 0 and 1 lit with light 1 positional gives 0x3 | 1 << 8 | 0x2 << 24 = 0x2000103.
std::uint64_t ShaderKey::bits() const {
    const std::uint64_t features = lightMask | (lighting << 8) | (twoSide << 9) | (localViewer << 10) |
                                   (separateSpecular << 11) | (texture << 12) |
                                   (static_cast<std::uint32_t>(fog) << 13) | (points << 15) | (smoothLines << 16) |
                                   (static_cast<std::uint32_t>(texGenS) << 17) |
                                   (static_cast<std::uint32_t>(texGenT) << 19);
    // The masks are widened to 64 bits before shifting, since shifting a 32-bit value by 32 or
    // more is undefined.
    return features | (static_cast<std::uint64_t>(positionalMask) << 24) |
           (static_cast<std::uint64_t>(spotMask) << 32) | (static_cast<std::uint64_t>(attenuatedMask) << 40) |
           (static_cast<std::uint64_t>(distanceMask) << 48);
}

namespace {

// One map for the process, made on the first call. A key that fails is stored too, with program 0,
// so it is not compiled again until forgetShaders clears the map.
std::unordered_map<std::uint64_t, ShaderProgram>& cache() {
    static std::unordered_map<std::uint64_t, ShaderProgram> programs;
    return programs;
}

// Both stages' smooth-line code reads this. With 1.0 each corner is pushed one pixel from the
// line's middle, so the quad is two pixels wide and the fade across runs from 1 at the middle to 0
// at the edge.
const char* kHalfWidth = "#define HALF_WIDTH 1.0\n";

// Takes the source by value so it can be edited here. GLSL ES needs the #version line first, hence
// the insertion after the first newline. On failure the log and source go to stderr, the shader is
// deleted and 0 is returned for link to check.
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

// The program's uniform locations. Its sampler stays at unit 0, where GL links it.
ShaderProgram link(const ShaderKey& key) {
    // Starts with program 0 and every location -1, and is returned unchanged on any failure, which
    // shaderFor reports as null.
    ShaderProgram linked;
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertexSource(key));
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragmentSource(key));
    if (!vertexShader || !fragmentShader) {
        glDeleteShader(vertexShader);  // deleting 0 does nothing
        glDeleteShader(fragmentShader);
        return linked;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion and live until the program is deleted, so
    // deleting them here frees them along with it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "gles layer: program does not link: %s\n", log);
        glDeleteProgram(program);
        return linked;
    }
    linked.program = program;
    // A name the program lacks, or one the linker dropped as unused (every lighting uniform of an
    // unlit key), gives -1, and GL ignores a uniform set at -1. An array's bare name gives its
    // first element's location.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    linked.mvp = at("uMvp");
    linked.modelView = at("uModelView");
    linked.normalMatrix = at("uNormalMatrix");
    linked.lightPosition = at("uLightPosition");
    linked.lightSpotDirection = at("uLightSpotDirection");
    linked.lightSpotCosCutoff = at("uLightSpotCosCutoff");
    linked.lightSpotExponent = at("uLightSpotExponent");
    linked.lightAttenuation = at("uLightAttenuation");
    linked.ambientProduct = at("uAmbientProduct");
    linked.diffuseProduct = at("uDiffuseProduct");
    linked.specularProduct = at("uSpecularProduct");
    linked.sceneColour = at("uSceneColour");
    linked.materialAlpha = at("uMaterialAlpha");
    linked.materialShininess = at("uMaterialShininess");
    linked.fogColour = at("uFogColour");
    linked.fogParams = at("uFogParams");
    linked.viewport = at("uViewport");
    return linked;
}

}  // namespace

ShaderProgram* shaderFor(const ShaderKey& key) {
    auto& programs = cache();
    const std::uint64_t bits = key.bits();
    auto found = programs.find(bits);
    // link runs only on a miss, so once per key until the cache is cleared.
    if (found == programs.end()) found = programs.emplace(bits, link(key)).first;
    // The map stores each entry in its own node, so this pointer stays valid as other keys are
    // added, until forgetShaders.
    return found->second.program ? &found->second : nullptr;
}

// Every pointer shaderFor returned is invalid afterwards, and each key is compiled and linked
// again on its next use.
void forgetShaders() { cache().clear(); }

}  // namespace gles
