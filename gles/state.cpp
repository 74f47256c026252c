// Switches, matrices, lights, materials, fog and the attribute stack: all kept on the
// CPU; a change first draws what is batched under the old state.
#include <cstring>

#include "gles/layer.h"

namespace gles {

void initialState(State& s) {
    s.a = Attributes{};
    ++s.lightingVersion;
    for (float* c : {s.a.lights[0].diffuse, s.a.lights[0].specular}) c[0] = c[1] = c[2] = 1;
    s.attributeStack.clear();
    s.modelview = MatrixStack{};
    s.projection = MatrixStack{};
    s.modelview.current() = identityMatrix();
    s.projection.current() = identityMatrix();
    const float white[4] = {1, 1, 1, 1};
    std::memcpy(s.colour, white, sizeof white);
    s.texCoord[0] = s.texCoord[1] = 0;
    s.normal[0] = s.normal[1] = 0, s.normal[2] = 1;
    for (std::vector<float>& map : s.pixelMaps) map.assign(1, 0.0f);
    s.inBegin = false;
    s.primitive.clear();
    s.arrayPointer = nullptr;
    s.packAlignment = 4;
}

State& state() {
    static State instance = [] {
        State s;
        initialState(s);
        return s;
    }();
    return instance;
}

MatrixStack& currentStack() {
    State& s = state();
    return s.a.matrixMode == GL_PROJECTION ? s.projection : s.modelview;
}

namespace {

bool* capability(GLenum cap) {
    Attributes& a = state().a;
    switch (cap) {
        case GL_BLEND: return &a.blend;
        case GL_DEPTH_TEST: return &a.depthTest;
        case GL_CULL_FACE: return &a.cullFace;
        case GL_LIGHTING: return &a.lighting;
        case GL_FOG: return &a.fog;
        case GL_TEXTURE_2D: return &a.texture2d;
        case GL_TEXTURE_GEN_S: return &a.texGenS;
        case GL_TEXTURE_GEN_T: return &a.texGenT;
        case GL_LINE_SMOOTH: return &a.lineSmooth;
        case GL_POLYGON_SMOOTH: return &a.polygonSmooth;
        case GL_NORMALIZE: return &a.normalize;
        case GL_SCISSOR_TEST: return &a.scissorTest;
        default: break;
    }
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) return &a.lights[cap - GL_LIGHT0].enabled;
    return nullptr;
}

void setCapability(GLenum cap, bool on) {
    bool* flag = capability(cap);
    if (!flag || *flag == on) return;
    flush();
    *flag = on;
    // The scissor also bounds clears and frame-buffer copies: ES has it at once.
    if (cap == GL_SCISSOR_TEST) {
        if (on)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
}

void multiplyCurrent(const Mat4& m) {
    flush();
    Mat4& top = currentStack().current();
    top = multiply(top, m);
}

void copy4(float* to, const float* from) { std::memcpy(to, from, 4 * sizeof(float)); }

}  // namespace

}  // namespace gles

using namespace gles;

void vglEnable(GLenum cap) { setCapability(cap, true); }
void vglDisable(GLenum cap) { setCapability(cap, false); }

GLboolean vglIsEnabled(GLenum cap) {
    if (cap == GL_MAP_COLOR) return state().a.mapColour;
    const bool* flag = capability(cap);
    return flag && *flag ? GL_TRUE : GL_FALSE;
}

void vglMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) state().a.matrixMode = mode;
}

void vglLoadIdentity() {
    flush();
    currentStack().current() = identityMatrix();
}

void vglPushMatrix() {
    MatrixStack& stack = currentStack();
    if (stack.top + 1 >= kStackDepth) return;  // stack overflow: GL ignores the call
    stack.entries[stack.top + 1] = stack.entries[stack.top];
    ++stack.top;
}

void vglPopMatrix() {
    MatrixStack& stack = currentStack();
    if (stack.top == 0) return;  // stack underflow: ignored
    flush();
    --stack.top;
}

void vglTranslatef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(translationMatrix(x, y, z)); }
void vglScalef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(scaleMatrix(x, y, z)); }
void vglRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    multiplyCurrent(rotationMatrix(angle, x, y, z));
}

void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    flush();
    GLint* v = state().a.viewport;
    v[0] = x, v[1] = y, v[2] = width, v[3] = height;
    glViewport(x, y, width, height);
}

void vglScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    flush();
    GLint* v = state().a.scissor;
    v[0] = x, v[1] = y, v[2] = width, v[3] = height;
    glScissor(x, y, width, height);
}

void vglBlendFunc(GLenum source, GLenum destination) {
    Attributes& a = state().a;
    if (a.blendSource == source && a.blendDestination == destination) return;
    flush();
    a.blendSource = source;
    a.blendDestination = destination;
}

void vglDepthFunc(GLenum func) {
    if (state().a.depthFunc == func) return;
    flush();
    state().a.depthFunc = func;
}

void vglDepthMask(GLboolean flag) {
    if (state().a.depthMask == (flag != GL_FALSE)) return;
    flush();
    state().a.depthMask = flag != GL_FALSE;
}

void vglCullFace(GLenum mode) {
    if (state().a.cullMode == mode) return;
    flush();
    state().a.cullMode = mode;
}

// Flat shading is not used by the show; colours are interpolated either way.
void vglShadeModel(GLenum mode) { state().a.shadeModel = mode; }

void vglPolygonMode(GLenum face, GLenum mode) {
    flush();
    Attributes& a = state().a;
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) a.polygonModeFront = mode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) a.polygonModeBack = mode;
}

// Hints leave the picture to the implementation; ES draws with perspective-correct
// interpolation, which is what GL_NICEST asks for.
void vglHint(GLenum, GLenum) {}

void vglLightfv(GLenum id, GLenum pname, const GLfloat* params) {
    if (id < GL_LIGHT0 || id >= GL_LIGHT0 + kLights) return;
    flush();
    ++state().lightingVersion;
    Light& light = state().a.lights[id - GL_LIGHT0];
    const Mat4& modelview = state().modelview.current();
    switch (pname) {
        case GL_AMBIENT: copy4(light.ambient, params); break;
        case GL_DIFFUSE: copy4(light.diffuse, params); break;
        case GL_SPECULAR: copy4(light.specular, params); break;
        case GL_POSITION: transformPoint(modelview, params, light.position); break;
        case GL_SPOT_DIRECTION: {
            const float direction[4] = {params[0], params[1], params[2], 0.0f};
            float eye[4];
            transformPoint(modelview, direction, eye);
            std::memcpy(light.spotDirection, eye, 3 * sizeof(float));
            break;
        }
        // Values outside GL's ranges are errors: GL ignores the call.
        case GL_SPOT_EXPONENT:
            if (params[0] >= 0 && params[0] <= 128) light.spotExponent = params[0];
            break;
        case GL_SPOT_CUTOFF:
            if ((params[0] >= 0 && params[0] <= 90) || params[0] == 180) light.spotCutoff = params[0];
            break;
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION:
            if (params[0] >= 0) light.attenuation[pname - GL_CONSTANT_ATTENUATION] = params[0];
            break;
        default: break;
    }
}

void vglLightf(GLenum id, GLenum pname, GLfloat param) {
    const float params[4] = {param, 0, 0, 0};
    vglLightfv(id, pname, params);
}

void vglLightModeli(GLenum pname, GLint param) {
    flush();
    ++state().lightingVersion;
    Attributes& a = state().a;
    if (pname == GL_LIGHT_MODEL_LOCAL_VIEWER) a.localViewer = param != 0;
    if (pname == GL_LIGHT_MODEL_TWO_SIDE) a.twoSide = param != 0;
    if (pname == GL_LIGHT_MODEL_COLOR_CONTROL) a.separateSpecular = param == GL_SEPARATE_SPECULAR_COLOR;
}

void vglMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    flush();
    ++state().lightingVersion;
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 && face == GL_BACK) || (side == 1 && face == GL_FRONT)) continue;
        Material& m = state().a.materials[side];
        switch (pname) {
            case GL_AMBIENT: copy4(m.ambient, params); break;
            case GL_DIFFUSE: copy4(m.diffuse, params); break;
            case GL_SPECULAR: copy4(m.specular, params); break;
            case GL_EMISSION: copy4(m.emission, params); break;
            case GL_AMBIENT_AND_DIFFUSE:
                copy4(m.ambient, params);
                copy4(m.diffuse, params);
                break;
            case GL_SHININESS:  // beyond 0..128 an error that GL ignores
                if (params[0] >= 0 && params[0] <= 128) m.shininess = params[0];
                break;
            default: break;
        }
    }
}

void vglMaterialf(GLenum face, GLenum pname, GLfloat param) {
    const float params[4] = {param, 0, 0, 0};
    vglMaterialfv(face, pname, params);
}

void vglFogfv(GLenum pname, const GLfloat* params) {
    flush();
    Attributes& a = state().a;
    switch (pname) {
        case GL_FOG_MODE: a.fogMode = static_cast<GLenum>(params[0]); break;
        case GL_FOG_DENSITY: a.fogDensity = params[0]; break;
        case GL_FOG_START: a.fogStart = params[0]; break;
        case GL_FOG_END: a.fogEnd = params[0]; break;
        case GL_FOG_COLOR: copy4(a.fogColour, params); break;
        default: break;
    }
}

void vglFogf(GLenum pname, GLfloat param) {
    const float params[4] = {param, 0, 0, 0};
    vglFogfv(pname, params);
}

void vglFogi(GLenum pname, GLint param) {
    const float params[4] = {static_cast<float>(param), 0, 0, 0};
    vglFogfv(pname, params);
}

void vglTexGeni(GLenum coord, GLenum pname, GLint param) {
    if (pname != GL_TEXTURE_GEN_MODE) return;
    flush();
    if (coord == GL_S) state().a.texGenModeS = static_cast<GLenum>(param);
    if (coord == GL_T) state().a.texGenModeT = static_cast<GLenum>(param);
}

void vglPushAttrib(GLbitfield) { state().attributeStack.push_back(state().a); }

void vglPopAttrib() {
    State& s = state();
    if (s.attributeStack.empty()) return;
    flush();
    s.a = s.attributeStack.back();
    s.attributeStack.pop_back();
    ++s.lightingVersion;
    const GLint* v = s.a.viewport;
    if (v[2] > 0 && v[3] > 0) glViewport(v[0], v[1], v[2], v[3]);
    const GLint* box = s.a.scissor;
    glScissor(box[0], box[1], box[2], box[3]);
    if (s.a.scissorTest)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, s.a.boundTexture);
}

void vglColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat alpha) {
    float* c = state().colour;
    c[0] = r, c[1] = g, c[2] = b, c[3] = alpha;
}

void vglColor3f(GLfloat r, GLfloat g, GLfloat b) { vglColor4f(r, g, b, 1.0f); }

void vglTexCoord2f(GLfloat s, GLfloat t) {
    state().texCoord[0] = s;
    state().texCoord[1] = t;
}

void vglNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    float* n = state().normal;
    n[0] = x, n[1] = y, n[2] = z;
}

void vglClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf alpha) {
    float* c = state().a.clearColour;
    c[0] = r, c[1] = g, c[2] = b, c[3] = alpha;
}

void vglClearDepth(GLclampd depth) { state().a.clearDepth = static_cast<float>(depth); }

void vglClear(GLbitfield mask) {
    flush();
    const Attributes& a = state().a;
    glClearColor(a.clearColour[0], a.clearColour[1], a.clearColour[2], a.clearColour[3]);
    glClearDepthf(a.clearDepth);
    applyClearState();  // GL clears depth only where depth writes are on
    glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void vglFlush() {
    flush();
    glFlush();
}

void vglFinish() {
    flush();
    glFinish();
}

void vglContextCreated() {
    State& s = state();
    initialState(s);
    resetTextures();
    resetDrawing();
    glGetIntegerv(GL_VIEWPORT, s.a.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s.a.scissor);
}
