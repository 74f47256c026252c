// treppe.3ds: a spiral staircase in a round stairwell. Camera 0 climbs it for the whole
// of the stairs scene (about 27 s at 4 keyframe units a second, frames 0..110), lit
// from a skylight, a lantern that goes with the camera, and lamps swinging on the wall.
#include "tools/datagen/scenes/scenes.h"

#include "tools/datagen/scenes/mesh_builder.h"
#include "tools/datagen/texture_list.h"

#include <cmath>

namespace {

constexpr int kSteps = 100;
constexpr float kStepAngle = kPi / 12;  // 24 steps a turn
constexpr float kRise = 0.22f;
constexpr float kInner = 0.55f;
constexpr float kOuter = 2.8f;
constexpr float kWalkRadius = 1.7f;
constexpr int kLastFrame = 110;

Vec polar(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// Tread height at an angle along the spiral.
float treadHeight(float angle) { return angle / kStepAngle * kRise + 0.1f; }

void addStep(MeshData& mesh, int k) {
    const float a = k * kStepAngle;
    const float b = a + kStepAngle * 1.04f;
    const float top = k * kRise + 0.1f;
    const float bottom = top - 0.24f;
    auto p = [](float angle, float radius, float y) { return polar(angle, radius, y); };
    addQuad(mesh, p(a, kInner, top), p(b, kInner, top), p(b, kOuter, top), p(a, kOuter, top));
    addQuad(mesh, p(a, kInner, bottom), p(a, kOuter, bottom), p(b, kOuter, bottom), p(b, kInner, bottom));
    addQuad(mesh, p(b, kOuter, bottom), p(a, kOuter, bottom), p(a, kOuter, top), p(b, kOuter, top));
    addQuad(mesh, p(a, kInner, bottom), p(b, kInner, bottom), p(b, kInner, top), p(a, kInner, top));
    addQuad(mesh, p(a, kOuter, bottom), p(a, kInner, bottom), p(a, kInner, top), p(a, kOuter, top));
    addQuad(mesh, p(b, kInner, bottom), p(b, kOuter, bottom), p(b, kOuter, top), p(b, kInner, top));
}

// The handrail: a flat band that follows the spiral a metre above the treads, and a
// thin post on every second step.
MeshData handrail() {
    MeshData rail;
    const float radius = 2.62f;
    const int segments = kSteps * 2;
    for (int i = 0; i < segments; ++i) {
        const float a = i * kStepAngle / 2;
        const float b = (i + 1) * kStepAngle / 2;
        const float ya = treadHeight(a) + 0.95f;
        const float yb = treadHeight(b) + 0.95f;
        // Inner face (seen from the axis) and top face.
        addQuad(rail, polar(a, radius, ya - 0.06f), polar(b, radius, yb - 0.06f), polar(b, radius, yb),
                polar(a, radius, ya));
        addQuad(rail, polar(a, radius, ya), polar(b, radius, yb), polar(b, radius + 0.08f, yb),
                polar(a, radius + 0.08f, ya));
    }
    for (int k = 0; k < kSteps; k += 2) {
        const Vec foot = polar((k + 0.5f) * kStepAngle, radius + 0.04f, k * kRise + 0.1f);
        addBox(rail, {foot.x - 0.025f, foot.y, foot.z - 0.025f}, {foot.x + 0.025f, foot.y + 0.85f, foot.z + 0.025f});
    }
    return rail;
}

// Windows set into the wall, a little inside it, climbing with the stairs: every
// third of a turn, a metre and a half above the tread below.
MeshData windows() {
    MeshData mesh;
    const float radius = 2.86f;
    for (float a = 0.9f; a < kSteps * kStepAngle; a += 2 * kPi / 3) {
        const float half = 0.17f;
        const float base = treadHeight(a) + 1.0f;
        addQuad(mesh, polar(a - half, radius, base), polar(a + half, radius, base),
                polar(a + half, radius, base + 1.9f), polar(a - half, radius, base + 1.9f),
                {0, 1}, {1, 1}, {1, 0}, {0, 0});
    }
    return mesh;
}

// A wall lamp modelled around its bulb; it swings about its hook (the pivot) above it.
constexpr float kCord = 0.75f;
MeshData wallLamp() {
    MeshData lamp;
    addBox(lamp, {-0.015f, 0.1f, -0.015f}, {0.015f, kCord, 0.015f});
    addSphere(lamp, {0, 0, 0}, 0.16f, 14, 8);
    return lamp;
}

struct CameraPose {
    Vec eye;
    Vec target;
};

// Where the climbing camera is at a frame: eased in at the foot, steady up the spiral.
CameraPose poseAt(int frame) {
    const float t = float(frame) / kLastFrame;
    const float angle = -0.6f + t * 3.0f * 2 * kPi;
    const Vec eye = polar(angle, kWalkRadius, std::max(0.0f, treadHeight(angle)) + 1.55f);
    const float ahead = angle + 0.95f;
    const Vec target = polar(ahead, kWalkRadius - 0.3f, treadHeight(ahead) + 1.25f);
    return {eye, target};
}

}  // namespace

std::vector<std::uint8_t> buildStairsScene() {
    Scene3ds scene;
    scene.materials.push_back(texturedMaterial("Stein", kStoneKey, {0.85f, 0.82f, 0.76f}, 20, 15));
    scene.materials.push_back(texturedMaterial("Putz", kPlasterKey, {0.66f, 0.62f, 0.56f}, 0, 0));
    scene.materials.push_back(texturedMaterial("Messing", kBrassKey, {0.95f, 0.85f, 0.6f}, 60, 80));
    // Window glass glows: its ambient colour takes the full ambient of every light.
    Material3ds glass = texturedMaterial("Fenster", kWindowKey, {1, 1, 1}, 0, 0);
    glass.ambient = {1, 1, 1};
    scene.materials.push_back(glass);

    MeshData steps;
    for (int k = 0; k < kSteps; ++k) addStep(steps, k);
    MeshData column;
    addTube(column, kInner, -2, kSteps * kRise + 2, 24, 26, false, 3, 12);
    MeshData wall;
    addTube(wall, 2.9f, -2, kSteps * kRise + 3, 40, 28, true, 10, 12);
    scene.meshes.push_back(toMesh3ds("Stufen", steps, "Stein"));
    scene.meshes.push_back(toMesh3ds("Spindel", column, "Stein"));
    scene.meshes.push_back(toMesh3ds("Wand", wall, "Putz"));
    scene.meshes.push_back(toMesh3ds("Handlauf", handrail(), "Messing"));
    scene.meshes.push_back(toMesh3ds("Fenster", windows(), "Fenster"));
    const float lampAngles[3] = {2.2f, 8.5f, 14.6f};
    for (int i = 0; i < 3; ++i) scene.meshes.push_back(toMesh3ds("Lampe" + std::to_string(i + 1), wallLamp(), "Messing"));

    // Lights: skylight, the lantern that goes with the camera, one wall lamp, a low fill.
    scene.lights.push_back({"Oberlicht", fileVec({0, 40, 0}), {0.85f, 0.83f, 0.76f}, {}});
    scene.lights.push_back({"Laterne", fileVec(poseAt(0).eye), {0.72f, 0.6f, 0.45f}, {}});
    scene.lights.push_back({"Wandlicht", fileVec(polar(8.5f, 2.2f, treadHeight(8.5f) + 2.4f)), {0.45f, 0.36f, 0.26f}, {}});
    scene.lights.push_back({"Streulicht", fileVec({0, -12, 0}), {0.16f, 0.17f, 0.2f}, {}});
    scene.cameras.push_back({"Aufstieg", fileVec(poseAt(0).eye), fileVec(poseAt(0).target), 0, 24});
    scene.range = FrameRange3ds{0, kLastFrame};

    int id = 0;
    for (const char* name : {"Stufen", "Spindel", "Wand", "Handlauf", "Fenster"}) {
        Node3ds node = objectNode(name);
        node.id = id++;
        scene.nodes.push_back(node);
    }
    // Each lamp swings about its hook, a little out of step with the others.
    for (int i = 0; i < 3; ++i) {
        const float a = lampAngles[i];
        const Vec hook = polar(a, 2.3f, treadHeight(a) + 3.2f);
        Node3ds node = objectNode("Lampe" + std::to_string(i + 1));
        node.id = id++;
        node.pivot = fileVec({0, kCord, 0});
        node.position.keys = {at(0, hook)};
        const Vec swingAxis{-std::sin(a), 0, std::cos(a)};
        node.rotation.keys = {turn(0, 0.12f, swingAxis)};
        for (int f = 12 + i * 4, sign = -1; f <= kLastFrame; f += 24, sign = -sign) {
            RotationKey3ds key = turn(f, sign * 0.24f, swingAxis);
            key.params.continuity = 0.2f;  // keeps the swing round at its turning points
            node.rotation.keys.push_back(key);
        }
        scene.nodes.push_back(node);
    }
    std::vector<VectorKey3ds> eye;
    std::vector<VectorKey3ds> target;
    std::vector<VectorKey3ds> lantern;
    for (int f = 0; f <= kLastFrame; f += 5) {
        const CameraPose pose = poseAt(f);
        KeyParams3ds params;
        if (f == 0) params.easeFrom = 1.0f;
        if (f == kLastFrame) params.easeTo = 1.0f;
        eye.push_back(at(f, pose.eye, params));
        target.push_back(at(f, pose.target, params));
        lantern.push_back(at(f, pose.eye + Vec{0, 0.6f, 0}, params));
    }
    Node3ds camera = cameraNode("Aufstieg", eye);
    camera.id = id++;
    scene.nodes.push_back(camera);
    Node3ds cameraTarget = cameraTargetNode("Aufstieg", target);
    cameraTarget.id = id++;
    scene.nodes.push_back(cameraTarget);
    const Vec fixedLights[4] = {{0, 40, 0}, {}, polar(8.5f, 2.2f, treadHeight(8.5f) + 2.4f), {0, -12, 0}};
    const char* lightNames[4] = {"Oberlicht", "Laterne", "Wandlicht", "Streulicht"};
    for (int i = 0; i < 4; ++i) {
        Node3ds light = omniNode(lightNames[i], i == 1 ? lantern : std::vector<VectorKey3ds>{at(0, fixedLights[i])});
        light.id = id++;
        scene.nodes.push_back(light);
    }
    return write3ds(scene);
}
