// Benchmark: a mesh scene of 50,000 faces in 100 meshes with 10 animated nodes. Prints
// the load time (both passes, normals, vertex arrays) and the update and render time per
// frame at 800 x 600 in the show's hidden render window (llvmpipe under Xvfb), in ms and
// faces per second. It fails nothing.
#include <GL/gl.h>
#include <GL/glu.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "scene3d/mesh_scene.h"
#include "tests/support/show_window.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/scene_3ds_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMeshes = 100;
// Each mesh has (kColumns + 1) × (kRows + 1) = 26 × 11 = 286 vertices, so every index fits the
// 16-bit face indices, and 100 meshes give 50,000 faces.
constexpr int kColumns = 25, kRows = 10;  // 250 quads, 500 faces a mesh
// One node in every kMeshes / kAnimated = 10 is animated, picked by k % 10 == 0 in benchScene, so
// nodes 0, 10, …, 90 carry tracks.
constexpr int kAnimated = 10;
constexpr int kFrames = 60;
constexpr int kLoads = 5;

// Elapsed steady-clock time since start, as fractional milliseconds.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A wavy sheet of kColumns × kRows quads in the file's x-z plane, facing -y.
Mesh3ds sheet(const std::string& name, float x, float z, const std::string& material) {
    Mesh3ds mesh;
    mesh.name = name;
    // u and v run from 0 to 1, so the sheet spans 4 units along x and 3 along z, with a sine
    // ripple of amplitude 0.3 in y.
    for (int j = 0; j <= kRows; ++j) {
        for (int i = 0; i <= kColumns; ++i) {
            const float u = static_cast<float>(i) / kColumns, v = static_cast<float>(j) / kRows;
            mesh.vertices.push_back({x + u * 4, std::sin(u * 9 + v * 5) * 0.3f, z + v * 3});
            mesh.uvs.push_back({u, v});
        }
    }
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            // Vertices are stored row by row with a stride of kColumns + 1 = 26, so a is the
            // quad's corner, b the one to its right, d the one a row up and c up and right; for i
            // = 0, j = 1 this gives a = 26, b = 27, c = 53, d = 52, split into triangles abc and
            // acd.
            const auto a = static_cast<std::uint16_t>(j * (kColumns + 1) + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + kColumns + 2);
            const auto d = static_cast<std::uint16_t>(a + kColumns + 1);
            mesh.faces.push_back({a, b, c});
            mesh.faces.push_back({a, c, d});
        }
    }
    // One face group covers all 500 faces, so the whole sheet uses a single material.
    FaceGroup3ds group{material, {}};
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) group.faces.push_back(static_cast<std::uint16_t>(f));
    mesh.groups.push_back(group);
    return mesh;
}

Scene3ds benchScene() {
    Scene3ds scene;
    const char* names[] = {"STONE", "WOOD", "METAL", "GLASS"};
    for (int i = 0; i < 4; ++i) {
        Material3ds m;
        m.name = names[i];
        m.ambient = {0.1f, 0.1f, 0.1f};
        m.diffuse = {0.3f + 0.15f * static_cast<float>(i), 0.5f, 0.6f};
        m.specular = {1, 1, 1};
        m.shininess = 40;
        m.shininessStrength = 30;
        // Only GLASS (i == 3) gets a transparency, 40; the other three stay at 0.
        m.transparency = i == 3 ? 40 : 0;
        scene.materials.push_back(m);
    }
    for (int k = 0; k < kMeshes; ++k) {
        // k % 10 places columns every 4.5 units of x from -22.5 to 18, and k / 10 places rows
        // every 3.5 units of z from -17.5 to 14; with sheets 4 by 3 this leaves 0.5 gaps, e.g. k =
        // 37 sits at x = 9, z = -7.
        const float x = static_cast<float>(k % 10) * 4.5f - 22.5f;
        const float z = static_cast<float>(k / 10) * 3.5f - 17.5f;
        // Materials cycle by k % 4, so each of the four names covers 25 sheets.
        scene.meshes.push_back(sheet("Sheet" + std::to_string(k), x, z, names[k % 4]));
    }
    for (int i = 0; i < 2; ++i) {
        Light3ds lamp;
        lamp.name = "Lamp" + std::to_string(i);
        lamp.position = {i ? 20.0f : -20.0f, -30, 10};
        lamp.colour = {0.8f, 0.8f, 0.7f};
        scene.lights.push_back(lamp);
    }
    Camera3ds eye;
    eye.name = "Eye";
    eye.position = {0, -40, 0};
    scene.cameras.push_back(eye);
    scene.range = FrameRange3ds{0, 100};
    for (int k = 0; k < kMeshes; ++k) {
        Node3ds node = objectNode("Sheet" + std::to_string(k));
        // The position track's last key at frame 100 repeats its first, so the looped path closes
        // over the scene's 0–100 range.
        if (k % (kMeshes / kAnimated) == 0) {
            node.position.mode = TrackMode3ds::Loop;
            node.position.keys = {{0, {0, 0, 0}, {}}, {25, {1, -2, 0}, {}}, {50, {0, -3, 1}, {}},
                                  {75, {-1, -2, 0}, {}}, {100, {0, 0, 0}, {}}};
            node.rotation.keys = {{0, 0, {0, 0, 1}, {}}, {50, 0.5f, {0, 0, 1}, {}}, {100, -0.5f, {0, 0, 1}, {}}};
        }
        scene.nodes.push_back(node);
    }
    // The camera drifts from its start to (5, -38, 3) over the range, while its target track holds
    // one key at the origin.
    scene.nodes.push_back(cameraNode("Eye", {{0, {0, -40, 0}, {}}, {100, {5, -38, 3}, {}}}));
    scene.nodes.push_back(cameraTargetNode("Eye", {{0, {0, 0, 0}, {}}}));
    return scene;
}

// Many small objects with a node each, every node the child of the one before: the
// look-ups by name and node id that loading does for each of them.
double manyNodesLoadMs(int count) {
    Scene3ds scene;
    for (int i = 0; i < count; ++i) {
        Mesh3ds mesh;
        mesh.name = "M" + std::to_string(i);
        scene.meshes.push_back(mesh);
        Node3ds node;
        node.name = mesh.name;
        // Each node's parent is the one before it; the first gets -1.
        node.parent = i - 1;
        scene.nodes.push_back(node);
    }
    // The scene is written before the clock starts, so only loadFromMemory is timed.
    const std::vector<std::uint8_t> bytes = write3ds(scene);
    MeshScene loaded;
    const auto start = Clock::now();
    loaded.loadFromMemory(bytes.data(), bytes.size());
    return msSince(start);
}

}  // namespace

int main() {
    setenv("VANTLE_MESSAGEBOX", "no", 1);
    // mkdtemp rewrites the XXXXXX in place, which is why the template is a writable char array
    // rather than a literal.
    char folder[] = "/tmp/vantlebenchXXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string path = std::string(folder) + "/bench.3ds";
    const std::vector<std::uint8_t> bytes = write3ds(benchScene());
    if (!writeFileBytes(path, bytes)) return 1;

    double loadMs = 0;
    // A fresh MeshScene each time keeps one load from reusing another's state; the time is the
    // mean of kLoads = 5 loads.
    for (int i = 0; i < kLoads; ++i) {
        MeshScene scene;
        scene.setOptions(3);
        const auto start = Clock::now();
        if (scene.load(path) != SceneError::Ok) {
            std::fprintf(stderr, "bench_mesh_scene: the scene did not load\n");
            return 1;
        }
        loadMs += msSince(start);
    }
    loadMs /= kLoads;
    const double faces = kMeshes * kColumns * kRows * 2.0;
    std::printf("mesh scene: %.0f faces in %d meshes, %zu bytes\n", faces, kMeshes, bytes.size());
    std::printf("load: %.2f ms (%.0f faces/s)\n", loadMs, faces / (loadMs / 1000));
    for (int count : {5000, 20000}) std::printf("load of %d chained nodes: %.1f ms\n", count, manyNodesLoadMs(count));

    // Without a window the run still ends with status 0, after the load figures have been printed.
    if (!openTestWindow(800, 600)) {
        std::printf("render: no GL window here, skipped\n");
        return 0;
    }
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(static_cast<double>(73.74f), -4.0 / 3.0, static_cast<double>(0.01f), 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    MeshScene scene;
    scene.setOptions(3);
    scene.load(path);
    scene.enableLight(0);
    scene.enableLight(1);

    double updateMs = 0, renderMs = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Frames advance by 1.5, so the 60 frames cover 0 to 88.5, inside the 0–100 range.
        scene.frame = static_cast<float>(frame) * 1.5f;
        auto start = Clock::now();
        scene.update();
        updateMs += msSince(start);
        start = Clock::now();
        scene.render(0, 0, 1);
        // GL calls may return before drawing is done; glFinish makes the render time include the
        // finished drawing.
        glFinish();
        renderMs += msSince(start);
    }
    updateMs /= kFrames;
    renderMs /= kFrames;
    const double frameMs = updateMs + renderMs;
    std::printf("update: %.4f ms a frame\n", updateMs);
    std::printf("render at 800x600: %.2f ms a frame\n", renderMs);
    std::printf("update + render: %.2f ms a frame (%.0f faces/s)\n", frameMs, faces / (frameMs / 1000));
    // The file goes before the folder, as rmdir removes only an empty directory.
    renderWindow().destroy();
    std::remove(path.c_str());
    rmdir(folder);
    return 0;
}
