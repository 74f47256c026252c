// MeshScene::update: every node's tracks evaluated at the scene's frame into the
// records they animate. Failed evaluations leave their fields as they were.
#include "scene3d/mesh_scene.h"
#include "scene3d/track.h"

namespace {

// The node's record must be a Camera; each evaluation that fails, as on a missing track or a
// negative frame, leaves its field unchanged.
void updateCamera(const KeyNode& node, float t) {
    Camera& camera = *node.camera();
    evaluateVector(node.track(SlotPosition), t, camera.position);
    evaluateScalar(node.track(SlotCameraFov), t, camera.fov);
    evaluateScalar(node.track(SlotCameraRoll), t, camera.roll);
}

// Colour tracks hold their last key instead of wrapping.
void updateColour(Track* track, float t, float* colour) {
    // Copying into a Vec3 first means a failed evaluation leaves all three channels as they were;
    // with wrap off, a time past the last key holds that key's value.
    Vec3 value{colour[0], colour[1], colour[2]};
    if (evaluateVector(track, t, value, false) != SceneError::Ok) return;
    colour[0] = value.x;
    colour[1] = value.y;
    colour[2] = value.z;
}

void updateLight(const KeyNode& node, float t) {
    Light& light = *node.light();
    evaluateVector(node.track(SlotPosition), t, light.position);
    updateColour(node.track(SlotLightColour), t, light.colour);
    if (node.kind == NodeKind::SpotNode) evaluateScalar(node.track(SlotSpotRoll), t, light.roll);
}

void updateMesh(const KeyNode& node, float t) {
    Mesh& mesh = *node.mesh();
    evaluateVector(node.track(SlotPosition), t, mesh.position);
    evaluateVector(node.track(SlotObjectScale), t, mesh.scale);
    evaluateRotation(node.track(SlotObjectRotation), t, mesh.rotation);
    // hidden starts at 0, so a mesh without a hide track, or before its first hide key, has
    // MeshHidden cleared, including a flag set by the renderer's view test.
    int hidden = 0;
    evaluateHide(node.track(SlotObjectHide), t, hidden);
    // MeshMorphed holds only while a morph track evaluates successfully; a missing track clears
    // it.
    const bool morphed = evaluateMorph(node.track(SlotObjectMorph), t, mesh.morph) == SceneError::Ok;
    mesh.flags = morphed ? mesh.flags | MeshMorphed : mesh.flags & ~MeshMorphed;
    mesh.flags = hidden == 1 ? mesh.flags | MeshHidden : mesh.flags & ~MeshHidden;
}

}  // namespace

SceneError MeshScene::update() {
    // Nodes are evaluated one by one in list order into their own records; no parent transforms
    // are combined here, and the result is Ok whatever single evaluations returned.
    if (!objects.first || !nodes.first) return SceneError::NotLoaded;
    const float t = frame;
    for (const KeyNode* node = nodes.first; node; node = node->next) {
        switch (node->kind) {
            case NodeKind::CameraNode: updateCamera(*node, t); break;
            case NodeKind::CameraTargetNode:
                evaluateVector(node->track(SlotPosition), t, node->camera()->target);
                break;
            case NodeKind::OmniNode:
            case NodeKind::SpotNode: updateLight(*node, t); break;
            case NodeKind::LightTargetNode:
                evaluateVector(node->track(SlotPosition), t, node->light()->target);
                break;
            case NodeKind::ObjectNode: updateMesh(*node, t); break;
            case NodeKind::AmbientNode:
                updateColour(node->track(SlotAmbientColour), t, node->ambient()->colour);
                break;
        }
    }
    return SceneError::Ok;
}
