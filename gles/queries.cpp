// What a caller asks of GL: strings, and state answered from the layer's own record (ES's
// copy of most state is only brought up to date at the next draw). What the window system
// decides (bits of the frame buffer, its bindings) is asked of ES.
#include <cmath>
#include <cstring>
#include <string>

#include "gles/layer.h"

namespace gles {

namespace {

// One query's answer, held as doubles so that each of the four get calls converts from the same
// values; count is how many the caller receives (16 for a matrix, 4 for a colour or box, else 1 or
// 2).
struct Answer {
    int count = 0;
    double values[16] = {};
    bool colour = false;  // colour components: integer queries scale them, as GL does
};

// Resets the count, then stores each argument in order through the fold, so set(answer, front,
// back) leaves count 2 with front first; at most 16 arguments fit.
template <typename... Values>
void set(Answer& answer, Values... values) {
    answer.count = 0;
    ((answer.values[answer.count++] = static_cast<double>(values)), ...);
}

// Widens count floats to double; the colour flag is left as it was, so only setColour marks a
// colour.
void setFloats(Answer& answer, const float* values, int count) {
    answer.count = count;
    for (int i = 0; i < count; ++i) answer.values[i] = values[i];
}

void setBox(Answer& answer, const GLint box[4]) { set(answer, box[0], box[1], box[2], box[3]); }

// Marks the four values as colour components, which vglGetIntegerv maps through integerColour
// instead of rounding.
void setColour(Answer& answer, const float colour[4]) {
    setFloats(answer, colour, 4);
    answer.colour = true;
}

// State the layer keeps; false for anything else.
bool layerAnswer(GLenum pname, Answer& answer) {
    const State& s = state();
    const Attributes& attributes = s.attributes;
    // The binding is kept for unit 0 only, so while another unit is active the bound texture is
    // reported as 0.
    const bool unitZero = attributes.activeUnit == GL_TEXTURE0_ARB;
    switch (pname) {
        case GL_MODELVIEW_MATRIX: setFloats(answer, s.modelview.current().m, 16); return true;
        case GL_PROJECTION_MATRIX: setFloats(answer, s.projection.current().m, 16); return true;
        case GL_COLOR_CLEAR_VALUE: setColour(answer, attributes.clearColour); return true;
        case GL_CURRENT_COLOR: setColour(answer, s.current.colour); return true;
        case GL_FOG_COLOR: setColour(answer, attributes.fogColour); return true;
        case GL_DEPTH_CLEAR_VALUE: set(answer, attributes.clearDepth); return true;
        case GL_VIEWPORT: setBox(answer, attributes.viewport); return true;
        case GL_SCISSOR_BOX: setBox(answer, attributes.scissor); return true;
        case GL_MATRIX_MODE: set(answer, attributes.matrixMode); return true;
        case GL_MAP_COLOR: set(answer, attributes.mapColour ? 1.0 : 0.0); return true;
        case GL_CULL_FACE_MODE: set(answer, attributes.cullMode); return true;
        // Attributes holds no shade model, so this answer is fixed.
        case GL_SHADE_MODEL: set(answer, GL_SMOOTH); return true;
        case GL_POLYGON_MODE: set(answer, attributes.polygonModeFront, attributes.polygonModeBack); return true;
        case GL_DEPTH_FUNC: set(answer, attributes.depthFunc); return true;
        case GL_DEPTH_WRITEMASK: set(answer, attributes.depthMask ? 1.0 : 0.0); return true;
        case GL_BLEND_SRC: set(answer, attributes.blendSource); return true;
        case GL_BLEND_DST: set(answer, attributes.blendDestination); return true;
        case GL_PERSPECTIVE_CORRECTION_HINT: set(answer, attributes.perspectiveHint); return true;
        case GL_LINE_SMOOTH_HINT: set(answer, attributes.lineSmoothHint); return true;
        case GL_FOG_HINT: set(answer, attributes.fogHint); return true;
        case GL_FOG_MODE: set(answer, attributes.fogMode); return true;
        case GL_FOG_DENSITY: set(answer, attributes.fogDensity); return true;
        case GL_FOG_START: set(answer, attributes.fogStart); return true;
        case GL_FOG_END: set(answer, attributes.fogEnd); return true;
        case GL_TEXTURE_BINDING_2D: set(answer, unitZero ? attributes.boundTexture : 0.0); return true;
        case GL_ACTIVE_TEXTURE_ARB: set(answer, attributes.activeUnit); return true;
        case GL_PIXEL_MAP_R_TO_R_SIZE:
        case GL_PIXEL_MAP_G_TO_G_SIZE:
        case GL_PIXEL_MAP_B_TO_B_SIZE:
        // The four size names are consecutive in GL's numbering, in the same R, G, B, A order as
        // pixelMaps, so the offset from the first picks the map that vglPixelMapfv filled; an
        // unset map answers 0.
        case GL_PIXEL_MAP_A_TO_A_SIZE:
            set(answer, static_cast<double>(s.pixelMaps[pname - GL_PIXEL_MAP_R_TO_R_SIZE].size()));
            return true;
        // The depth is the count of saved entries, each glPushAttrib adding one.
        case GL_ATTRIB_STACK_DEPTH: set(answer, static_cast<double>(s.attributeStack.size())); return true;
        case GL_MAX_ATTRIB_STACK_DEPTH: set(answer, kAttributeStackDepth); return true;
        case GL_PACK_ALIGNMENT: set(answer, static_cast<double>(s.packAlignment)); return true;
        case GL_UNPACK_ALIGNMENT: set(answer, static_cast<double>(s.unpackAlignment)); return true;
        default: return false;
    }
}

// What the frame buffer is made of, which one is bound and the largest texture: ES's own
// answers.
bool esAnswer(GLenum pname, Answer& answer) {
    GLint value = 0;
    switch (pname) {
        case GL_DEPTH_BITS: {
            // ES 3 asks the bound frame buffer's depth attachment.
            GLint framebuffer = 0;
            // ES 3 names the window's depth buffer GL_DEPTH and a frame-buffer object's
            // GL_DEPTH_ATTACHMENT, so the name follows whether a nonzero frame buffer is bound.
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, framebuffer ? GL_DEPTH_ATTACHMENT : GL_DEPTH,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &value);
            break;
        }
        case GL_ALPHA_BITS:
        case GL_MAX_TEXTURE_SIZE:
        case GL_DRAW_FRAMEBUFFER_BINDING:
        // Passed to ES as they are; ES answers these names directly.
        case GL_READ_FRAMEBUFFER_BINDING: glGetIntegerv(pname, &value); break;
        default: return false;
    }
    set(answer, static_cast<double>(value));
    return true;
}

// The layer's record is asked first, so a name both could answer gets the layer's value; a name
// neither knows is refused, and false leaves the caller's params unwritten.
bool answerFor(const char* call, GLenum pname, Answer& answer) {
    if (layerAnswer(pname, answer) || esAnswer(pname, answer)) return true;
    refuse(call, pname);
    return false;
}

// GL's integer form of a colour component: [-1, 1] onto the whole integer range.
GLint integerColour(double c) {
    // Maps 1 to 2147483647 and -1 to -2147483648: for c = 0.5, (2147483647.5 - 1) / 2 rounds to
    // 1073741823; values outside [-1, 1] are clamped to the integer range.
    const double scaled = std::round((4294967295.0 * c - 1.0) / 2.0);
    return static_cast<GLint>(std::fmax(-2147483648.0, std::fmin(2147483647.0, scaled)));
}

}  // namespace

}  // namespace gles

using namespace gles;

const GLubyte* vglGetString(GLenum name) {
    // Static so the returned pointer stays valid after the call; each call rebuilds the string, so
    // an earlier pointer for the same name sees the new text.
    static std::string renderer, version;
    switch (name) {
        case GL_EXTENSIONS:
            // The layer offers multitexture's entry point (texturing uses unit 0) and
            // frame-buffer objects (its own calls, passed through to ES 3).
            return reinterpret_cast<const GLubyte*>("GL_ARB_multitexture GL_ARB_framebuffer_object");
        case GL_RENDERER: {
            // ES may return null (for instance with no current context), so fixed text stands in
            // for its part.
            const char* es = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            renderer = std::string(es ? es : "unknown") + " (GL 1.x layer over OpenGL ES 3)";
            return reinterpret_cast<const GLubyte*>(renderer.c_str());
        }
        case GL_VERSION: {
            const char* es = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            version = std::string("1.1 (") + (es ? es : "OpenGL ES") + ")";
            return reinterpret_cast<const GLubyte*>(version.c_str());
        }
        case GL_VENDOR: return glGetString(GL_VENDOR);
        // An unknown name is refused and answers null.
        default: refuse("glGetString", name); return nullptr;
    }
}

// params must hold answer.count values, 16 for a matrix query.
void vglGetDoublev(GLenum pname, GLdouble* params) {
    Answer answer;
    if (!answerFor("glGetDoublev", pname, answer)) return;
    for (int i = 0; i < answer.count; ++i) params[i] = answer.values[i];
}

void vglGetFloatv(GLenum pname, GLfloat* params) {
    Answer answer;
    if (!answerFor("glGetFloatv", pname, answer)) return;
    for (int i = 0; i < answer.count; ++i) params[i] = static_cast<float>(answer.values[i]);
}

void vglGetIntegerv(GLenum pname, GLint* params) {
    Answer answer;
    if (!answerFor("glGetIntegerv", pname, answer)) return;
    // Colour components are scaled over the whole integer range as GL does; every other value is
    // rounded to the nearest integer, so a fog density of 0.6 reads as 1.
    for (int i = 0; i < answer.count; ++i)
        params[i] = answer.colour ? integerColour(answer.values[i]) : static_cast<GLint>(std::lround(answer.values[i]));
}

void vglGetBooleanv(GLenum pname, GLboolean* params) {
    Answer answer;
    if (!answerFor("glGetBooleanv", pname, answer)) return;
    // Any nonzero value reads as GL_TRUE, including each nonzero element of a matrix or colour.
    for (int i = 0; i < answer.count; ++i) params[i] = answer.values[i] != 0.0 ? GL_TRUE : GL_FALSE;
}

void vglGetTexGeniv(GLenum coord, GLenum pname, GLint* params) {
    if ((coord != GL_S && coord != GL_T) || pname != GL_TEXTURE_GEN_MODE) {
        // A bad coordinate is reported before a bad pname, so only one of them reaches refuse.
        refuse("glGetTexGeniv", coord != GL_S && coord != GL_T ? coord : pname);
        return;
    }
    const Attributes& attributes = state().attributes;
    if (attributes.activeUnit != GL_TEXTURE0_ARB) {  // another unit keeps GL's initial mode
        *params = GL_EYE_LINEAR;
        return;
    }
    *params = static_cast<GLint>(coord == GL_S ? attributes.texGenModeS : attributes.texGenModeT);
}
