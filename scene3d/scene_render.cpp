// MeshScene::render: camera, lights, and the mesh walk over the node hierarchy in an
// opaque pass and, for scenes with transparent materials, a blended pass.
#include "scene3d/scene_render.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <string>

#include "assets/texture_bank.h"
#include "scene3d/mesh_scene.h"

namespace {

// Multiplying radians by 180 and then by this 1/π gives degrees for glRotatef: π/2 gives 282.74 ×
// 0.3183, about 90.
constexpr float kInversePi = 0.3183098861837697f;  // radians × 180 × 1/pi, in that order
constexpr float kNearLimit = -0.1f;

// The identity reset drops any earlier mesh transform; the roll is multiplied before the look-at,
// so it turns the picture about the line of sight.
void applyCamera(const Camera& camera) {
    glLoadIdentity();
    glRotatef(camera.roll, 0, 0, -1);
    gluLookAt(camera.position.x, camera.position.y, camera.position.z, camera.target.x, camera.target.y,
              camera.target.z, 0, 1, 0);
}

constexpr int kGlLights = 8;

// GL transforms the position by the model-view matrix current at this call, so the camera must be
// applied first; w = 1 makes a positional light. Cutoff 180 and exponent 0 are set every time, so
// a GL light that held a spot becomes a point light again; a spot's full-cone falloff is halved
// into GL's half-angle cutoff, 60 degrees giving 30.
void applyLight(const Light& light, int index) {
    const GLenum id = static_cast<GLenum>(GL_LIGHT0 + index);
    const float colour[4] = {light.colour[0], light.colour[1], light.colour[2], 1.0f};
    const float position[4] = {light.position.x, light.position.y, light.position.z, 1.0f};
    glLightfv(id, GL_AMBIENT, colour);
    glLightfv(id, GL_DIFFUSE, colour);
    glLightfv(id, GL_SPECULAR, colour);
    glLightfv(id, GL_POSITION, position);
    glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation);
    glLightf(id, GL_SPOT_CUTOFF, 180);
    glLightf(id, GL_SPOT_EXPONENT, 0);
    if (light.type == SpotLight) {
        const Vec3 d = subtract(light.target, light.position);
        const float direction[3] = {d.x, d.y, d.z};
        glLightf(id, GL_SPOT_CUTOFF, light.falloff * 0.5f);
        glLightfv(id, GL_SPOT_DIRECTION, direction);
        glLightf(id, GL_SPOT_EXPONENT, 0.5f);
    }
}

void applyMaterial(const Material& material, float extraTransparency) {
    // Alpha subtracts both transparencies from 1: material 0.3 with extra 0.2 gives 0.5.
    const float alpha = 1 - (extraTransparency + material.transparency);
    const float ambient[4] = {material.ambient[0], material.ambient[1], material.ambient[2], alpha};
    const float diffuse[4] = {material.diffuse[0], material.diffuse[1], material.diffuse[2], alpha};
    // A strength of 0.05 or less zeroes the specular colour and leaves GL_SHININESS untouched;
    // else shininess 0.5 at strength 0.4 gives 25.6 on GL's 0 to 128 scale.
    const bool shiny = material.shininessStrength > 0.05f;
    const float specular[4] = {shiny ? material.specular[0] : 0, shiny ? material.specular[1] : 0,
                               shiny ? material.specular[2] : 0, alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    if (shiny) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess * material.shininessStrength * 128);
}

// GL multiplies each call on the right, so vertices are scaled first, then rotated, then moved.
void applyTransform(const Mesh& mesh) {
    glTranslatef(mesh.position.x, mesh.position.y, mesh.position.z);
    // A mesh whose rotation track never ran keeps the zero quaternion, which names no
    // rotation at all; it is drawn unrotated.
    if (norm(mesh.rotation) != 0) {
        float angle;
        Vec3 axis;
        toAngleAxis(mesh.rotation, angle, axis);
        if (axis.x != 0 || axis.y != 0 || axis.z != 0) glRotatef(angle * 180 * kInversePi, axis.x, axis.y, axis.z);
    }
    glScalef(mesh.scale.x, mesh.scale.y, mesh.scale.z);
}

void drawMesh(Mesh& mesh) {
    applyTransform(mesh);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Mat34 view;
    // GL returns the matrix column by column, so element (row, column) is at column × 4 + row; the
    // bottom row is dropped to form the 3 × 4 view.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) view.m[row][column] = m[column * 4 + row];
    }
    if (!viewTest(mesh, view)) {
        // The hidden mark stays until the next update recomputes the flag from the hide track.
        mesh.flags |= MeshHidden;
        return;
    }
    const GLsizei count = static_cast<GLsizei>(mesh.vertexArray.size() / 8);
    if (count == 0) return;
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, mesh.vertexArray.data());
    glDrawArrays(GL_TRIANGLES, 0, count);
}

// What one render call remembers across meshes and both passes.
struct DrawState {
    const Camera* camera = nullptr;
    TextureBank* bank = nullptr;
    float extraTransparency = 0;
    bool transparentPass = false;
    const Material* lastMaterial = nullptr;
    // textureBound tells a first bind from a repeat, so lastTexture is compared only once
    // something has been bound; both survive into the blended pass.
    bool textureBound = false;
    std::string lastTexture;
};

void drawWithMaterial(Mesh& mesh, DrawState& state) {
    const Material* material = mesh.faces.empty() ? nullptr : mesh.faces[0].material;
    if (!material) material = &defaultMaterial();
    // Returning here leaves drawn at 0, so a transparent mesh skipped by the opaque pass is still
    // drawn by the blended one, while opaque meshes, already marked drawn, are skipped there.
    if ((material->transparency != 0) != state.transparentPass) return;  // the other pass's
    if (material != state.lastMaterial) {
        applyMaterial(*material, state.extraTransparency);
        state.lastMaterial = material;
    }
    const std::string* mapName = nullptr;
    // A reflection map wins over a texture map and turns on generated s and t coordinates,
    // switched off again after the draw so the next mesh does not inherit them.
    if (!material->reflectionMap.name.empty()) {
        mapName = &material->reflectionMap.name;
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else if (!material->textureMap.name.empty()) {
        mapName = &material->textureMap.name;
    }
    if (mapName) {
        glEnable(GL_TEXTURE_2D);
        if (!state.textureBound || *mapName != state.lastTexture) {
            if (state.bank) state.bank->bind(*mapName);
            state.lastTexture = *mapName;
            state.textureBound = true;
        }
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    drawMesh(mesh);
    mesh.drawn = 1;
    if (glIsEnabled(GL_TEXTURE_GEN_S)) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

// Each object node starts again from the camera and walks down its first children;
// on each level the node and its siblings are drawn, with the matrix pushed and
// popped around any that has a sibling after it.
void traverse(const MeshScene& scene, DrawState& state) {
    // Every object node in the list starts its own walk from the camera; drawn keeps a mesh
    // reached from several starts from being drawn twice.
    for (const KeyNode* start = scene.nodes.first; start; start = start->next) {
        if (start->kind != NodeKind::ObjectNode) continue;
        applyCamera(*state.camera);
        for (const KeyNode* level = start; level; level = level->child) {
            if (level->kind != NodeKind::ObjectNode) continue;
            for (const KeyNode* node = level; node; node = node->sibling) {
                Mesh* mesh = node->mesh();
                if (!mesh || mesh->drawn) continue;
                // A node with a later sibling has its transform popped, so only a level's last
                // node leaves its transform on the matrix for the level below; a dummy mesh
                // contributes that transform alone.
                if (node->sibling) glPushMatrix();
                if (mesh->flags & MeshDummy)
                    applyTransform(*mesh);
                else
                    drawWithMaterial(*mesh, state);
                if (node->sibling) glPopMatrix();
            }
        }
    }
}

}  // namespace

bool viewTest(Mesh& mesh, const Mat34& view) {
    static const MeshBox kNoBox;  // a mesh without vertices: every corner at the origin
    const Vec3* corners = mesh.box ? mesh.box->corners : kNoBox.corners;
    Vec3 lo, hi;
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = transform(view, corners[i]);
        if (mesh.box) mesh.box->eyeCorners[i] = p;
        if (i == 0) {
            lo = hi = p;
            continue;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (lo.z > kNearLimit) return false;  // wholly behind the near limit
    // The eye looks along -z and lo.z is the box's farthest depth: lo.x = 5 with lo.z = -3 is
    // rejected since -5 < -3, while lo.x = 2 passes.
    if (-lo.x < lo.z) return false;       // wholly right of x = -z
    if (hi.x < lo.z) return false;        // wholly left of x = z
    if (-lo.y < lo.z) return false;       // wholly above y = -z
    if (hi.y < lo.z) return false;        // wholly below y = z
    return true;
}

const Material& defaultMaterial() {
    // Built once, on first call; transparency 0 puts it in the opaque pass, and without map names
    // it draws untextured.
    static const Material material = [] {
        Material m;
        for (int i = 0; i < 3; ++i) {
            m.ambient[i] = 0.2f;
            m.diffuse[i] = 0.8f;
        }
        return m;
    }();
    return material;
}

SceneError MeshScene::render(int cameraIndex, float extraTransparency, unsigned char blendOver) {
    ObjectEntry* entry = nthOfKind(kindMask(ObjectKind::Camera), cameraIndex);
    if (!entry) return SceneError::NoCamera;

    DrawState state;
    state.camera = entry->camera();
    state.bank = textureBank;
    state.extraTransparency = extraTransparency;
    // The camera is applied before the lights so their positions go through the view matrix.
    applyCamera(*state.camera);
    // The first eight lights, in list order, on GL_LIGHT0..7.
    const int lightMask = kindMask(ObjectKind::Light);
    int lightIndex = 0;
    for (ObjectEntry* light = firstOfKind(lightMask); light && lightIndex < kGlLights;
         light = nextOfKind(lightMask, light), ++lightIndex)
        applyLight(*light->light(), lightIndex);
    for (ObjectEntry* object = objects.first; object; object = object->next) {
        if (Mesh* mesh = object->mesh()) mesh->drawn = 0;
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    traverse(*this, state);

    if (options & optionTransparent) {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // Depth writes are off so blended meshes do not hide one another, and culling is off so
        // their back faces show; blendOver 0 makes the blend additive, with destination weight 1.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_SRC_ALPHA, blendOver ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        state.transparentPass = true;
        traverse(*this, state);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    }
    return SceneError::Ok;
}
