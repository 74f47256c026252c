// stern.3ds: the chrome star "Stern01" over the night street, with four small stars
// circling it. It grows in, turns and bobs for the whole street scene (about 24 s at
// 5.33 keyframe units a second, frames 0..130). The street scene outlines "Stern01"
// with the matrix the renderer leaves behind, so it is a root node and the last one.
#include "tools/datagen/scenes/scenes.h"

#include "tools/datagen/scenes/mesh_builder.h"
#include "tools/datagen/texture_list.h"

#include <cmath>

namespace {

constexpr int kLastFrame = 130;

// A five-pointed star with a raised centre on both sides, faceted like cut metal.
MeshData star(float outer, float inner, float depth) {
    MeshData mesh;
    const Vec front{0, 0, depth};
    const Vec back{0, 0, -depth};
    auto rim = [&](int k) {
        const float r = k % 2 == 0 ? outer : inner;
        const float a = kPi / 2 + k * kPi / 5;
        return Vec{r * std::cos(a), r * std::sin(a), 0};
    };
    auto uv = [&](Vec p) { return Uv3ds{0.5f + p.x / (2 * outer), 0.5f - p.y / (2 * outer)}; };
    for (int k = 0; k < 10; ++k) {
        const Vec a = rim(k);
        const Vec b = rim(k + 1);
        // Angles grow counter-clockwise seen from +z (the front).
        addTriangle(mesh, front, a, b, uv(front), uv(a), uv(b));
        addTriangle(mesh, back, b, a, uv(back), uv(b), uv(a));
    }
    return mesh;
}

}  // namespace

std::vector<std::uint8_t> buildStarScene() {
    Scene3ds scene;
    Material3ds chrome = texturedMaterial("Chrom", kStarKey, {0.95f, 0.9f, 0.8f}, 80, 100);
    chrome.reflectionMap = Map3ds{kChromeKey};
    scene.materials.push_back(chrome);
    scene.materials.push_back(texturedMaterial("Sternhaut", kStarKey, {0.9f, 0.8f, 0.62f}, 40, 60));

    for (int i = 2; i <= 5; ++i) scene.meshes.push_back(toMesh3ds("Stern0" + std::to_string(i), star(0.35f, 0.15f, 0.1f), "Sternhaut"));
    scene.meshes.push_back(toMesh3ds("Stern01", star(2.6f, 1.1f, 0.75f), "Chrom"));
    // As many lights as the staircase, so every GL light the show has enabled is set here.
    const struct {
        const char* name;
        Vec position;
        Colour3 colour;
    } lights[4] = {{"Licht1", {5, 6, 9}, {1.0f, 0.88f, 0.66f}},
                   {"Licht2", {-7, -2, 5}, {0.32f, 0.3f, 0.27f}},
                   {"Licht3", {0, 5, -7}, {0.6f, 0.5f, 0.35f}},
                   {"Licht4", {0, -12, 0}, {0.1f, 0.1f, 0.12f}}};
    for (const auto& light : lights) scene.lights.push_back({light.name, fileVec(light.position), light.colour, {}});
    scene.cameras.push_back({"Strasse", fileVec({0, 0.6f, 9}), fileVec({4.0f, 0, 0}), 0, 35});
    scene.range = FrameRange3ds{0, kLastFrame};

    int id = 0;
    // The small stars ride on a turning dummy at the big star's centre.
    Node3ds orbit = dummyNode("Umlauf");
    orbit.id = id++;
    orbit.position.keys.clear();
    for (int f = 0; f <= kLastFrame; f += 10) orbit.position.keys.push_back(at(f, {0, 0.35f * std::sin(f * 0.08f), 0}));
    orbit.rotation.keys = {turn(0, 0.3f, {0.2f, 1, 0})};
    for (int f = 10; f <= kLastFrame; f += 10) orbit.rotation.keys.push_back(turn(f, 0.45f, {0.2f, 1, 0}));
    scene.nodes.push_back(orbit);
    for (int i = 2; i <= 5; ++i) {
        Node3ds node = objectNode("Stern0" + std::to_string(i), 0);
        node.id = id++;
        const float a = (i - 2) * kPi / 2;
        node.position.keys = {at(0, {3.6f * std::cos(a), 0.5f * (i % 2 ? 1 : -1), 3.6f * std::sin(a)})};
        node.rotation.keys = {turn(0, 0, {0, 0, 1})};
        for (int f = 10; f <= kLastFrame; f += 10) node.rotation.keys.push_back(turn(f, 0.9f, {0, 0, 1}));
        scene.nodes.push_back(node);
    }
    Node3ds camera = cameraNode("Strasse", {});
    camera.id = id++;
    Node3ds target = cameraTargetNode("Strasse", {});
    target.id = id++;
    for (int f = 0; f <= kLastFrame; f += 26) {
        const float t = float(f) / kLastFrame;
        camera.position.keys.push_back(at(f, {0.8f * std::sin(t * 3), 0.6f + 0.5f * t, 9 - 2.5f * t}));
        target.position.keys.push_back(at(f, {4.0f - 0.5f * t, 0.2f * std::sin(t * 5), 0}));
    }
    camera.roll.keys = {{0, -4, {}}, {kLastFrame, 5, {}}};
    scene.nodes.push_back(camera);
    scene.nodes.push_back(target);
    for (const auto& light : lights) {
        Node3ds node = omniNode(light.name, {at(0, light.position)});
        node.id = id++;
        scene.nodes.push_back(node);
    }
    // The big star: grows in with an ease, then turns and bobs. Last, and a root node.
    Node3ds big = objectNode("Stern01");
    big.id = id++;
    KeyParams3ds grown;
    grown.easeTo = 1.0f;
    big.scale.keys = {at(0, {0.01f, 0.01f, 0.01f}), at(16, {1, 1, 1}, grown)};
    big.position.keys.clear();
    for (int f = 0; f <= kLastFrame; f += 13) big.position.keys.push_back(at(f, {0, 0.3f * std::sin(f * 0.09f), 0}));
    big.rotation.keys = {turn(0, 0, {0, 1, 0})};
    for (int f = 10; f <= kLastFrame; f += 10) {
        RotationKey3ds key = turn(f, 0.5f, {0.25f * std::sin(f * 0.1f), 1, 0.1f});
        key.params.tension = -0.2f;
        big.rotation.keys.push_back(key);
    }
    scene.nodes.push_back(big);
    return write3ds(scene);
}
