// Seeds of fuzz_mesh_scene: scenes written by our .3ds writer with every object, node
// and track kind, hierarchy, local axes and pivots; and the crafted amplifiers of
// tools/writers/crafted_3ds.h, whole (1 MB: the replay loads them under the target's
// memory and time limits) and at the fuzzing's input size.
#include "tests/fuzz/seed_writers.h"
#include "tools/writers/crafted_3ds.h"
#include "tools/writers/scene_3ds_writer.h"

namespace {

// Builds a 2 by 2 square on the y = 0 plane centred on x, as two triangles (0, 1, 2) and (0, 2, 3)
// that share one material group; with x = 3 it spans x from 2 to 4.
Mesh3ds square(const std::string& name, float x, const std::string& material) {
    Mesh3ds mesh;
    mesh.name = name;
    mesh.vertices = {{x - 1, 0, -1}, {x + 1, 0, -1}, {x + 1, 0, 1}, {x - 1, 0, 1}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.faces = {{0, 1, 2}, {0, 2, 3}};
    mesh.groups = {{material, {0, 1}}};
    return mesh;
}

// One scene that holds two materials, two meshes, two lights, a camera, the frame range 0 to 100
// and a node for each kind the writer offers.
Scene3ds fullScene() {
    Scene3ds scene;
    Material3ds stone;
    stone.name = "STONE";
    stone.diffuse = {0.5f, 0.4f, 0.3f};
    stone.shininess = 30;
    stone.shininessStrength = 20;
    stone.textureMap = Map3ds{"STONE"};
    stone.flags = 1 | 8;
    Material3ds glass;
    glass.name = "GLASS";
    glass.byteColours = true;
    glass.transparency = 40;
    glass.reflectionMap = Map3ds{"CHROME"};
    scene.materials = {stone, glass};
    scene.meshes = {square("Floor", 0, "STONE"), square("Pane", 3, "GLASS")};
    // The last triple, (3, 0, 0), is the centre the Pane square was built around.
    scene.meshes[1].axes = LocalAxes3ds{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {3, 0, 0}};
    Light3ds lamp;
    lamp.name = "Lamp";
    lamp.position = {0, -5, 5};
    // Starts as a copy of the lamp, so the spot has the same position and differs only in its name
    // and its spot settings.
    Light3ds spot = lamp;
    spot.name = "Spot";
    spot.spot = Spot3ds{{0, 0, 0}, 20, 40};
    scene.lights = {lamp, spot};
    Camera3ds eye;
    eye.name = "Eye";
    eye.position = {0, -10, 2};
    scene.cameras = {eye};
    scene.range = FrameRange3ds{0, 100};

    // Floor and Pane are made below with 0, the id given here to Root.
    Node3ds root = dummyNode("Root");
    root.id = 0;
    root.rotation.mode = TrackMode3ds::Loop;
    // Three keys at frames 0, 50 and 100 in Loop mode; only the middle key has a non-zero last
    // group of five values.
    root.rotation.keys = {{0, 0, {0, 0, 1}, {}}, {50, 13.5f, {0, 0, 1}, {0.2f, 0.3f, -0.4f, 0.5f, 0.5f}},
                          {100, -1, {1, 0, 0}, {}}};
    Node3ds floor = objectNode("Floor", 0);
    floor.pivot = Float3{0.5f, 0, 0};
    floor.position.mode = TrackMode3ds::Repeat;
    floor.position.keys = {{0, {0, 0, 0}, {}}, {30, {1, 2, 3}, {0.5f, 0, 0, 0, 0}}, {60, {0, 1, 0}, {}}};
    // Two hide keys, at frames 10 and 20.
    floor.hide.keys = {{10}, {20}};
    // The morph keys name the other mesh first and then Floor's own.
    floor.morph.keys = {{0, "Pane", {}}, {40, "Floor", {0, 0, 0, 0.5f, 0.5f}}};
    Node3ds pane = objectNode("Pane", 0);
    pane.scale.keys = {{0, {1, 1, 1}, {}}, {100, {2, 2, 2}, {}}};
    Node3ds eyeNode = cameraNode("Eye", {{0, {0, -10, 2}, {}}, {100, {5, -10, 2}, {}}});
    eyeNode.fov.keys = {{0, 60, {}}, {100, 40, {}}};
    eyeNode.roll.keys = {{0, 0, {}}};
    Node3ds lampNode = omniNode("Lamp", {{0, {0, -5, 5}, {}}});
    lampNode.colour.keys = {{0, {1, 1, 1}, {}}, {50, {1, 0.5f, 0}, {}}};
    Node3ds spotLight = spotNode("Spot", {{0, {0, -5, 5}, {}}});
    spotLight.roll.keys = {{0, 10, {}}};
    Node3ds ambient;
    ambient.kind = NodeKind3ds::Ambient;
    ambient.name = "$AMBIENT$";
    ambient.colour.keys = {{0, {0.1f, 0.1f, 0.1f}, {}}};
    // Each target node comes straight after the node it shares a name with.
    scene.nodes = {root, floor, pane, eyeNode, cameraTargetNode("Eye", {{0, {0, 0, 0}, {}}}), lampNode,
                   spotLight, lightTargetNode("Spot", {{0, {0, 0, 0}, {}}}), ambient};
    return scene;
}

// Returns the full scene, a minimal one (one mesh, one default material named M, one node) and the
// full scene without nodes or frame range, then the crafted files.
SeedFiles meshSceneSeeds() {
    SeedFiles seeds;
    Scene3ds full = fullScene();
    seeds.push_back({"full.3ds", write3ds(full)});
    Scene3ds small;
    small.meshes = {square("A", 0, "M")};
    small.materials = {Material3ds{}};
    small.materials[0].name = "M";
    small.nodes = {objectNode("A")};
    seeds.push_back({"small.3ds", write3ds(small)});
    Scene3ds editorOnly = full;
    editorOnly.nodes.clear();
    editorOnly.range.reset();
    seeds.push_back({"editor_only.3ds", write3ds(editorOnly)});
    // Writes each crafted amplifier twice, at 1 MB and at 48 KB; size >> 10 names them "_1024k"
    // and "_48k".
    for (std::size_t i = 0; i < craftedAmplifierCount(); ++i) {
        for (std::size_t size : {std::size_t{1} << 20, std::size_t{48} << 10}) {
            CraftedFile crafted = craftedAmplifier(i, size);
            seeds.push_back({crafted.name + "_" + std::to_string(size >> 10) + "k.3ds", std::move(crafted.bytes)});
        }
    }
    return seeds;
}

SeedWriterRegistration registration("fuzz_mesh_scene", meshSceneSeeds);

}  // namespace
