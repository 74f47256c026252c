// One batch into one ES draw: the program for the state's features, the state's uniforms,
// the fixed ES switches, one buffer upload.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gles/layer.h"
#include "gles/shaders.h"
#include "gles/smooth_lines.h"

namespace gles {

namespace {

// The vertices gathered by batchOf for one primitive kind, drawn together by flush; None means
// nothing is gathered.
struct Pending {
    Batch kind = Batch::None;
    std::vector<Vertex> vertices;
};

// What ES was told about one vertex attribute: whether its array is on, where that array
// points (the buffer bound when it was pointed), and its value while it is off.
struct AttributeTold {
    bool enabled = false;
    // False until glVertexAttribPointer has been sent, and again after arrayBufferDeleted drops
    // the buffer it pointed into.
    bool pointed = false;
    GLuint buffer = 0;
    GLint size = 0;
    GLsizei stride = 0;
    std::size_t offset = 0;
    // False means the next constantAttribute on this index always sends its value.
    bool valueKnown = false;
    float value[4] = {0, 0, 0, 0};
};

// The records cover attribute indices 0 to 5.
constexpr GLuint kAttributes = 6;

// What the ES context has been told, so unchanged switches are not sent again.
struct Applied {
    // -1 means unknown: setSwitch compares it against 0 or 1, so the first call always sends the
    // switch.
    int blend = -1, depthTest = -1, depthMask = -1, cull = -1;
    GLenum blendSource = 0, blendDestination = 0, depthFunc = 0, cullMode = 0;
    GLuint program = 0;
    bool clearKnown = false;
    float clearColour[4] = {}, clearDepth = 0;
    GLuint vertexArray = 0, buffer = 0;  // the one vertex array object, the stream's buffer
    GLuint arrayBuffer = 0;              // bound to GL_ARRAY_BUFFER
    AttributeTold attributes[kAttributes];
};

// Function-local statics, created at first use and reset together by resetDrawing.
Pending& pending() {
    static Pending batch;
    return batch;
}

Applied& applied() {
    static Applied told;
    return told;
}

// Example: known -1 and on true: -1 differs from 1, so glEnable is sent and known becomes 1; a
// second call with true sends nothing.
void setSwitch(int& known, bool on, GLenum cap) {
    if (known == static_cast<int>(on)) return;
    known = on;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// An incomplete texture gives a key without texture, so the draw does not sample at all.
bool textureComplete() {
    const Attributes& attributes = state().attributes;
    if (!attributes.texture2d) return false;
    const TextureInfo* info = textureInfo(attributes.boundTexture);
    if (!info || info->levels == 0) return false;
    if (!info->usesMipmaps()) return true;
    // A mipmapped texture needs levels down to 1 x 1. Example 256 x 64: sizes 256, 128, 64, 32,
    // 16, 8, 4 and 2 each add one to the starting 1, so needed is 9.
    int needed = 1;
    for (int size = std::max(info->width, info->height); size > 1; size /= 2) ++needed;
    return info->levels >= needed;
}

// Any mode other than sphere map and object linear is treated as eye linear.
TexGen texGenOf(bool enabled, GLenum mode) {
    if (!enabled) return TexGen::Off;
    switch (mode) {
        case GL_SPHERE_MAP: return TexGen::SphereMap;
        case GL_OBJECT_LINEAR: return TexGen::ObjectLinear;
        default: return TexGen::EyeLinear;
    }
}

ShaderKey keyFor(Batch kind) {
    const Attributes& attributes = state().attributes;
    ShaderKey key;
    if (attributes.lighting) {
        key.lighting = true;
        for (int i = 0; i < kLights; ++i)
            if (attributes.lights[i].enabled) {
                const Light& light = attributes.lights[i];
                key.lightMask |= 1u << i;
                // Only positional lights (w not 0) get spot and attenuation bits; a directional
                // light uses none of them.
                if (light.position[3] != 0.0f) {
                    key.positionalMask |= 1u << i;
                    // A cutoff of exactly 180 means no spot.
                    if (light.spotCutoff != 180.0f) key.spotMask |= 1u << i;
                    if (light.attenuation[1] != 0.0f || light.attenuation[2] != 0.0f)
                        key.distanceMask |= 1u << i;
                    // Covers any light whose constant factor differs from 1, plus every
                    // distance-attenuated light; e.g. constant 2 with linear and quadratic 0 sets
                    // this bit but not distanceMask.
                    if (light.attenuation[0] != 1.0f || (key.distanceMask & (1u << i)))
                        key.attenuatedMask |= 1u << i;
                }
            }
        // Two-sided lighting only for triangles, since points and lines have no back face.
        key.twoSide = attributes.twoSide && kind == Batch::Triangles;
        key.localViewer = attributes.localViewer;
        key.separateSpecular = attributes.separateSpecular;
    }
    key.texture = textureComplete();
    if (key.texture) {
        key.texGenS = texGenOf(attributes.texGenS, attributes.texGenModeS);
        key.texGenT = texGenOf(attributes.texGenT, attributes.texGenModeT);
    }
    // Any fog mode besides GL_LINEAR and GL_EXP selects Exp2.
    if (attributes.fog)
        key.fog = attributes.fogMode == GL_LINEAR ? FogMode::Linear
                  : attributes.fogMode == GL_EXP  ? FogMode::Exp
                                                  : FogMode::Exp2;
    key.points = kind == Batch::Points;
    // Smooth lines are a key flag only for line batches; flush then draws them as quads.
    key.smoothLines = kind == Batch::Lines && attributes.lineSmooth;
    return key;
}

// The lighting uniforms: what only changes with lights and materials is formed here once
// instead of per vertex, in the order Mesa's fixed-function path forms it.
struct LightingUniforms {
    float position[3 * kLights], direction[3 * kLights], cutoff[kLights], exponent[kLights];
    float attenuation[3 * kLights];
    // Front-side products come first: the entry for light i, side s and channel k sits at 3 * (s *
    // kLights + i) + k.
    float ambientProduct[3 * 2 * kLights], diffuseProduct[3 * 2 * kLights], specularProduct[3 * 2 * kLights];
    float sceneColour[6], alpha[2], shininess[2];
};

// Fills every light slot, enabled or not, because the arrays are sent whole.
void lightingUniforms(const Attributes& attributes, const ShaderKey& key, LightingUniforms& uniforms) {
    for (int i = 0; i < kLights; ++i) {
        const Light& light = attributes.lights[i];
        const float* direction = light.spotDirection;
        const float directionLength =
            std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        const float* position = light.position;
        const float positionLength =
            std::sqrt(position[0] * position[0] + position[1] * position[1] + position[2] * position[2]);
        for (int k = 0; k < 3; ++k) {
            // A zero-length spot direction becomes (0, 0, 0) instead of dividing by zero.
            uniforms.direction[3 * i + k] = directionLength > 0 ? direction[k] / directionLength : 0;
            // A positional light is divided through by w, e.g. (2, 4, 6, 2) gives (1, 2, 3); a
            // directional one is normalised, e.g. (0, 3, 4, 0) gives (0, 0.6, 0.8).
            if (position[3] != 0.0f)
                uniforms.position[3 * i + k] = position[k] / position[3];
            else
                uniforms.position[3 * i + k] = positionLength > 0 ? position[k] / positionLength : 0;
        }
        // A cutoff of 180 or more becomes -2, below the [-1, 1] range of any cosine; otherwise,
        // e.g., 60 degrees gives 0.5.
        uniforms.cutoff[i] =
            light.spotCutoff >= 180.0f ? -2.0f : std::cos(light.spotCutoff * static_cast<float>(M_PI / 180.0));
        uniforms.exponent[i] = light.spotExponent;
        // The 12 bytes are the three float factors: constant, linear, quadratic.
        std::memcpy(uniforms.attenuation + 3 * i, light.attenuation, 12);
        // Attenuation by a constant alone: its reciprocal, the factor itself.
        if (!(key.distanceMask & (1u << i))) uniforms.attenuation[3 * i] = 1.0f / light.attenuation[0];
        for (int side = 0; side < 2; ++side) {
            const Material& material = attributes.materials[side];
            for (int k = 0; k < 3; ++k) {
                const int at = 3 * (side * kLights + i) + k;
                uniforms.ambientProduct[at] = light.ambient[k] * material.ambient[k];
                uniforms.diffuseProduct[at] = light.diffuse[k] * material.diffuse[k];
                uniforms.specularProduct[at] = light.specular[k] * material.specular[k];
            }
        }
    }
    // Per side, the scene colour is emission plus material ambient times light-model ambient, and
    // alpha is the diffuse alpha.
    for (int side = 0; side < 2; ++side) {
        const Material& material = attributes.materials[side];
        for (int k = 0; k < 3; ++k)
            uniforms.sceneColour[3 * side + k] =
                material.emission[k] + material.ambient[k] * attributes.lightModelAmbient[k];
        uniforms.alpha[side] = material.diffuse[3];
        uniforms.shininess[side] = material.shininess;
    }
}

// Each matrix, fog and viewport uniform is sent only when `changes` reports a value that differs
// from the one recorded for this program; a location below 0 means the program lacks that uniform.
void uploadUniforms(ShaderProgram& program, const ShaderKey& key) {
    const State& s = state();
    const Attributes& attributes = s.attributes;
    const Mat4 mvp = modelViewProjection();
    if (program.sentMvp.changes(mvp.m)) glUniformMatrix4fv(program.mvp, 1, GL_TRUE, mvp.m);
    if (program.modelView >= 0 && program.sentModelView.changes(s.modelview.current().m))
        glUniformMatrix4fv(program.modelView, 1, GL_FALSE, s.modelview.current().m);
    if (program.normalMatrix >= 0) {
        float normals[9];
        // Recomputed on every draw, but sent only on change.
        normalMatrix(s.modelview.current(), normals);
        if (program.sentNormalMatrix.changes(normals)) glUniformMatrix3fv(program.normalMatrix, 1, GL_TRUE, normals);
    }
    // The lighting uniforms go as one set whenever the state's lightingVersion differs from the
    // program's, so each program catches up at its own next lit draw.
    if (key.lighting && program.lightingVersion != s.lightingVersion) {
        program.lightingVersion = s.lightingVersion;
        LightingUniforms lighting;
        lightingUniforms(attributes, key, lighting);
        glUniform3fv(program.lightPosition, kLights, lighting.position);
        glUniform3fv(program.lightSpotDirection, kLights, lighting.direction);
        glUniform1fv(program.lightSpotCosCutoff, kLights, lighting.cutoff);
        glUniform1fv(program.lightSpotExponent, kLights, lighting.exponent);
        glUniform3fv(program.lightAttenuation, kLights, lighting.attenuation);
        glUniform3fv(program.ambientProduct, 2 * kLights, lighting.ambientProduct);
        glUniform3fv(program.diffuseProduct, 2 * kLights, lighting.diffuseProduct);
        glUniform3fv(program.specularProduct, 2 * kLights, lighting.specularProduct);
        glUniform3fv(program.sceneColour, 2, lighting.sceneColour);
        glUniform1fv(program.materialAlpha, 2, lighting.alpha);
        glUniform1fv(program.materialShininess, 2, lighting.shininess);
    }
    if (key.fog != FogMode::Off) {
        if (program.sentFogColour.changes(attributes.fogColour)) glUniform4fv(program.fogColour, 1, attributes.fogColour);
        // Packed as density, start, end into a single vec3.
        const float fog[3] = {attributes.fogDensity, attributes.fogStart, attributes.fogEnd};
        if (program.sentFogParams.changes(fog)) glUniform3fv(program.fogParams, 1, fog);
    }
    if (program.viewport >= 0) {
        const GLint* box = attributes.viewport;
        // Converted to float so that the comparison and glUniform4fv use the same array.
        const float viewport[4] = {static_cast<float>(box[0]), static_cast<float>(box[1]),
                                   static_cast<float>(box[2]), static_cast<float>(box[3])};
        if (program.sentViewport.changes(viewport)) glUniform4fv(program.viewport, 1, viewport);
    }
}

// Each setting is compared with what ES was last told and sent only on change.
void applySwitches(Batch kind) {
    const Attributes& attributes = state().attributes;
    Applied& told = applied();
    setSwitch(told.blend, attributes.blend, GL_BLEND);
    const GLenum source = attributes.blendSource, destination = attributes.blendDestination;
    // Source and destination go together in one glBlendFunc, so a change to either one resends
    // both.
    if (source != told.blendSource || destination != told.blendDestination) {
        glBlendFunc(source, destination);
        told.blendSource = source;
        told.blendDestination = destination;
    }
    setSwitch(told.depthTest, attributes.depthTest, GL_DEPTH_TEST);
    if (told.depthFunc != attributes.depthFunc) {
        glDepthFunc(attributes.depthFunc);
        told.depthFunc = attributes.depthFunc;
    }
    // depthMask starts at -1, so the first draw always sends it; applyClearState shares the same
    // record.
    if (told.depthMask != static_cast<int>(attributes.depthMask)) {
        glDepthMask(attributes.depthMask ? GL_TRUE : GL_FALSE);
        told.depthMask = attributes.depthMask;
    }
    // Culling is for polygons; a smooth line's quad is never culled.
    setSwitch(told.cull, attributes.cullFace && kind == Batch::Triangles, GL_CULL_FACE);
    if (told.cullMode != attributes.cullMode) {
        glCullFace(attributes.cullMode);
        told.cullMode = attributes.cullMode;
    }
}

// The program, its uniforms and ES's switches for a draw of `kind` in the current state;
// false when no program can be made for it (nothing is drawn).
bool prepareDraw(Batch kind, ShaderKey& key) {
    key = keyFor(kind);
    ShaderProgram* program = shaderFor(key);
    // Without a program the caller draws nothing, and the ES switches stay as they were.
    if (!program) return false;
    Applied& told = applied();
    // The program must be current before uploadUniforms, because glUniform writes to the program
    // in use.
    if (told.program != program->program) {
        glUseProgram(program->program);
        told.program = program->program;
    }
    uploadUniforms(*program, key);
    applySwitches(kind);
    return true;
}

// An attribute read from the bound array buffer.
void pointAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    Applied& told = applied();
    AttributeTold& attribute = told.attributes[index];
    if (!attribute.enabled) {
        glEnableVertexAttribArray(index);
        attribute.enabled = true;
        attribute.valueKnown = false;  // ES need not keep an attribute's value while its array is on
    }
    // Compared with the buffer bound now, so callers bind the array buffer before pointing; the
    // same layout in a different buffer is pointed again.
    if (attribute.pointed && attribute.buffer == told.arrayBuffer && attribute.size == size &&
        attribute.stride == stride && attribute.offset == offset)
        return;
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    attribute = AttributeTold{true, true, told.arrayBuffer, size, stride, offset, false, {}};
}

void disableAttribute(GLuint index) {
    AttributeTold& attribute = applied().attributes[index];
    if (!attribute.enabled) return;
    glDisableVertexAttribArray(index);
    attribute.enabled = false;
}

// An attribute with one value for every vertex.
void constantAttribute(GLuint index, const float value[4]) {
    // The array goes off first, or ES would read the array instead of this value.
    disableAttribute(index);
    AttributeTold& attribute = applied().attributes[index];
    // A value equal to the last one sent is not sent again.
    if (attribute.valueKnown && std::memcmp(attribute.value, value, sizeof attribute.value) == 0) return;
    glVertexAttrib4fv(index, value);
    std::memcpy(attribute.value, value, sizeof attribute.value);
    attribute.valueKnown = true;
}

// The layer's one vertex array object, bound, and its stream buffer.
Applied& vertexArrayBound() {
    Applied& told = applied();
    // Made and bound on the first call only; resetDrawing clears the record, so new objects are
    // made after it.
    if (!told.vertexArray) {
        glGenVertexArrays(1, &told.vertexArray);
        glGenBuffers(1, &told.buffer);
        glBindVertexArray(told.vertexArray);
    }
    return told;
}

void bindStream(GLsizei stride, bool lineCorners) {
    // Bound before pointing, as pointAttribute requires.
    bindArrayBuffer(vertexArrayBound().buffer);
    pointAttribute(kPositionAttribute, 3, stride, offsetof(Vertex, position));
    pointAttribute(kColourAttribute, 4, stride, offsetof(Vertex, colour));
    pointAttribute(kTexCoordAttribute, 2, stride, offsetof(Vertex, texCoord));
    pointAttribute(kNormalAttribute, 3, stride, offsetof(Vertex, normal));
    // LineCorner elements are read through Vertex's offsets for the first four attributes, so
    // those fields must sit at the same offsets in LineCorner.
    if (lineCorners) {
        pointAttribute(kOtherEndAttribute, 3, stride, offsetof(LineCorner, otherEnd));
        pointAttribute(kSideAttribute, 2, stride, offsetof(LineCorner, side));
    } else {
        disableAttribute(kOtherEndAttribute);
        disableAttribute(kSideAttribute);
    }
}

template <typename Element>
void uploadAndDraw(GLenum mode, const std::vector<Element>& elements, bool lineCorners) {
    bindStream(sizeof(Element), lineCorners);
    // The whole buffer is replaced on each draw, so the stream buffer holds only the latest batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(elements.size() * sizeof(Element)), elements.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(elements.size()));
}

}  // namespace

// glClear uses the clear colour, clear depth and depth mask, none of which the draws set; with
// depth writes off the depth buffer would not be cleared.
void applyClearState() {
    Applied& told = applied();
    const Attributes& attributes = state().attributes;
    if (!told.clearKnown || told.clearDepth != attributes.clearDepth ||
        std::memcmp(told.clearColour, attributes.clearColour, sizeof told.clearColour) != 0) {
        const float* colour = attributes.clearColour;
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glClearDepthf(attributes.clearDepth);
        std::memcpy(told.clearColour, colour, sizeof told.clearColour);
        told.clearDepth = attributes.clearDepth;
        told.clearKnown = true;
    }
    const bool mask = attributes.depthMask;
    if (told.depthMask != static_cast<int>(mask)) {
        glDepthMask(mask ? GL_TRUE : GL_FALSE);
        told.depthMask = mask;
    }
}

void flush() {
    Pending& batch = pending();
    // kind is reset before the early return, so even an empty batch ends and the next batchOf
    // starts fresh.
    const Batch kind = batch.kind;
    batch.kind = Batch::None;
    if (kind == Batch::None || batch.vertices.empty()) return;
    ShaderKey key;
    if (prepareDraw(kind, key)) {
        // Smooth lines become triangle quads, built with the current model-view-projection matrix.
        if (key.smoothLines)
            uploadAndDraw(GL_TRIANGLES, smoothLineQuads(batch.vertices, modelViewProjection()), true);
        else
            uploadAndDraw(kind == Batch::Triangles ? GL_TRIANGLES : kind == Batch::Lines ? GL_LINES : GL_POINTS,
                          batch.vertices, false);
    }
    // Cleared whether or not a program was found, so a batch that cannot be drawn is dropped.
    batch.vertices.clear();
}

void drawInterleaved(const unsigned char* data, GLsizei stride, const InterleavedParts& parts, GLsizei count) {
    // Pending batches are drawn first so that draws keep their order.
    flush();
    ShaderKey key;
    if (count <= 0 || !prepareDraw(Batch::Triangles, key)) return;
    // The last vertex ends with its own parts, not a whole stride.
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(count - 1) +
                              static_cast<std::size_t>(parts.size);
    Applied& told = vertexArrayBound();
    // When bindKeptArray does not bind a kept copy of this data, the bytes are copied into the
    // stream buffer.
    if (!bindKeptArray(data, bytes)) {
        bindArrayBuffer(told.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }
    // The array's own layout; what it lacks comes from the current values.
    auto part = [stride](GLuint index, GLint size, int offset, const float* current) {
        // A negative offset means the array lacks that part.
        if (offset >= 0) {
            pointAttribute(index, size, stride, static_cast<std::size_t>(offset));
        } else {
            // Example: a missing texture coordinate (s, t) goes as (s, t, 0, 1); a missing normal
            // keeps all three components, with w set to 1.
            const float value[4] = {current[0], current[1], size > 2 ? current[2] : 0.0f, 1.0f};
            constantAttribute(index, value);
        }
    };
    const CurrentVertex& current = state().current;
    part(kPositionAttribute, 3, parts.position, nullptr);
    part(kTexCoordAttribute, 2, parts.texCoord, current.texCoord);
    part(kNormalAttribute, 3, parts.normal, current.normal);
    // Colour never comes from the array here: every vertex takes the current colour.
    constantAttribute(kColourAttribute, current.colour);
    disableAttribute(kOtherEndAttribute);
    disableAttribute(kSideAttribute);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

// Repeated binds of the same buffer send nothing; the cache stays right only while every
// GL_ARRAY_BUFFER bind goes through here.
void bindArrayBuffer(GLuint buffer) {
    Applied& told = applied();
    if (told.arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    told.arrayBuffer = buffer;
}

void arrayBufferDeleted(GLuint buffer) {
    // ES unbinds a deleted buffer from the context and from the bound vertex array object.
    Applied& told = applied();
    if (told.arrayBuffer == buffer) told.arrayBuffer = 0;
    // Clearing pointed makes the next pointAttribute on such an index send its pointer again, even
    // when the numbers match.
    for (AttributeTold& attribute : told.attributes)
        if (attribute.buffer == buffer) attribute.pointed = false;
}

// Forgets everything told to ES, so the next draw resends every switch and pointer and makes a new
// vertex array and buffer.
void resetDrawing() {
    pending() = Pending{};
    applied() = Applied{};
    forgetShaders();
    forgetKeptArrays();
}

// A change of kind flushes the old batch first, so triangles and lines keep their order; the same
// kind just appends.
std::vector<Vertex>& batchOf(Batch kind) {
    Pending& batch = pending();
    if (batch.kind != kind) {
        flush();
        batch.kind = kind;
    }
    return batch.vertices;
}

}  // namespace gles
