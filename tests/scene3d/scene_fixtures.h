// Fixtures of the mesh engine tests: scene files written by our .3ds writer into a
// temporary folder and loaded through MeshScene::load, and small builders for the
// objects most tests need.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "scene3d/mesh_scene.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/crafted_3ds.h"
#include "tools/writers/scene_3ds_writer.h"

// The folders made by freshFolder, removed when the test program ends.
inline std::vector<std::string>& madeFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// A fresh folder for this test's files (its path has no '.', which the loader's
// file-type check would read as the start of the extension).
inline std::string freshFolder() {
    char pattern[] = "/tmp/vantlemeshXXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return "/tmp";
    if (madeFolders().empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& folder : madeFolders()) std::filesystem::remove_all(folder, ignored);
        });
    }
    madeFolders().push_back(made);
    return made;
}

inline SceneError loadBytes(MeshScene& scene, const std::vector<std::uint8_t>& bytes, int options = 3) {
    const std::string path = freshFolder() + "/scene.3ds";
    EXPECT_TRUE(writeFileBytes(path, bytes));
    scene.setOptions(options);
    return scene.load(path);
}

inline SceneError loadScene(MeshScene& scene, const Scene3ds& description, int options = 3) {
    return loadBytes(scene, write3ds(description), options);
}

// A square of side 2·half in the file's x-z plane at `centre`, facing -y (towards a
// camera on the -y side), with texture coordinates 0..1.
inline Mesh3ds squareMesh(const std::string& name, Float3 centre, float half, const std::string& material) {
    Mesh3ds mesh;
    mesh.name = name;
    const float x = centre.x, y = centre.y, z = centre.z;
    mesh.vertices = {{x - half, y, z - half}, {x + half, y, z - half}, {x + half, y, z + half}, {x - half, y, z + half}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.faces = {{0, 1, 2}, {0, 2, 3}};
    if (!material.empty()) mesh.groups = {{material, {0, 1}}};
    return mesh;
}

inline Material3ds plainMaterial(const std::string& name, Colour3 diffuse, int transparency = 0) {
    Material3ds material;
    material.name = name;
    material.diffuse = diffuse;
    material.transparency = transparency;
    return material;
}

// A camera at file (0, -distance, 0) looking at the origin: file x runs to the right of
// the picture and file z up.
inline void addFrontCamera(Scene3ds& scene, const std::string& name = "Eye", float distance = 10, float roll = 0) {
    Camera3ds camera;
    camera.name = name;
    camera.position = {0, -distance, 0};
    camera.target = {0, 0, 0};
    camera.roll = roll;
    scene.cameras.push_back(camera);
    Node3ds eye = cameraNode(name, {{0, camera.position, {}}});
    eye.roll.keys = {{0, roll, {}}};
    scene.nodes.push_back(eye);
    scene.nodes.push_back(cameraTargetNode(name, {{0, camera.target, {}}}));
}

inline ObjectEntry* nthOfKind(const MeshScene& scene, ObjectKind kind, int index) {
    return scene.nthOfKind(kindMask(kind), index);
}

inline Mesh* meshNamed(const MeshScene& scene, const std::string& name) {
    ObjectEntry* entry = scene.findObject(name);
    return entry ? entry->mesh() : nullptr;
}

inline KeyNode* nthNode(const MeshScene& scene, int index) {
    KeyNode* node = scene.nodes.first;
    for (int i = 0; i < index && node; ++i) node = node->next;
    return node;
}

inline int nodeCount(const MeshScene& scene) {
    int count = 0;
    for (KeyNode* node = scene.nodes.first; node; node = node->next) ++count;
    return count;
}

inline int objectCount(const MeshScene& scene) {
    int count = 0;
    for (ObjectEntry* entry = scene.objects.first; entry; entry = entry->next) ++count;
    return count;
}

// ---- Hand-made files, for what the writer never produces -------------------------------

// A file with a main chunk, the version chunks and an editor and keyframer section whose
// contents the two callables write.
template <typename EditorBody, typename KeyframerBody>
std::vector<std::uint8_t> rawFile(EditorBody editor, KeyframerBody keyframer) {
    return raw3dsFile(editor, keyframer);
}

// A named triangle mesh whose chunks the callable writes.
template <typename MeshBody>
void rawMeshChunks(ChunkWriter& w, const std::string& name, MeshBody body) {
    raw3dsMesh(w, name, body);
}

// A named triangle mesh with the given file-frame vertices and faces.
inline void rawMesh(ChunkWriter& w, const std::string& name, const std::vector<Float3>& vertices,
                    const std::vector<Face3ds>& faces) {
    w.begin(0x4000);
    w.out.text(name);
    w.begin(0x4100);
    w.begin(0x4110);
    w.out.u16(static_cast<std::uint16_t>(vertices.size()));
    for (const Float3& v : vertices) {
        w.out.f32(v.x);
        w.out.f32(v.y);
        w.out.f32(v.z);
    }
    w.end();
    w.begin(0x4120);
    w.out.u16(static_cast<std::uint16_t>(faces.size()));
    for (const Face3ds& f : faces) {
        w.out.u16(f.a);
        w.out.u16(f.b);
        w.out.u16(f.c);
        w.out.u16(f.flags);
    }
    w.end();
    w.end();
    w.end();
}

inline void rawNodeHeader(ChunkWriter& w, const std::string& name, std::int16_t parent = -1) {
    raw3dsNodeHeader(w, name, parent);
}

// The 14-byte track header.
inline void rawTrackHeader(ChunkWriter& w, std::uint16_t flags, std::uint32_t keyCount) {
    raw3dsTrackHeader(w, flags, keyCount);
}

// A position track of one key without parameters.
inline void rawPositionTrack(ChunkWriter& w, std::uint32_t frame, Float3 value) {
    w.begin(0xB020);
    rawTrackHeader(w, 0, 1);
    w.out.u32(frame);
    w.out.u16(0);
    w.out.f32(value.x);
    w.out.f32(value.y);
    w.out.f32(value.z);
    w.end();
}
