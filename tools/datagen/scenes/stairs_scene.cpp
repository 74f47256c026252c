// treppe.3ds: a spiral staircase round an open well, lit from a skylight at the top.
// Camera 0 makes one journey over the keyframes the stairs scene plays (4 a second for
// 27 s, frames 0..108): up the first flight from low down, past a window and its shaft of
// light, round the gimbal hanging in the well (objekt.3ds flies the same camera path),
// and at last up the well into the skylight as the scene fades. Its moves turn on the
// phrase boundaries of the music's stairs section.
#include "tools/datagen/scenes/scenes.h"

#include "tools/datagen/scenes/mesh_builder.h"
#include "tools/datagen/scenes/stairwell.h"
#include "tools/datagen/texture_list.h"

#include <cmath>

namespace {

using namespace stairwell;

constexpr int kSteps = 100;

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

// A handrail: a flat band that follows the spiral a metre above the treads at `radius`,
// facing the axis (`inward`) or away from it, and a thin post on every `postEvery` step.
MeshData handrail(float radius, bool facesAxis, int postEvery) {
    MeshData rail;
    const int segments = kSteps * 2;
    const float side = facesAxis ? 0.08f : -0.08f;
    for (int i = 0; i < segments; ++i) {
        const float a = i * kStepAngle / 2;
        const float b = (i + 1) * kStepAngle / 2;
        const float ya = treadHeight(a) + 0.95f;
        const float yb = treadHeight(b) + 0.95f;
        if (facesAxis) {
            addQuad(rail, polar(a, radius, ya - 0.06f), polar(b, radius, yb - 0.06f), polar(b, radius, yb),
                    polar(a, radius, ya));
        } else {
            addQuad(rail, polar(b, radius, yb - 0.06f), polar(a, radius, ya - 0.06f), polar(a, radius, ya),
                    polar(b, radius, yb));
        }
        addQuad(rail, polar(a, radius, ya), polar(b, radius, yb), polar(b, radius + side, yb),
                polar(a, radius + side, ya));
    }
    for (int k = 0; k < kSteps; k += postEvery) {
        const Vec foot = polar((k + 0.5f) * kStepAngle, radius + side / 2, k * kRise + 0.1f);
        addBox(rail, {foot.x - 0.025f, foot.y, foot.z - 0.025f}, {foot.x + 0.025f, foot.y + 0.85f, foot.z + 0.025f});
    }
    return rail;
}

// Windows set into the wall, a little inside it, climbing with the stairs: every
// third of a turn, a metre above the tread below.
MeshData windows() {
    MeshData mesh;
    for (float a = kFirstWindow; a < kSteps * kStepAngle; a += kWindowSpacing) {
        const float base = treadHeight(a) + kWindowSill;
        addQuad(mesh, polar(a - kWindowHalfAngle, kWindowRadius, base), polar(a + kWindowHalfAngle, kWindowRadius, base),
                polar(a + kWindowHalfAngle, kWindowRadius, base + kWindowHeight),
                polar(a - kWindowHalfAngle, kWindowRadius, base + kWindowHeight), {0, 1}, {1, 1}, {1, 0}, {0, 0});
    }
    return mesh;
}

// The shaft of light that falls from the window the camera passes across the steps:
// slanting boxes one inside the other, added over the picture (transparent faces are
// added in this scene), so the shaft is brightest in its core and soft at its edges.
MeshData lightShaft() {
    MeshData mesh;
    const float a = kFirstWindow + kWindowSpacing;
    const float base = treadHeight(a) + kWindowSill;
    const Vec inward = polar(a, -1.0f, 0);
    const Vec across = polar(a + kPi / 2, 1.0f, 0);
    const Vec window = polar(a, kWindowRadius - 0.02f, base + kWindowHeight * 0.5f);
    const Vec floor = window + inward * 2.2f + Vec{0, -2.6f, 0};
    const float halfWidth = kWindowRadius * kWindowHalfAngle;
    const float halfHeight = kWindowHeight * 0.45f;
    for (float size : {1.0f, 0.72f, 0.44f}) {
        auto corner = [&](Vec centre, float s, float t, float grow) {
            return centre + across * (s * halfWidth * grow * size) + Vec{0, t * halfHeight * grow * size, 0};
        };
        const float spread = 1.25f;
        const Vec w[4] = {corner(window, -1, -1, 1), corner(window, 1, -1, 1), corner(window, 1, 1, 1),
                          corner(window, -1, 1, 1)};
        const Vec f[4] = {corner(floor, -1, -1, spread), corner(floor, 1, -1, spread), corner(floor, 1, 1, spread),
                          corner(floor, -1, 1, spread)};
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            addQuad(mesh, w[i], w[j], f[j], f[i]);
        }
    }
    return mesh;
}

// The skylight at the top of the well: a disc of the window's glass, and the ceiling
// round it.
MeshData skylight() {
    MeshData mesh;
    const int sides = 32;
    const Vec centre{0, kCeiling, 0};
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * i / sides;
        const float b = 2 * kPi * (i + 1) / sides;
        auto uv = [](float angle, float r) { return Uv3ds{0.5f + 0.35f * r * std::cos(angle), 0.62f + 0.17f * r * std::sin(angle)}; };
        // Seen from below.
        addTriangle(mesh, centre, polar(a, kSkylightRadius, kCeiling), polar(b, kSkylightRadius, kCeiling), uv(0, 0),
                    uv(a, 1), uv(b, 1));
    }
    return mesh;
}

MeshData ceiling() {
    MeshData mesh;
    const int sides = 40;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * i / sides;
        const float b = 2 * kPi * (i + 1) / sides;
        addQuad(mesh, polar(b, kSkylightRadius, kCeiling), polar(a, kSkylightRadius, kCeiling),
                polar(a, kWallRadius, kCeiling), polar(b, kWallRadius, kCeiling), {1, 0}, {0, 0}, {0, 1}, {1, 1});
    }
    return mesh;
}

// A wall lamp modelled around its bulb; it swings about its hook (the pivot) above it.
MeshData wallLamp() {
    MeshData lamp;
    addBox(lamp, {-0.015f, 0.1f, -0.015f}, {0.015f, kCord, 0.015f});
    addSphere(lamp, {0, 0, 0}, 0.16f, 14, 8);
    return lamp;
}

}  // namespace

std::vector<std::uint8_t> buildStairsScene() {
    Scene3ds scene;
    scene.materials.push_back(texturedMaterial("Stein", kStoneKey, {0.85f, 0.82f, 0.76f}, 20, 15));
    scene.materials.push_back(texturedMaterial("Putz", kPlasterKey, {0.62f, 0.58f, 0.52f}, 0, 0));
    scene.materials.push_back(texturedMaterial("Messing", kBrassKey, {0.95f, 0.85f, 0.6f}, 60, 80));
    // Window glass glows: its ambient colour takes the full ambient of every light.
    Material3ds glass = texturedMaterial("Fenster", kWindowKey, {1, 1, 1}, 0, 0);
    glass.ambient = {1, 1, 1};
    scene.materials.push_back(glass);
    // The shaft of light: no texture, its ambient lit by every light, mostly see-through.
    Material3ds shaft = texturedMaterial("Lichtstrahl", kWindowKey, {0, 0, 0}, 0, 0);
    shaft.textureMap.reset();
    shaft.ambient = {0.5f, 0.43f, 0.3f};
    shaft.specular = {0, 0, 0};
    shaft.transparency = 93;
    scene.materials.push_back(shaft);

    MeshData steps;
    for (int k = 0; k < kSteps; ++k) addStep(steps, k);
    MeshData wall;
    addTube(wall, kWallRadius, -2, kCeiling, 60, 72, true, 10, 24);
    MeshData floor;
    addQuad(floor, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}, {-3, 0, -3}, {0, 3}, {3, 3}, {3, 0}, {0, 0});
    scene.meshes.push_back(toMesh3ds("Stufen", steps, "Stein"));
    scene.meshes.push_back(toMesh3ds("Boden", floor, "Stein"));
    scene.meshes.push_back(toMesh3ds("Wand", wall, "Putz"));
    scene.meshes.push_back(toMesh3ds("Decke", ceiling(), "Putz"));
    scene.meshes.push_back(toMesh3ds("Handlauf", handrail(kOuterRail, true, 2), "Messing"));
    scene.meshes.push_back(toMesh3ds("Gelaender", handrail(kInnerRail, false, 1), "Messing"));
    scene.meshes.push_back(toMesh3ds("Fenster", windows(), "Fenster"));
    scene.meshes.push_back(toMesh3ds("Oberlicht", skylight(), "Fenster"));
    const float lampAngles[3] = {1.0f, 4.6f, 8.0f};
    for (int i = 0; i < 3; ++i) scene.meshes.push_back(toMesh3ds("Lampe" + std::to_string(i + 1), wallLamp(), "Messing"));
    scene.meshes.push_back(toMesh3ds("Lichtstrahl", lightShaft(), "Lichtstrahl"));

    // Lights: the skylight, a lantern that goes with the camera, the light of the first
    // wall lamp (a spot that swings with it), a low fill.
    const CameraTracks path = journeyTracks();
    const CameraKey start = journey().front();
    const LampSwing swing = lampSwing(lampAngles[0], 0);
    scene.lights.push_back({"Oberlicht", fileVec(skylightLamp()), {0.85f, 0.83f, 0.76f}, {}});
    scene.lights.push_back({"Laterne", fileVec(start.eye), {0.5f, 0.42f, 0.32f}, {}});
    scene.lights.push_back({"Wandlicht", fileVec(swing.bulb.front()), {0.9f, 0.72f, 0.5f},
                            Spot3ds{fileVec(swing.aim.front()), 40, 70}});
    scene.lights.push_back({"Streulicht", fileVec({0, -12, 0}), {0.14f, 0.15f, 0.18f}, {}});
    scene.cameras.push_back({"Aufstieg", fileVec(start.eye), fileVec(start.target), 0, 24});
    scene.range = FrameRange3ds{0, static_cast<std::uint32_t>(kJourneyFrames)};

    int id = 0;
    for (const char* name : {"Stufen", "Boden", "Wand", "Decke", "Handlauf", "Gelaender", "Fenster", "Oberlicht"}) {
        Node3ds node = objectNode(name);
        node.id = id++;
        scene.nodes.push_back(node);
    }
    // Each lamp swings about its hook, a little out of step with the others.
    for (int i = 0; i < 3; ++i) {
        const LampSwing lamp = lampSwing(lampAngles[i], i);
        Node3ds node = objectNode("Lampe" + std::to_string(i + 1));
        node.id = id++;
        node.pivot = fileVec({0, kCord, 0});
        node.position.keys = {at(0, lamp.hook)};
        node.rotation.keys = lamp.keys;
        scene.nodes.push_back(node);
    }
    Node3ds shaftNode = objectNode("Lichtstrahl");
    shaftNode.id = id++;
    scene.nodes.push_back(shaftNode);

    Node3ds camera = cameraNode("Aufstieg", path.eye);
    camera.roll.keys = path.roll;
    camera.id = id++;
    scene.nodes.push_back(camera);
    Node3ds cameraTarget = cameraTargetNode("Aufstieg", path.target);
    cameraTarget.id = id++;
    scene.nodes.push_back(cameraTarget);

    Node3ds sky = omniNode("Oberlicht", {at(0, skylightLamp())});
    sky.id = id++;
    scene.nodes.push_back(sky);
    Node3ds lanternNode = omniNode("Laterne", journeyTracks({0, 0.6f, 0}).eye);
    lanternNode.id = id++;
    scene.nodes.push_back(lanternNode);
    std::vector<VectorKey3ds> bulb;
    std::vector<VectorKey3ds> aim;
    for (std::size_t k = 0; k < swing.frames.size(); ++k) {
        bulb.push_back(at(swing.frames[k], swing.bulb[k]));
        aim.push_back(at(swing.frames[k], swing.aim[k]));
    }
    Node3ds lamp = spotNode("Wandlicht", bulb);
    lamp.id = id++;
    scene.nodes.push_back(lamp);
    Node3ds lampTarget = lightTargetNode("Wandlicht", aim);
    lampTarget.id = id++;
    scene.nodes.push_back(lampTarget);
    Node3ds fill = omniNode("Streulicht", {at(0, {0, -12, 0})});
    fill.id = id++;
    scene.nodes.push_back(fill);
    return write3ds(scene);
}
