// Primitives into batches, and one batch into one ES draw: the program for the state's
// features, the state's uniforms, the fixed ES switches, one buffer upload.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gles/layer.h"
#include "gles/shaders.h"

namespace gles {

namespace {

struct Pending {
    Batch kind = Batch::None;
    std::vector<Vertex> vertices;
};

// A smooth line's quad corner: the vertex, the line's other end and which corner.
struct LineCorner {
    Vertex vertex;
    float otherEnd[3];
    float side[2];
};

// What the ES context has been told, so unchanged switches are not sent again.
struct Applied {
    int blend = -1, depthTest = -1, depthMask = -1, cull = -1;
    GLenum blendSource = 0, blendDestination = 0, depthFunc = 0, cullMode = 0;
    GLuint program = 0;
    GLuint vertexArray = 0, buffer = 0;
};

Pending& pending() {
    static Pending p;
    return p;
}

Applied& applied() {
    static Applied a;
    return a;
}

void setSwitch(int& known, bool on, GLenum cap) {
    if (known == static_cast<int>(on)) return;
    known = on;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

bool textureComplete() {
    const Attributes& a = state().a;
    if (!a.texture2d) return false;
    const TextureInfo* info = textureInfo(a.boundTexture);
    if (!info || info->levels == 0) return false;
    if (!info->mipmapFilter) return true;
    int needed = 1;
    for (int size = std::max(info->width, info->height); size > 1; size /= 2) ++needed;
    return info->levels >= needed;
}

ShaderKey keyFor(Batch kind) {
    const Attributes& a = state().a;
    ShaderKey key;
    if (a.lighting) {
        key.lighting = true;
        for (int i = 0; i < kLights; ++i)
            if (a.lights[i].enabled) {
                const Light& l = a.lights[i];
                key.lightMask |= 1u << i;
                if (l.position[3] != 0.0f) {
                    key.positionalMask |= 1u << i;
                    if (l.spotCutoff != 180.0f) key.spotMask |= 1u << i;
                    if (l.attenuation[1] != 0.0f || l.attenuation[2] != 0.0f)
                        key.distanceMask |= 1u << i;
                    if (l.attenuation[0] != 1.0f || (key.distanceMask & (1u << i)))
                        key.attenuatedMask |= 1u << i;
                }
            }
        key.twoSide = a.twoSide && kind == Batch::Triangles;
        key.localViewer = a.localViewer;
        key.separateSpecular = a.separateSpecular;
    }
    key.texture = textureComplete();
    key.sphereMap = key.texture && a.texGenS && a.texGenT && a.texGenModeS == GL_SPHERE_MAP &&
                    a.texGenModeT == GL_SPHERE_MAP;
    if (a.fog)
        key.fog = a.fogMode == GL_LINEAR ? FogMode::Linear : a.fogMode == GL_EXP ? FogMode::Exp : FogMode::Exp2;
    key.points = kind == Batch::Points;
    key.smoothLines = kind == Batch::Lines && a.lineSmooth;
    return key;
}

// The lighting uniforms: what only changes with lights and materials is formed here once
// instead of per vertex, in the order the reference forms it.
struct LightingUniforms {
    float position[3 * kLights], direction[3 * kLights], cutoff[kLights], exponent[kLights];
    float attenuation[3 * kLights];
    float ambientProduct[3 * 2 * kLights], diffuseProduct[3 * 2 * kLights], specularProduct[3 * 2 * kLights];
    float sceneColour[6], alpha[2], shininess[2];
};

void lightingUniforms(const Attributes& a, const ShaderKey& key, LightingUniforms& u) {
    for (int i = 0; i < kLights; ++i) {
        const Light& l = a.lights[i];
        const float* d = l.spotDirection;
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float* q = l.position;
        const float positionLength = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        for (int k = 0; k < 3; ++k) {
            u.direction[3 * i + k] = length > 0 ? d[k] / length : 0;
            if (q[3] != 0.0f)
                u.position[3 * i + k] = q[k] / q[3];
            else
                u.position[3 * i + k] = positionLength > 0 ? q[k] / positionLength : 0;
        }
        u.cutoff[i] = l.spotCutoff >= 180.0f ? -2.0f : std::cos(l.spotCutoff * static_cast<float>(M_PI / 180.0));
        u.exponent[i] = l.spotExponent;
        std::memcpy(u.attenuation + 3 * i, l.attenuation, 12);
        // Attenuation by a constant alone: its reciprocal, the factor itself.
        if (!(key.distanceMask & (1u << i))) u.attenuation[3 * i] = 1.0f / l.attenuation[0];
        for (int side = 0; side < 2; ++side) {
            const Material& m = a.materials[side];
            for (int k = 0; k < 3; ++k) {
                const int at = 3 * (side * kLights + i) + k;
                u.ambientProduct[at] = l.ambient[k] * m.ambient[k];
                u.diffuseProduct[at] = l.diffuse[k] * m.diffuse[k];
                u.specularProduct[at] = l.specular[k] * m.specular[k];
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        const Material& m = a.materials[side];
        for (int k = 0; k < 3; ++k) u.sceneColour[3 * side + k] = m.emission[k] + m.ambient[k] * a.lightModelAmbient[k];
        u.alpha[side] = m.diffuse[3];
        u.shininess[side] = m.shininess;
    }
}

void uploadUniforms(ShaderProgram& p, const ShaderKey& key) {
    const State& s = state();
    const Attributes& a = s.a;
    const Mat4 mvp = multiply(s.projection.entries[s.projection.top], s.modelview.entries[s.modelview.top]);
    glUniformMatrix4fv(p.mvp, 1, GL_TRUE, mvp.m);
    if (p.modelView >= 0) glUniformMatrix4fv(p.modelView, 1, GL_FALSE, s.modelview.entries[s.modelview.top].m);
    if (p.normalMatrix >= 0) {
        float n[9];
        normalMatrix(s.modelview.entries[s.modelview.top], n);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, n);
    }
    if (key.lighting && p.lightingVersion != s.lightingVersion) {
        p.lightingVersion = s.lightingVersion;
        LightingUniforms u;
        lightingUniforms(a, key, u);
        glUniform3fv(p.lightPosition, kLights, u.position);
        glUniform3fv(p.lightSpotDirection, kLights, u.direction);
        glUniform1fv(p.lightSpotCosCutoff, kLights, u.cutoff);
        glUniform1fv(p.lightSpotExponent, kLights, u.exponent);
        glUniform3fv(p.lightAttenuation, kLights, u.attenuation);
        glUniform3fv(p.ambientProduct, 2 * kLights, u.ambientProduct);
        glUniform3fv(p.diffuseProduct, 2 * kLights, u.diffuseProduct);
        glUniform3fv(p.specularProduct, 2 * kLights, u.specularProduct);
        glUniform3fv(p.sceneColour, 2, u.sceneColour);
        glUniform1fv(p.materialAlpha, 2, u.alpha);
        glUniform1fv(p.materialShininess, 2, u.shininess);
    }
    if (key.fog != FogMode::Off) {
        glUniform4fv(p.fogColour, 1, a.fogColour);
        glUniform3f(p.fogParams, a.fogDensity, a.fogStart, a.fogEnd);
    }
    if (p.viewport >= 0)
        glUniform4f(p.viewport, static_cast<float>(a.viewport[0]), static_cast<float>(a.viewport[1]),
                    static_cast<float>(a.viewport[2]), static_cast<float>(a.viewport[3]));
}

void applySwitches(Batch kind) {
    const Attributes& a = state().a;
    Applied& e = applied();
    setSwitch(e.blend, a.blend, GL_BLEND);
    const GLenum source = a.blendSource, destination = a.blendDestination;
    if (source != e.blendSource || destination != e.blendDestination) {
        glBlendFunc(source, destination);
        e.blendSource = source;
        e.blendDestination = destination;
    }
    setSwitch(e.depthTest, a.depthTest, GL_DEPTH_TEST);
    if (e.depthFunc != a.depthFunc) {
        glDepthFunc(a.depthFunc);
        e.depthFunc = a.depthFunc;
    }
    if (e.depthMask != static_cast<int>(a.depthMask)) {
        glDepthMask(a.depthMask ? GL_TRUE : GL_FALSE);
        e.depthMask = a.depthMask;
    }
    // Culling is for polygons; a smooth line's quad is never culled.
    setSwitch(e.cull, a.cullFace && kind == Batch::Triangles, GL_CULL_FACE);
    if (e.cullMode != a.cullMode) {
        glCullFace(a.cullMode);
        e.cullMode = a.cullMode;
    }
}

void bindStream(GLsizei stride, bool lineCorners) {
    Applied& e = applied();
    if (!e.vertexArray) {
        glGenVertexArrays(1, &e.vertexArray);
        glGenBuffers(1, &e.buffer);
    }
    glBindVertexArray(e.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, e.buffer);
    auto attribute = [stride](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(kPositionAttribute, 3, offsetof(Vertex, position));
    attribute(kColourAttribute, 4, offsetof(Vertex, colour));
    attribute(kTexCoordAttribute, 2, offsetof(Vertex, texCoord));
    attribute(kNormalAttribute, 3, offsetof(Vertex, normal));
    if (lineCorners) {
        attribute(kOtherEndAttribute, 3, offsetof(LineCorner, otherEnd));
        attribute(kSideAttribute, 2, offsetof(LineCorner, side));
    } else {
        glDisableVertexAttribArray(kOtherEndAttribute);
        glDisableVertexAttribArray(kSideAttribute);
    }
}

// Each line becomes a quad two pixels wide; the shader places the corners in pixels.
std::vector<LineCorner> smoothLineQuads(const std::vector<Vertex>& lines) {
    std::vector<LineCorner> corners;
    corners.reserve(lines.size() * 3);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const Vertex& a = lines[i];
        const Vertex& b = lines[i + 1];
        auto corner = [](const Vertex& v, const Vertex& other, float side, float end) {
            LineCorner c;
            c.vertex = v;
            std::memcpy(c.otherEnd, other.position, sizeof c.otherEnd);
            c.side[0] = side;
            c.side[1] = end;
            return c;
        };
        // Side: which edge of the quad; end: +1 at the line's first end, -1 at its second.
        const LineCorner a0 = corner(a, b, 1, 1), a1 = corner(a, b, -1, 1), b0 = corner(b, a, 1, -1),
                         b1 = corner(b, a, -1, -1);
        for (const LineCorner& c : {a0, a1, b0, a1, b1, b0}) corners.push_back(c);
    }
    return corners;
}

}  // namespace

void applyClearState() {
    Applied& e = applied();
    const bool mask = state().a.depthMask;
    if (e.depthMask != static_cast<int>(mask)) {
        glDepthMask(mask ? GL_TRUE : GL_FALSE);
        e.depthMask = mask;
    }
}

void flush() {
    Pending& p = pending();
    if (p.kind == Batch::None || p.vertices.empty()) {
        p.kind = Batch::None;
        return;
    }
    const ShaderKey key = keyFor(p.kind);
    ShaderProgram* program = shaderFor(key);
    if (program) {
        Applied& e = applied();
        if (e.program != program->program) {
            glUseProgram(program->program);
            e.program = program->program;
        }
        uploadUniforms(*program, key);
        applySwitches(p.kind);
        if (key.smoothLines) {
            const std::vector<LineCorner> corners = smoothLineQuads(p.vertices);
            bindStream(sizeof(LineCorner), true);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(LineCorner)),
                         corners.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        } else {
            bindStream(sizeof(Vertex), false);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(Vertex)),
                         p.vertices.data(), GL_STREAM_DRAW);
            const GLenum mode = p.kind == Batch::Triangles ? GL_TRIANGLES : p.kind == Batch::Lines ? GL_LINES : GL_POINTS;
            glDrawArrays(mode, 0, static_cast<GLsizei>(p.vertices.size()));
        }
    }
    p.vertices.clear();
    p.kind = Batch::None;
}

void drawInterleaved(const unsigned char* data, GLsizei stride, const InterleavedParts& parts, GLsizei count) {
    flush();
    const ShaderKey key = keyFor(Batch::Triangles);
    ShaderProgram* program = shaderFor(key);
    if (!program || count <= 0) return;
    Applied& e = applied();
    if (e.program != program->program) {
        glUseProgram(program->program);
        e.program = program->program;
    }
    uploadUniforms(*program, key);
    applySwitches(Batch::Triangles);
    bindStream(sizeof(Vertex), false);
    // The array's own layout; what it lacks comes from the current values.
    auto part = [stride](GLuint index, GLint size, int offset, const float* current) {
        if (offset >= 0) {
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(
                                                                                static_cast<std::size_t>(offset)));
        } else {
            glDisableVertexAttribArray(index);
            glVertexAttrib4f(index, current[0], current[1], size > 2 ? current[2] : 0.0f, 1.0f);
        }
    };
    const State& s = state();
    part(kPositionAttribute, 3, parts.position, nullptr);
    part(kTexCoordAttribute, 2, parts.texCoord, s.texCoord);
    part(kNormalAttribute, 3, parts.normal, s.normal);
    glDisableVertexAttribArray(kColourAttribute);
    glVertexAttrib4fv(kColourAttribute, s.colour);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(stride) * count), data,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

void resetDrawing() {
    pending() = Pending{};
    applied() = Applied{};
    forgetShaders();
}

// ---- Primitives -----------------------------------------------------------------------

namespace {

void append(Batch kind, const Vertex& v) { batchOf(kind).push_back(v); }

// The model-view-projection of the primitive being split, for polygon facing.
Mat4 facingMatrix;

// The orientation of a polygon (its first three corners) in window coordinates, from the
// homogeneous clip coordinates: positive is counter-clockwise, the front.
float signedArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    float p[3][4];
    const Vertex* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const float in[4] = {v[i]->position[0], v[i]->position[1], v[i]->position[2], 1.0f};
        transformPoint(facingMatrix, in, p[i]);
    }
    const float det = p[0][0] * (p[1][1] * p[2][3] - p[2][1] * p[1][3]) -
                      p[1][0] * (p[0][1] * p[2][3] - p[2][1] * p[0][3]) +
                      p[2][0] * (p[0][1] * p[1][3] - p[1][1] * p[0][3]);
    const float w = p[0][3] * p[1][3] * p[2][3];
    return (w < 0 ? -det : det);
}

// One polygon given as corners in GL's order (3 or 4) and the triangles that fill it,
// drawn as the polygon mode says. A polygon of no area has no face and is culled
// whenever culling is on.
void polygon(const std::vector<Vertex>& v, std::initializer_list<int> corners,
             std::initializer_list<int> triangles) {
    const Attributes& a = state().a;
    int c[4];
    int count = 0;
    for (int i : corners) c[count++] = i;
    if (a.polygonModeFront == GL_FILL && a.polygonModeBack == GL_FILL) {
        // Filled polygons are culled by ES.
        for (int i : triangles) append(Batch::Triangles, v[static_cast<std::size_t>(i)]);
        return;
    }
    GLenum mode = a.polygonModeFront;
    if (a.cullFace || a.polygonModeFront != a.polygonModeBack) {
        const float area = signedArea(v[c[0]], v[c[1]], v[c[2]]);
        if (a.cullFace && (a.cullMode == GL_FRONT_AND_BACK || area == 0 ||
                           (a.cullMode == GL_BACK ? area < 0 : area > 0)))
            return;
        if (area < 0) mode = a.polygonModeBack;
    }
    if (mode == GL_FILL) {
        for (int i : triangles) append(Batch::Triangles, v[static_cast<std::size_t>(i)]);
    } else if (mode == GL_LINE) {
        for (int k = 0; k < count; ++k) {
            append(Batch::Lines, v[c[k]]);
            append(Batch::Lines, v[c[(k + 1) % count]]);
        }
    } else {
        for (int k = 0; k < count; ++k) append(Batch::Points, v[c[k]]);
    }
}

}  // namespace

std::vector<Vertex>& batchOf(Batch kind) {
    Pending& p = pending();
    if (p.kind != kind) {
        flush();
        p.kind = kind;
    }
    return p.vertices;
}

bool fillsPolygons() {
    const Attributes& a = state().a;
    return a.polygonModeFront == GL_FILL && a.polygonModeBack == GL_FILL;
}

void submit(GLenum mode, const std::vector<Vertex>& v) {
    const int n = static_cast<int>(v.size());
    const bool fill = fillsPolygons();
    if (fill && mode == GL_TRIANGLES) {
        // Filled triangles go to the batch as they are (culling is ES's).
        std::vector<Vertex>& batch = batchOf(Batch::Triangles);
        batch.insert(batch.end(), v.begin(), v.begin() + (n - n % 3));
        return;
    }
    if (!fill) {
        const State& s = state();
        facingMatrix = multiply(s.projection.entries[s.projection.top], s.modelview.entries[s.modelview.top]);
    }
    switch (mode) {
        case GL_POINTS:
            for (const Vertex& x : v) append(Batch::Points, x);
            break;
        case GL_LINES:
            for (int i = 0; i + 1 < n; i += 2) {
                append(Batch::Lines, v[i]);
                append(Batch::Lines, v[i + 1]);
            }
            break;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            for (int i = 0; i + 1 < n; ++i) {
                append(Batch::Lines, v[i]);
                append(Batch::Lines, v[i + 1]);
            }
            if (mode == GL_LINE_LOOP && n > 2) {
                append(Batch::Lines, v[n - 1]);
                append(Batch::Lines, v[0]);
            }
            break;
        case GL_TRIANGLES:
            for (int i = 0; i + 2 < n; i += 3) polygon(v, {i, i + 1, i + 2}, {i, i + 1, i + 2});
            break;
        case GL_TRIANGLE_STRIP:
            for (int i = 0; i + 2 < n; ++i) {
                if (i % 2 == 0)
                    polygon(v, {i, i + 1, i + 2}, {i, i + 1, i + 2});
                else
                    polygon(v, {i + 1, i, i + 2}, {i + 1, i, i + 2});
            }
            break;
        case GL_TRIANGLE_FAN:
            for (int i = 1; i + 1 < n; ++i) polygon(v, {0, i, i + 1}, {0, i, i + 1});
            break;
        case GL_QUADS:
            // Split as the reference driver splits them: (0, 1, 3) and (1, 2, 3).
            for (int i = 0; i + 3 < n; i += 4)
                polygon(v, {i, i + 1, i + 2, i + 3}, {i, i + 1, i + 3, i + 1, i + 2, i + 3});
            break;
        case GL_QUAD_STRIP:
            for (int i = 0; i + 3 < n; i += 2)
                polygon(v, {i, i + 1, i + 3, i + 2}, {i + 2, i, i + 3, i, i + 1, i + 3});
            break;
        default:
            break;
    }
}

}  // namespace gles
