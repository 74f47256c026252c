// g.3ds: a field of concrete pillars and slabs that fades into grey fog. The fog scene
// draws it unlit, so the framed concrete picture carries the edges. Three cameras, each
// shown after a cut that restarts keyframe time at 0 (16 units a second, about 2 s
// each): a glide along an aisle, a turn at the foot of the tallest pillars looking up,
// and a descent from above.
#include "tools/datagen/scenes/scenes.h"

#include "tools/datagen/pictures/style.h"
#include "tools/datagen/scenes/mesh_builder.h"
#include "tools/datagen/texture_list.h"

#include <cmath>

namespace {

constexpr float kSpacing = 14.0f;
constexpr int kHalfGrid = 8;
constexpr int kLastFrame = 48;

MeshData pillars() {
    MeshData mesh;
    // Nearest the cameras first (they look from +z, the first along the aisle at x = 0),
    // so that the depth test spares most of the pillars hidden behind them.
    for (int j = kHalfGrid; j >= -kHalfGrid; --j) {
        for (int k = 1; k <= 2 * kHalfGrid; ++k) {
            const int i = k % 2 ? (k + 1) / 2 : -k / 2;  // 1, -1, 2, -2, ...: x = 0 is the aisle
            const float h = style::hash01(i, j, 301);
            const float near = std::exp(-float(i * i + j * j) / 30.0f);
            const float height = 8 + 40 * h * h + 30 * near;
            const float half = style::hash01(i, j, 302) < 0.3f ? 2.6f : 1.8f;
            const float x = i * kSpacing + (style::hash01(i, j, 303) - 0.5f) * 4;
            const float z = j * kSpacing + (style::hash01(i, j, 304) - 0.5f) * 4;
            addBox(mesh, {x - half, 0, z - half}, {x + half, height, z + half}, 4.0f);
        }
    }
    return mesh;
}

MeshData ground() {
    MeshData mesh;
    const float extent = 160;
    const int cells = 20;
    const float step = 2 * extent / cells;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const float x0 = -extent + i * step;
            const float z0 = -extent + j * step;
            const float tiles = step / 8;
            addQuad(mesh, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}, {x0, 0, z0},
                    {0, tiles}, {tiles, tiles}, {tiles, 0}, {0, 0});
        }
    }
    return mesh;
}

MeshData slabs() {
    MeshData mesh;
    const struct {
        Vec low;
        Vec high;
    } spans[5] = {{{-30, 18, -6}, {30, 20, 2}}, {{14, 30, -40}, {20, 32, 40}},
                  {{-60, 24, 24}, {-8, 26, 30}}, {{-24, 40, -34}, {-18, 42, 10}}, {{30, 14, 10}, {70, 16, 16}}};
    for (const auto& span : spans) addBox(mesh, span.low, span.high, 4.0f);
    return mesh;
}

struct Shot {
    const char* name;
    Vec (*eye)(float t);
    Vec (*target)(float t);
};

Vec glideEye(float t) { return {0.5f * std::sin(t * 4), 3.5f + 1.5f * t, 100 - 70 * t}; }
Vec glideTarget(float t) { return {2 * std::sin(t * 3), 7 + 4 * t, 40 - 70 * t}; }
Vec lookUpEye(float t) {
    const float a = 0.4f + t * 1.2f;
    return {7 * std::cos(a), 2.0f, 7 * std::sin(a)};
}
Vec lookUpTarget(float t) { return {0, 42 + 6 * t, 0}; }
Vec descendEye(float t) { return {-70 + 45 * t, 70 - 38 * t, 70 - 45 * t}; }
Vec descendTarget(float t) { return {-5 * t, 12, -5 * t}; }

}  // namespace

std::vector<std::uint8_t> buildFogScene() {
    Scene3ds scene;
    scene.materials.push_back(texturedMaterial("Beton", kConcreteKey, {0.8f, 0.8f, 0.8f}, 0, 0));
    scene.meshes.push_back(toMesh3ds("Boden", ground(), "Beton"));
    scene.meshes.push_back(toMesh3ds("Saeulen", pillars(), "Beton"));
    scene.meshes.push_back(toMesh3ds("Platten", slabs(), "Beton"));
    const Shot shots[3] = {{"Gleiten", glideEye, glideTarget},
                           {"Aufblick", lookUpEye, lookUpTarget},
                           {"Abstieg", descendEye, descendTarget}};
    for (const Shot& shot : shots) scene.cameras.push_back({shot.name, fileVec(shot.eye(0)), fileVec(shot.target(0)), 0, 28});
    scene.range = FrameRange3ds{0, kLastFrame};

    int id = 0;
    // The ground last: the pillars in front of it are drawn first.
    Node3ds pillarNode = objectNode("Saeulen");
    pillarNode.id = id++;
    scene.nodes.push_back(pillarNode);
    // The slabs sink slowly, so even the shot from above has something moving.
    Node3ds slabNode = objectNode("Platten");
    slabNode.id = id++;
    slabNode.position.keys = {at(0, {0, 6, 0}), at(kLastFrame, {0, -2, 0})};
    scene.nodes.push_back(slabNode);
    Node3ds groundNode = objectNode("Boden");
    groundNode.id = id++;
    scene.nodes.push_back(groundNode);
    for (const Shot& shot : shots) {
        Node3ds camera = cameraNode(shot.name, {});
        camera.id = id++;
        Node3ds target = cameraTargetNode(shot.name, {});
        target.id = id++;
        for (int f = 0; f <= kLastFrame; f += 8) {
            const float t = float(f) / kLastFrame;
            camera.position.keys.push_back(at(f, shot.eye(t)));
            target.position.keys.push_back(at(f, shot.target(t)));
        }
        scene.nodes.push_back(camera);
        scene.nodes.push_back(target);
    }
    // The glide banks gently into its curve.
    scene.nodes[3].roll.keys = {{0, 0, {}}, {24, 6, {}}, {kLastFrame, -3, {}}};
    return write3ds(scene);
}
