// Switches, matrices, lights, materials, fog and the current vertex values: all kept on
// the CPU; a change first draws what is batched under the old state.
#include <cstring>

#include "gles/layer.h"

namespace gles {

// Puts the state back to GL's initial values. Only light 0 starts with white diffuse and specular;
// the other lights keep the defaults of Attributes. Each matrix stack is emptied with identity on
// top, each pixel map holds a single 0, and pack and unpack alignment are 4.
void initialState(State& s) {
    s.attributes = Attributes{};
    // Counted up rather than reset, so the count cannot match a value a program recorded earlier,
    // and every program sends its lighting uniforms again.
    ++s.lightingVersion;
    for (float* c : {s.attributes.lights[0].diffuse, s.attributes.lights[0].specular}) c[0] = c[1] = c[2] = 1;
    s.current = CurrentVertex{};
    s.attributeStack.clear();
    s.modelview = MatrixStack{};
    s.projection = MatrixStack{};
    s.modelview.current() = identityMatrix();
    s.projection.current() = identityMatrix();
    for (std::vector<float>& map : s.pixelMaps) map.assign(1, 0.0f);
    s.inBegin = false;
    s.primitive.clear();
    s.arrayPointer = nullptr;
    s.packAlignment = s.unpackAlignment = 4;
    s.error = GL_NO_ERROR;
}

// The one State that every call reaches, built by initialState on the first call; a function-local
// static is initialised once, even across threads.
State& state() {
    static State instance = [] {
        State s;
        initialState(s);
        return s;
    }();
    return instance;
}

// Any mode but GL_PROJECTION means the modelview stack; vglMatrixMode admits only these two.
MatrixStack& currentStack() {
    State& s = state();
    return s.attributes.matrixMode == GL_PROJECTION ? s.projection : s.modelview;
}

// Flushes first, so vertices batched under the old matrix are drawn with it. The new matrix goes
// on the right, as in GL: after a translate and then a scale, a vertex is scaled first and then
// translated.
void multiplyCurrent(const Mat4& m) {
    flush();
    Mat4& top = currentStack().current();
    top = multiply(top, m);
}

// Projection times modelview, so a vertex meets the modelview first.
Mat4 modelViewProjection() {
    const State& s = state();
    return multiply(s.projection.current(), s.modelview.current());
}

namespace {

// The capabilities held per texture unit; the layer keeps them for unit 0 only.
bool isTextureUnitCapability(GLenum cap) {
    return cap == GL_TEXTURE_2D || cap == GL_TEXTURE_GEN_S || cap == GL_TEXTURE_GEN_T;
}

// Returns a pointer to cap's flag in the current attributes, or null for a capability the layer
// does not keep.
bool* capability(GLenum cap) {
    Attributes& attributes = state().attributes;
    switch (cap) {
        case GL_BLEND: return &attributes.blend;
        case GL_DEPTH_TEST: return &attributes.depthTest;
        case GL_CULL_FACE: return &attributes.cullFace;
        case GL_LIGHTING: return &attributes.lighting;
        case GL_FOG: return &attributes.fog;
        case GL_TEXTURE_2D: return &attributes.texture2d;
        case GL_TEXTURE_GEN_S: return &attributes.texGenS;
        case GL_TEXTURE_GEN_T: return &attributes.texGenT;
        case GL_LINE_SMOOTH: return &attributes.lineSmooth;
        // Kept for the asking only: polygons are drawn without edge smoothing, as Mesa's
        // software rasteriser draws them.
        case GL_POLYGON_SMOOTH: return &attributes.polygonSmooth;
        case GL_SCISSOR_TEST: return &attributes.scissorTest;
        default: break;
    }
    // GL_LIGHT0 and the lights after it are consecutive, so the difference indexes lights, and
    // kLights bounds it.
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) return &attributes.lights[cap - GL_LIGHT0].enabled;
    return nullptr;
}

// Texture-unit capabilities off unit 0 stop at refusedOffUnitZero, and unknown ones are refused. A
// flag already at the asked value returns before flushing, so repeated calls draw nothing early.
void setCapability(const char* call, GLenum cap, bool on) {
    if (isTextureUnitCapability(cap) && refusedOffUnitZero(call)) return;
    bool* flag = capability(cap);
    if (!flag) {
        refuse(call, cap);
        return;
    }
    if (*flag == on) return;
    // Drawn before the flag changes, so batched geometry keeps the old setting.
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

// Both pointers must hold four floats.
void copy4(float* to, const float* from) { std::memcpy(to, from, 4 * sizeof(float)); }

bool isFace(GLenum face) { return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK; }

// Sets a value that only draws depend on: what is batched is drawn first, and only when
// the value changes.
template <typename Value>
void setDrawState(Value& kept, Value value) {
    // Compared with ==, so a NaN value never equals the kept one and always flushes.
    if (kept == value) return;
    flush();
    kept = value;
}

}  // namespace

}  // namespace gles

using namespace gles;

void vglEnable(GLenum cap) { setCapability("glEnable", cap, true); }
void vglDisable(GLenum cap) { setCapability("glDisable", cap, false); }

// Unknown capabilities are refused and read as GL_FALSE.
GLboolean vglIsEnabled(GLenum cap) {
    const Attributes& attributes = state().attributes;
    // Another unit's texture state is never changed from GL's initial state: all off.
    if (isTextureUnitCapability(cap) && attributes.activeUnit != GL_TEXTURE0_ARB) return GL_FALSE;
    const bool* flag = capability(cap);
    if (!flag) {
        refuse("glIsEnabled", cap);
        return GL_FALSE;
    }
    return *flag ? GL_TRUE : GL_FALSE;
}

// Only selects the stack that later matrix calls act on; no drawn value changes, so nothing is
// flushed.
void vglMatrixMode(GLenum mode) {
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
        refuse("glMatrixMode", mode);
        return;
    }
    state().attributes.matrixMode = mode;
}

// Flushes first, as every change to a current matrix does.
void vglLoadIdentity() {
    flush();
    currentStack().current() = identityMatrix();
}

// Copies the top into the next entry. The current matrix is unchanged, so nothing is flushed. The
// top index runs from 0 to kMatrixStackDepth − 1, and a push at the last index records
// GL_STACK_OVERFLOW and leaves the stack as it was.
void vglPushMatrix() {
    MatrixStack& stack = currentStack();
    if (stack.top + 1 >= kMatrixStackDepth) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    stack.entries[stack.top + 1] = stack.entries[stack.top];
    ++stack.top;
}

// At index 0 a pop records GL_STACK_UNDERFLOW. Otherwise it flushes, since the current matrix
// becomes the entry below.
void vglPopMatrix() {
    MatrixStack& stack = currentStack();
    if (stack.top == 0) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    flush();
    --stack.top;
}

void vglTranslatef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(translationMatrix(x, y, z)); }
void vglScalef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(scaleMatrix(x, y, z)); }
void vglRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    multiplyCurrent(rotationMatrix(angle, x, y, z));
}

// A negative size is GL_INVALID_VALUE and changes nothing. Otherwise batched vertices are drawn
// first, then the box is kept for vglContextRestored to send again and is sent to ES at once.
void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    flush();
    GLint* box = state().attributes.viewport;
    box[0] = x, box[1] = y, box[2] = width, box[3] = height;
    glViewport(x, y, width, height);
}

// Works like vglViewport: the box is kept for vglContextRestored and sent at once, and whether it
// bounds anything rests on GL_SCISSOR_TEST.
void vglScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    flush();
    GLint* box = state().attributes.scissor;
    box[0] = x, box[1] = y, box[2] = width, box[3] = height;
    glScissor(x, y, width, height);
}

// The factors are taken unchecked, and an unchanged pair returns without flushing.
void vglBlendFunc(GLenum source, GLenum destination) {
    Attributes& attributes = state().attributes;
    if (attributes.blendSource == source && attributes.blendDestination == destination) return;
    flush();
    attributes.blendSource = source;
    attributes.blendDestination = destination;
}

void vglDepthFunc(GLenum func) {
    // GL_NEVER to GL_ALWAYS are the eight consecutive comparison enums, so this range admits
    // exactly them.
    if (func < GL_NEVER || func > GL_ALWAYS) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    setDrawState(state().attributes.depthFunc, func);
}

// Any nonzero GLboolean turns depth writes on.
void vglDepthMask(GLboolean flag) { setDrawState(state().attributes.depthMask, flag != GL_FALSE); }

void vglCullFace(GLenum mode) {
    if (!isFace(mode)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    setDrawState(state().attributes.cullMode, mode);
}

// Colours are interpolated across every primitive: smooth shading is the only model.
void vglShadeModel(GLenum mode) {
    // GL_FLAT and any other model are refused, and nothing changes.
    if (mode != GL_SMOOTH) refuse("glShadeModel", mode);
}

void vglPolygonMode(GLenum face, GLenum mode) {
    if (!isFace(face) || (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // Flushes even when the modes are unchanged.
    flush();
    Attributes& attributes = state().attributes;
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) attributes.polygonModeFront = mode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) attributes.polygonModeBack = mode;
}

// Hints leave the picture to the implementation and are only kept for the asking; ES
// interpolates with perspective, which is what GL_NICEST asks for.
void vglHint(GLenum target, GLenum mode) {
    // The mode is checked before the target, so a bad mode gives GL_INVALID_ENUM whatever the
    // target.
    if (mode != GL_DONT_CARE && mode != GL_FASTEST && mode != GL_NICEST) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    Attributes& attributes = state().attributes;
    switch (target) {
        case GL_PERSPECTIVE_CORRECTION_HINT: attributes.perspectiveHint = mode; break;
        case GL_LINE_SMOOTH_HINT: attributes.lineSmoothHint = mode; break;
        case GL_FOG_HINT: attributes.fogHint = mode; break;
        default: refuse("glHint", target);
    }
}

// The ranges follow GL: a spot exponent from 0 to 128, a cutoff from 0 to 90 or exactly 180, and
// attenuations that are not negative. Every accepted call flushes and counts up lightingVersion,
// even when the value is unchanged.
void vglLightfv(GLenum id, GLenum pname, const GLfloat* params) {
    if (id < GL_LIGHT0 || id >= GL_LIGHT0 + kLights) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // params[0] is read for every pname, and 0 counts as positive.
    const bool positive = params[0] >= 0;
    bool valid = true;
    switch (pname) {
        case GL_SPOT_EXPONENT: valid = positive && params[0] <= 128; break;
        case GL_SPOT_CUTOFF: valid = (positive && params[0] <= 90) || params[0] == 180; break;
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: valid = positive; break;
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_POSITION:
        case GL_SPOT_DIRECTION: break;
        default: refuse("glLightfv", pname); return;
    }
    if (!valid) {  // outside GL's range: an error, and the call is ignored
        recordError(GL_INVALID_VALUE);
        return;
    }
    flush();
    ++state().lightingVersion;
    Light& light = state().attributes.lights[id - GL_LIGHT0];
    const Mat4& modelview = state().modelview.current();
    switch (pname) {
        case GL_AMBIENT: copy4(light.ambient, params); break;
        case GL_DIFFUSE: copy4(light.diffuse, params); break;
        case GL_SPECULAR: copy4(light.specular, params); break;
        // Transformed by the modelview current at this call, as GL does, so later modelview
        // changes do not move the light.
        case GL_POSITION: transformPoint(modelview, params, light.position); break;
        case GL_SPOT_DIRECTION: {
            // With w = 0 the modelview's translation leaves the direction alone.
            const float direction[4] = {params[0], params[1], params[2], 0.0f};
            float eye[4];
            transformPoint(modelview, direction, eye);
            std::memcpy(light.spotDirection, eye, 3 * sizeof(float));
            break;
        }
        case GL_SPOT_EXPONENT: light.spotExponent = params[0]; break;
        case GL_SPOT_CUTOFF: light.spotCutoff = params[0]; break;
        // Only the three attenuations reach here. They are consecutive from
        // GL_CONSTANT_ATTENUATION, so constant, linear and quadratic land at indices 0, 1 and 2.
        default: light.attenuation[pname - GL_CONSTANT_ATTENUATION] = params[0]; break;
    }
}

void vglLightf(GLenum id, GLenum pname, GLfloat param) {
    // Padded to four floats because vglLightfv may copy or transform four.
    const float params[4] = {param, 0, 0, 0};
    vglLightfv(id, pname, params);
}

void vglLightModeli(GLenum pname, GLint param) {
    Attributes& attributes = state().attributes;
    bool* flag = nullptr;
    bool on = param != 0;
    switch (pname) {
        case GL_LIGHT_MODEL_LOCAL_VIEWER: flag = &attributes.localViewer; break;
        case GL_LIGHT_MODEL_TWO_SIDE: flag = &attributes.twoSide; break;
        case GL_LIGHT_MODEL_COLOR_CONTROL:
            // Only these two values are accepted, and the flag is on for separate specular.
            if (param != GL_SINGLE_COLOR && param != GL_SEPARATE_SPECULAR_COLOR) {
                recordError(GL_INVALID_ENUM);
                return;
            }
            flag = &attributes.separateSpecular;
            on = param == GL_SEPARATE_SPECULAR_COLOR;
            break;
        default: refuse("glLightModeli", pname); return;
    }
    // An unchanged flag neither flushes nor counts up lightingVersion.
    if (*flag == on) return;
    flush();
    ++state().lightingVersion;
    *flag = on;
}

void vglMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    if (!isFace(face)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    switch (pname) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_EMISSION:
        case GL_AMBIENT_AND_DIFFUSE: break;
        case GL_SHININESS:
            if (params[0] >= 0 && params[0] <= 128) break;
            recordError(GL_INVALID_VALUE);
            return;
        default: refuse("glMaterialfv", pname); return;
    }
    flush();
    ++state().lightingVersion;
    // Side 0 is the front material and side 1 the back; GL_FRONT_AND_BACK writes both.
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 && face == GL_BACK) || (side == 1 && face == GL_FRONT)) continue;
        Material& m = state().attributes.materials[side];
        switch (pname) {
            case GL_AMBIENT: copy4(m.ambient, params); break;
            case GL_DIFFUSE: copy4(m.diffuse, params); break;
            case GL_SPECULAR: copy4(m.specular, params); break;
            case GL_EMISSION: copy4(m.emission, params); break;
            case GL_AMBIENT_AND_DIFFUSE:
                copy4(m.ambient, params);
                copy4(m.diffuse, params);
                break;
            // Only GL_SHININESS reaches here, already checked to lie from 0 to 128.
            default: m.shininess = params[0]; break;
        }
    }
}

void vglMaterialf(GLenum face, GLenum pname, GLfloat param) {
    const float params[4] = {param, 0, 0, 0};
    vglMaterialfv(face, pname, params);
}

void vglFogfv(GLenum pname, const GLfloat* params) {
    Attributes& attributes = state().attributes;
    switch (pname) {
        case GL_FOG_MODE: {
            // The mode arrives as a float, and enum values this small convert exactly:
            // vglFogi(GL_FOG_MODE, GL_EXP) passes 2048.0f and gets GL_EXP back.
            const GLenum mode = static_cast<GLenum>(params[0]);
            if (mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2) {
                recordError(GL_INVALID_ENUM);
                return;
            }
            setDrawState(attributes.fogMode, mode);
            return;
        }
        case GL_FOG_DENSITY:
            if (params[0] < 0) {
                recordError(GL_INVALID_VALUE);
                return;
            }
            setDrawState(attributes.fogDensity, params[0]);
            return;
        // Start and end take any value.
        case GL_FOG_START: setDrawState(attributes.fogStart, params[0]); return;
        case GL_FOG_END: setDrawState(attributes.fogEnd, params[0]); return;
        case GL_FOG_COLOR:
            // The fog colour flushes even when it is unchanged.
            flush();
            copy4(attributes.fogColour, params);
            return;
        default: refuse("glFogfv", pname); return;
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
    // The check for unit 0 comes first, then coordinate, pname and mode; each of these is refused
    // rather than raised as a GL error.
    if (refusedOffUnitZero("glTexGeni")) return;
    if (coord != GL_S && coord != GL_T) {
        refuse("glTexGeni", coord);
        return;
    }
    if (pname != GL_TEXTURE_GEN_MODE) {
        refuse("glTexGeni", pname);
        return;
    }
    const GLenum mode = static_cast<GLenum>(param);
    if (mode != GL_SPHERE_MAP && mode != GL_EYE_LINEAR && mode != GL_OBJECT_LINEAR) {
        refuse("glTexGeni", mode);
        return;
    }
    Attributes& attributes = state().attributes;
    // Each coordinate keeps its own mode; whether that mode is used rests on GL_TEXTURE_GEN_S or
    // GL_TEXTURE_GEN_T.
    setDrawState(coord == GL_S ? attributes.texGenModeS : attributes.texGenModeT, mode);
}

// Only the current colour changes: nothing is flushed and nothing is clamped here.
void vglColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat alpha) {
    float* c = state().current.colour;
    c[0] = r, c[1] = g, c[2] = b, c[3] = alpha;
}

void vglColor3f(GLfloat r, GLfloat g, GLfloat b) { vglColor4f(r, g, b, 1.0f); }

void vglTexCoord2f(GLfloat s, GLfloat t) {
    float* c = state().current.texCoord;
    c[0] = s, c[1] = t;
}

void vglNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    float* n = state().current.normal;
    n[0] = x, n[1] = y, n[2] = z;
}

// The value is only kept; applyClearState sends it when vglClear runs, so nothing is flushed here.
void vglClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf alpha) {
    float* c = state().attributes.clearColour;
    c[0] = r, c[1] = g, c[2] = b, c[3] = alpha;
}

// Narrowed from double to float.
void vglClearDepth(GLclampd depth) { state().attributes.clearDepth = static_cast<float>(depth); }

void vglClear(GLbitfield mask) {
    constexpr GLbitfield kCleared = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    constexpr GLbitfield kAccumAndStencil = 0x00000200 | 0x00000400;
    // Bits other than colour, depth, accumulation and stencil give GL_INVALID_VALUE. A mask with
    // accumulation or stencil is refused whole, so COLOR | STENCIL clears nothing.
    if (mask & ~(kCleared | kAccumAndStencil)) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (mask & kAccumAndStencil) {  // buffers the layer never draws into
        refuse("glClear", mask);
        return;
    }
    flush();
    applyClearState();  // the clear values, and GL clears depth only where depth writes are on
    glClear(mask);
}

// Batched geometry is drawn first, so the flush that ES does includes it.
void vglFlush() {
    flush();
    glFlush();
}

void vglFinish() {
    flush();
    glFinish();
}

// For a new context everything returns to GL's initial values, and viewport and scissor are read
// back from ES, whose initial boxes follow the surface.
void vglContextCreated() {
    State& s = state();
    initialState(s);
    resetTextures();
    resetDrawing();
    glGetIntegerv(GL_VIEWPORT, s.attributes.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s.attributes.scissor);
}

// The layer's state is kept, but textures are reset, so every bound texture name, current or saved
// on the attribute stack, becomes 0. Viewport and scissor are sent again, and the scissor test is
// only ever enabled here because ES starts with it off.
void vglContextRestored() {
    State& s = state();
    resetTextures();
    resetDrawing();
    s.attributes.boundTexture = 0;
    for (SavedAttributes& saved : s.attributeStack) saved.attributes.boundTexture = 0;
    const Attributes& attributes = s.attributes;
    glViewport(attributes.viewport[0], attributes.viewport[1], attributes.viewport[2], attributes.viewport[3]);
    glScissor(attributes.scissor[0], attributes.scissor[1], attributes.scissor[2], attributes.scissor[3]);
    if (attributes.scissorTest) glEnable(GL_SCISSOR_TEST);
}
