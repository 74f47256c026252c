// objekt.3ds: a brass gimbal drawn over the staircase. Three rings turn inside each
// other (each ring the child of the one around it) about a glass orb. It hangs in the
// stairwell's open well and is seen through the same camera journey as treppe.3ds: it
// comes down the well, is circled, and rises away into the skylight within keyframes
// 0..100, after which the stairs scene stops drawing it.
#include "tools/datagen/scenes/scenes.h"

#include "tools/datagen/scenes/mesh_builder.h"
#include "tools/datagen/scenes/stairwell.h"
#include "tools/datagen/texture_list.h"

namespace {

// A quarter turn about x: the horizontal ring made by addRing stood upright.
MeshData standUp(MeshData mesh) {
    for (Vec& v : mesh.vertices) v = {v.x, -v.z, v.y};
    return mesh;
}

// A quarter turn about z.
MeshData turnSideways(MeshData mesh) {
    for (Vec& v : mesh.vertices) v = {-v.y, v.x, v.z};
    return mesh;
}

MeshData ring(float radius) {
    MeshData mesh;
    addRing(mesh, radius, 0.075f, 48);
    return mesh;
}

}  // namespace

std::vector<std::uint8_t> buildObjectScene() {
    Scene3ds scene;
    scene.materials.push_back(texturedMaterial("Messing", kBrassKey, {0.95f, 0.82f, 0.55f}, 70, 90));
    Material3ds glass = texturedMaterial("Glas", kChromeKey, {0.9f, 0.88f, 0.8f}, 80, 100);
    glass.textureMap.reset();
    glass.reflectionMap = Map3ds{kChromeKey};
    glass.transparency = 55;
    scene.materials.push_back(glass);

    MeshData orb;
    addSphere(orb, {0, 0, 0}, 0.34f, 24, 16);
    // Sized to hang in the well, clear of the inner rail.
    scene.meshes.push_back(toMesh3ds("Ring1", standUp(ring(0.86f)), "Messing"));   // upright
    scene.meshes.push_back(toMesh3ds("Ring2", ring(0.7f), "Messing"));              // level
    scene.meshes.push_back(toMesh3ds("Ring3", turnSideways(standUp(ring(0.54f))), "Messing"));
    scene.meshes.push_back(toMesh3ds("Kugel", orb, "Glas"));

    // The key light goes with the camera, a little above it; the rim light is the skylight.
    const stairwell::CameraTracks path = stairwell::journeyTracks();
    const stairwell::CameraKey start = stairwell::journey().front();
    const Vec keyLight{0, 1.2f, 0};
    const Vec skylight = stairwell::skylightLamp();
    scene.lights.push_back({"Hauptlicht", fileVec(start.eye + keyLight), {1.0f, 0.88f, 0.66f}, {}});
    scene.lights.push_back({"Kante", fileVec(skylight), {0.5f, 0.48f, 0.45f}, {}});
    scene.cameras.push_back({"Blick", fileVec(start.eye), fileVec(start.target), 0, 24});
    scene.range = FrameRange3ds{0, 100};

    // The flight down the well and back up; the whole gimbal tilts slowly as it hangs.
    Node3ds gimbal = dummyNode("Kardan");
    gimbal.id = 0;
    gimbal.position.keys = stairwell::gimbalFlight();
    gimbal.rotation.keys = {turn(0, 0, {0, 1, 0}), turn(50, 0.5f, {1, 0, 0.3f}), turn(100, -0.6f, {1, 0, 0.3f})};
    scene.nodes.push_back(gimbal);
    // Each ring spins about an axis that lies in the plane of the ring around it.
    struct Spin {
        const char* mesh;
        Vec axis;
        float perKey;  // radians every 10 frames
    };
    const Spin spins[3] = {{"Ring1", {0, 1, 0}, 0.55f}, {"Ring2", {1, 0, 0}, -0.8f}, {"Ring3", {0, 0, 1}, 1.1f}};
    for (int i = 0; i < 3; ++i) {
        Node3ds node = objectNode(spins[i].mesh, i);
        node.id = i + 1;
        node.rotation.keys = {turn(0, 0, spins[i].axis)};
        for (int f = 10; f <= 100; f += 10) node.rotation.keys.push_back(turn(f, spins[i].perKey, spins[i].axis));
        scene.nodes.push_back(node);
    }
    Node3ds orbNode = objectNode("Kugel", 3);
    orbNode.id = 4;
    scene.nodes.push_back(orbNode);

    Node3ds camera = cameraNode("Blick", path.eye);
    camera.roll.keys = path.roll;
    camera.id = 5;
    scene.nodes.push_back(camera);
    Node3ds target = cameraTargetNode("Blick", path.target);
    target.id = 6;
    scene.nodes.push_back(target);
    Node3ds key = omniNode("Hauptlicht", stairwell::journeyTracks(keyLight).eye);
    key.id = 7;
    scene.nodes.push_back(key);
    Node3ds rim = omniNode("Kante", {at(0, skylight)});
    rim.id = 8;
    scene.nodes.push_back(rim);
    return write3ds(scene);
}
