// glPushAttrib and glPopAttrib: each push keeps its mask, and a pop restores exactly the
// groups that mask names, as GL groups its state.
#include <algorithm>

#include "gles/layer.h"

namespace gles {

namespace {

// Copies only the on/off flags of the enable group, including each light's enabled flag; light
// parameters come back only with the lighting bit.
void restoreEnables(Attributes& to, const Attributes& from) {
    to.blend = from.blend;
    to.depthTest = from.depthTest;
    to.cullFace = from.cullFace;
    to.lighting = from.lighting;
    to.fog = from.fog;
    to.texture2d = from.texture2d;
    to.texGenS = from.texGenS;
    to.texGenT = from.texGenT;
    to.lineSmooth = from.lineSmooth;
    to.polygonSmooth = from.polygonSmooth;
    to.scissorTest = from.scissorTest;
    for (int i = 0; i < kLights; ++i) to.lights[i].enabled = from.lights[i].enabled;
}

// Copies whole lights and both materials, so it also restores lighting and every light's enabled
// flag, just as restoreEnables does.
void restoreLighting(Attributes& to, const Attributes& from) {
    to.lighting = from.lighting;
    std::copy(std::begin(from.lights), std::end(from.lights), std::begin(to.lights));
    std::copy(std::begin(from.materials), std::end(from.materials), std::begin(to.materials));
    std::copy(std::begin(from.lightModelAmbient), std::end(from.lightModelAmbient), std::begin(to.lightModelAmbient));
    to.localViewer = from.localViewer;
    to.twoSide = from.twoSide;
    to.separateSpecular = from.separateSpecular;
}

// blend is also restored by restoreEnables; both read the same snapshot, so running both gives the
// same result.
void restoreColourBuffer(Attributes& to, const Attributes& from) {
    to.blend = from.blend;
    to.blendSource = from.blendSource;
    to.blendDestination = from.blendDestination;
    std::copy(std::begin(from.clearColour), std::end(from.clearColour), std::begin(to.clearColour));
}

void restoreDepthBuffer(Attributes& to, const Attributes& from) {
    to.depthTest = from.depthTest;
    to.depthFunc = from.depthFunc;
    to.depthMask = from.depthMask;
    to.clearDepth = from.clearDepth;
}

void restoreFog(Attributes& to, const Attributes& from) {
    to.fog = from.fog;
    to.fogMode = from.fogMode;
    std::copy(std::begin(from.fogColour), std::end(from.fogColour), std::begin(to.fogColour));
    to.fogDensity = from.fogDensity;
    to.fogStart = from.fogStart;
    to.fogEnd = from.fogEnd;
}

void restorePolygon(Attributes& to, const Attributes& from) {
    to.cullFace = from.cullFace;
    to.cullMode = from.cullMode;
    to.polygonModeFront = from.polygonModeFront;
    to.polygonModeBack = from.polygonModeBack;
    to.polygonSmooth = from.polygonSmooth;
}

// boundTexture comes back here; restoreAttributes then rebinds it and resets its sampling
// parameters.
void restoreTexture(Attributes& to, const Attributes& from) {
    to.texture2d = from.texture2d;
    to.texGenS = from.texGenS;
    to.texGenT = from.texGenT;
    to.texGenModeS = from.texGenModeS;
    to.texGenModeT = from.texGenModeT;
    to.boundTexture = from.boundTexture;
    to.activeUnit = from.activeUnit;
}

void restoreHints(Attributes& to, const Attributes& from) {
    to.perspectiveHint = from.perspectiveHint;
    to.lineSmoothHint = from.lineSmoothHint;
    to.fogHint = from.fogHint;
}

}  // namespace

// Fields of groups absent from the mask keep the values set after the push. Example: a push of
// GL_FOG_BIT | GL_DEPTH_BUFFER_BIT followed by fog, depth-test and blend changes gets fog and
// depth back at the pop, while the blend change stays.
void restoreAttributes(const SavedAttributes& saved) {
    State& s = state();
    Attributes& to = s.attributes;
    const Attributes& from = saved.attributes;
    const GLbitfield mask = saved.mask;
    if (mask & GL_CURRENT_BIT) s.current = saved.current;
    if (mask & GL_ENABLE_BIT) restoreEnables(to, from);
    if (mask & GL_LIGHTING_BIT) restoreLighting(to, from);
    if (mask & GL_COLOR_BUFFER_BIT) restoreColourBuffer(to, from);
    if (mask & GL_DEPTH_BUFFER_BIT) restoreDepthBuffer(to, from);
    if (mask & GL_FOG_BIT) restoreFog(to, from);
    if (mask & GL_POLYGON_BIT) restorePolygon(to, from);
    if (mask & GL_LINE_BIT) to.lineSmooth = from.lineSmooth;
    if (mask & GL_TEXTURE_BIT) restoreTexture(to, from);
    if (mask & GL_TRANSFORM_BIT) to.matrixMode = from.matrixMode;
    if (mask & GL_VIEWPORT_BIT) std::copy(std::begin(from.viewport), std::end(from.viewport), std::begin(to.viewport));
    if (mask & GL_SCISSOR_BIT) {
        to.scissorTest = from.scissorTest;
        std::copy(std::begin(from.scissor), std::end(from.scissor), std::begin(to.scissor));
    }
    if (mask & GL_HINT_BIT) restoreHints(to, from);
    if (mask & GL_PIXEL_MODE_BIT) to.mapColour = from.mapColour;
    // Raising the version makes uploadUniforms resend the lighting uniforms to each program at its
    // next lit draw, whether or not lighting was in the mask.
    ++s.lightingVersion;

    // What ES keeps at once rather than per draw.
    glViewport(to.viewport[0], to.viewport[1], to.viewport[2], to.viewport[3]);
    glScissor(to.scissor[0], to.scissor[1], to.scissor[2], to.scissor[3]);
    if (to.scissorTest)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    // Without the texture bit this rebinds the layer's current choice, which keeps ES in step with
    // it either way.
    glBindTexture(GL_TEXTURE_2D, to.boundTexture);
    if (mask & GL_TEXTURE_BIT) {
        // The texture bound at the push gets back the sampling parameters it had then.
        TextureInfo& info = textureInfoFor(to.boundTexture);
        // Values from the copy taken at the push; they land on the texture bound now, which the
        // texture bit has just set back to the push-time texture.
        info.minFilter = saved.boundTexture.minFilter;
        info.magFilter = saved.boundTexture.magFilter;
        info.wrapS = saved.boundTexture.wrapS;
        info.wrapT = saved.boundTexture.wrapT;
        applyTextureParameters(info);
    }
}

}  // namespace gles

using namespace gles;

// Snapshots every group whatever the mask; the mask only decides what the pop copies back. A full
// stack records GL_STACK_OVERFLOW and pushes nothing.
void vglPushAttrib(GLbitfield mask) {
    State& s = state();
    if (s.attributeStack.size() >= static_cast<std::size_t>(kAttributeStackDepth)) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    SavedAttributes saved;
    saved.mask = mask;
    saved.attributes = s.attributes;
    saved.current = s.current;
    // Kept only when the bound name has info; otherwise saved.boundTexture stays
    // default-constructed.
    if (const TextureInfo* bound = textureInfo(s.attributes.boundTexture)) saved.boundTexture = *bound;
    s.attributeStack.push_back(saved);
}

void vglPopAttrib() {
    State& s = state();
    if (s.attributeStack.empty()) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    // Vertices batched under the state that is about to be replaced are drawn first, with that
    // state.
    flush();
    restoreAttributes(s.attributeStack.back());
    // Popped only after restoring, because restoreAttributes reads the entry through a reference.
    s.attributeStack.pop_back();
}
