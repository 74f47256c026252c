// Malformed .3ds files: cut files, bad chunk lengths, counts past the data, indices past
// their lists, over-long names, nodes that name themselves as parent. Each gives a
// result code or a sound scene, never a crash or a hang.
#include <functional>

#include "tests/scene3d/scene_fixtures.h"

namespace {

Scene3ds smallScene() {
    Scene3ds scene;
    scene.materials.push_back(plainMaterial("RED", {1, 0, 0}));
    scene.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, "RED"));
    addFrontCamera(scene);
    Node3ds node = objectNode("Square");
    node.position.keys = {{0, {0, 0, 0}, {}}, {10, {1, 0, 0}, {0.5f, 0, 0, 0.2f, 0.2f}}};
    node.hide.keys = {{3}, {6}};
    scene.nodes.push_back(node);
    return scene;
}

TEST(Malformed, EveryCutOfAFileIsAReadFailure) {
    const std::vector<std::uint8_t> whole = write3ds(smallScene());
    MeshScene scene;
    ASSERT_EQ(scene.loadFromMemory(whole.data(), whole.size()), SceneError::Ok);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_EQ(scene.loadFromMemory(whole.data(), size), SceneError::ReadFailed) << size;
        EXPECT_EQ(scene.objects.first, nullptr) << size;
        EXPECT_EQ(scene.nodes.first, nullptr) << size;
    }
}

TEST(Malformed, ACutFileOnDiskIsAReadFailureToo) {
    std::vector<std::uint8_t> bytes = write3ds(smallScene());
    bytes.resize(bytes.size() / 2);
    MeshScene scene;
    EXPECT_EQ(loadBytes(scene, bytes), SceneError::ReadFailed);
}

using Editor = std::function<void(ChunkWriter&)>;

void squareNode(ChunkWriter& w) {
    w.begin(0xB002);
    rawNodeHeader(w, "M");
    rawPositionTrack(w, 0, {0, 0, 0});
    w.end();
}

// A vertex list chunk that claims `count` vertices and holds `floats` floats 0, 1, 2, ...
void vertexList(ChunkWriter& w, std::uint16_t count, int floats) {
    w.begin(0x4110);
    w.out.u16(count);
    for (int i = 0; i < floats; ++i) w.out.f32(static_cast<float>(i));
    w.end();
}

const std::vector<Float3> kSquare = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};

struct MalformedCase {
    const char* what;
    Editor editor;
    Editor keyframer;
    SceneError expected;
    std::function<void(const MeshScene&)> check;
};

void noCheck(const MeshScene&) {}

const Mesh& meshM(const MeshScene& scene) {
    ObjectEntry* entry = scene.findObject("M");
    EXPECT_NE(entry, nullptr);
    return *entry->mesh();
}

std::vector<MalformedCase> malformedCases() {
    return {
        {"a face index at or past the vertex count drops the face",
         [](ChunkWriter& w) { rawMesh(w, "M", kSquare, {{0, 1, 2}, {0, 2, 4}, {4, 5, 6}, {0, 2, 3}}); }, squareNode,
         SceneError::Ok,
         [](const MeshScene& s) {
             const Mesh& m = meshM(s);
             ASSERT_EQ(m.faceCount, 2);
             ASSERT_EQ(m.faces.size(), 2u);
             EXPECT_EQ(m.faces[1].c, 3);
             EXPECT_EQ(m.vertexArray.size(), 2u * 24);
         }},
        {"faces of a mesh without vertices are all dropped",
         [](ChunkWriter& w) { rawMesh(w, "M", {}, {{0, 1, 2}}); }, squareNode, SceneError::Ok,
         [](const MeshScene& s) {
             EXPECT_EQ(meshM(s).faceCount, 0);
             EXPECT_TRUE(meshM(s).vertexArray.empty());
         }},
        {"a material group face past the face count is ignored",
         [](ChunkWriter& w) {
             w.begin(0xAFFF);
             w.begin(0xA000);
             w.out.text("RED");
             w.end();
             w.end();
             rawMeshChunks(w, "M", [](ChunkWriter& m) {
                 vertexList(m, 3, 9);
                 m.begin(0x4120);
                 m.out.u16(1);
                 for (std::uint16_t v : {0, 1, 2, 0}) m.out.u16(v);
                 m.begin(0x4130);
                 m.out.text("RED");
                 m.out.u16(3);
                 for (std::uint16_t f : {1, 0, 65535}) m.out.u16(f);
                 m.end();
                 m.end();
             });
         },
         squareNode, SceneError::Ok,
         [](const MeshScene& s) { EXPECT_NE(meshM(s).faces[0].material, nullptr); }},
        {"a name longer than the name buffer is cut and consumed to its NUL",
         [](ChunkWriter& w) { rawMesh(w, std::string(100, 'N'), kSquare, {{0, 1, 2}}); },
         [](ChunkWriter& w) {
             w.begin(0xB002);
             rawNodeHeader(w, std::string(63, 'N'));
             w.end();
         },
         SceneError::Ok,
         [](const MeshScene& s) {
             const Mesh& m = *s.objects.first->mesh();
             EXPECT_EQ(m.name, std::string(63, 'N'));
             EXPECT_EQ(m.vertexCount, 4);
             EXPECT_EQ(m.faceCount, 1);
         }},
        // A leaf or unknown chunk that runs past its parent is cut at the parent's end,
        // so what follows the parent is read once, as the chunks it is, and the scene is
        // kept.
        {"a chunk longer than its parent is cut at the parent's end",
         [](ChunkWriter& w) {
             rawMeshChunks(w, "M", [](ChunkWriter& m) { vertexList(m, 0, 0); });
             w.out.patchU32(w.out.size() - 8 + 2, 100);  // the vertex list now runs past the mesh
             rawMesh(w, "N", kSquare, {{0, 1, 2}});       // and would swallow this mesh
         },
         squareNode, SceneError::Ok,
         [](const MeshScene& s) {
             EXPECT_EQ(objectCount(s), 2);  // M and N, N once
             EXPECT_EQ(meshM(s).vertexCount, 0);
             ObjectEntry* n = s.findObject("N");
             ASSERT_NE(n, nullptr);
             EXPECT_EQ(n->mesh()->vertexCount, 4);
             EXPECT_EQ(n->mesh()->faceCount, 1);
             EXPECT_NE(s.nodes.first, nullptr);
         }},
        {"an unknown chunk longer than its parent is cut at the parent's end",
         [](ChunkWriter& w) {
             rawMeshChunks(w, "M", [](ChunkWriter& m) {
                 vertexList(m, 4, 12);
                 m.out.u16(0x7777);  // unknown, claiming far more than the mesh holds
                 m.out.u32(5000);
             });
             rawMesh(w, "N", kSquare, {{0, 1, 2}});
         },
         squareNode, SceneError::Ok,
         [](const MeshScene& s) {
             EXPECT_EQ(objectCount(s), 2);
             EXPECT_EQ(meshM(s).vertexCount, 4);
             ASSERT_NE(s.findObject("N"), nullptr);
         }},
        {"a chunk with children longer than its parent is still rejected",
         [](ChunkWriter& w) {
             rawMesh(w, "M", kSquare, {{0, 1, 2}});
             // The face list (which has children) of M now claims 200 bytes more.
             const std::size_t faceList = w.out.size() - 16;  // header, count, one face
             w.out.patchU32(faceList + 2, 16 + 200);
             rawMesh(w, "N", kSquare, {{0, 1, 2}});
         },
         squareNode, SceneError::ReadFailed, noCheck},
        {"a chunk of length zero", [](ChunkWriter& w) { w.out.u16(0x1234), w.out.u32(0); }, squareNode,
         SceneError::ReadFailed, noCheck},
        {"a chunk too short for its own header", [](ChunkWriter& w) { w.out.u16(0x4D4D), w.out.u32(5); },
         squareNode, SceneError::ReadFailed, noCheck},
        {"a vertex count past the chunk's data",
         [](ChunkWriter& w) { rawMeshChunks(w, "M", [](ChunkWriter& m) { vertexList(m, 65535, 3); }); },
         squareNode, SceneError::ReadFailed, noCheck},
        {"a key count past the chunk's data",
         [](ChunkWriter& w) { rawMesh(w, "M", kSquare, {}); },
         [](ChunkWriter& w) {
             w.begin(0xB002);
             rawNodeHeader(w, "M");
             w.begin(0xB020);
             rawTrackHeader(w, 0, 65535);
             w.out.u32(0);
             w.out.u16(0);
             w.out.f32(0);
             w.out.f32(0);
             w.out.f32(0);
             w.end();
             w.end();
         },
         SceneError::ReadFailed,
         [](const MeshScene& s) {
             EXPECT_NE(s.objects.first, nullptr);
             EXPECT_EQ(s.nodes.first, nullptr);
         }},
        {"a string without its NUL before the chunk ends reads on into the next chunk",
         [](ChunkWriter& w) {
             w.begin(0x4000);
             w.out.text("NoEnd", false);
             w.end();
             rawMesh(w, "M", kSquare, {{0, 1, 2}});  // its id's low byte ends the string
         },
         squareNode, SceneError::Ok,
         [](const MeshScene& s) {
             const Mesh& m = *s.objects.first->mesh();
             EXPECT_EQ(m.name, "M");
             EXPECT_EQ(m.vertexCount, 4);
         }},
        // A list holds no more items than its chunk has bytes for: it does not read on
        // into the chunks that follow.
        {"a list cut short by its chunk keeps the items the chunk holds",
         [](ChunkWriter& w) {
             rawMeshChunks(w, "M", [](ChunkWriter& m) {
                 m.begin(0x4110);  // claims 4 vertices but holds 3; the face list follows
                 m.out.u16(4);
                 for (int i = 0; i < 9; ++i) m.out.f32(1);
                 m.end();
                 m.begin(0x4120);
                 m.out.u16(1);
                 for (std::uint16_t v : {0, 1, 2, 0}) m.out.u16(v);
                 m.end();
             });
         },
         squareNode, SceneError::Ok,
         [](const MeshScene& s) {
             const Mesh& m = *s.objects.first->mesh();
             EXPECT_EQ(m.vertexCount, 3);
             EXPECT_EQ(m.faceCount, 1);  // the skip to the vertex list's end kept the faces
         }},
        {"fixed data cut short by its chunk is read from the bytes that follow",
         [](ChunkWriter& w) {
             w.begin(0x4000);
             w.out.text("L");
             w.begin(0x4600);  // a light's position: holds two of its three floats
             w.out.f32(1);
             w.out.f32(2);
             w.end();
             w.end();
             rawMesh(w, "M", kSquare, {{0, 1, 2}});
         },
         squareNode, SceneError::Ok,
         [](const MeshScene& s) {
             const Light* light = s.light(0);
             ASSERT_NE(light, nullptr);
             EXPECT_EQ(light->position.x, 1);
             EXPECT_EQ(light->position.z, 2);  // file y
             EXPECT_EQ(meshM(s).vertexCount, 4);  // the skip to the light's end kept the mesh
         }},
        {"containers nested past any real file",
         [](ChunkWriter& w) {
             for (int i = 0; i < 200; ++i) w.begin(0x4D4D);
             for (int i = 0; i < 200; ++i) w.end();
         },
         squareNode, SceneError::ReadFailed, noCheck},
        {"data chunks outside the records they fill are ignored",
         [](ChunkWriter& w) {
             w.begin(0x4110);  // a vertex list outside any mesh
             w.out.u16(1);
             w.out.f32(1);
             w.out.f32(2);
             w.out.f32(3);
             w.end();
             w.begin(0x4610);  // a spot without a light
             for (int i = 0; i < 5; ++i) w.out.f32(1);
             w.end();
             w.begin(0xA300);  // a map name outside a map
             w.out.text("LOST");
             w.end();
             w.begin(0x0010);  // a colour outside a material or light
             for (int i = 0; i < 3; ++i) w.out.f32(1);
             w.end();
             rawMesh(w, "M", kSquare, {{0, 1, 2}});
         },
         [](ChunkWriter& w) {
             rawPositionTrack(w, 0, {5, 5, 5});  // a track before any node
             w.begin(0xB013);                    // a pivot before any object node
             for (int i = 0; i < 3; ++i) w.out.f32(9);
             w.end();
             squareNode(w);
         },
         SceneError::Ok,
         [](const MeshScene& s) {
             EXPECT_EQ(objectCount(s), 1);
             EXPECT_FLOAT_EQ(meshM(s).vertices[0].position.x, -1);
             EXPECT_FLOAT_EQ(meshM(s).position.x, 0);
         }},
        {"a node that names itself as parent is not its own child",
         [](ChunkWriter& w) { rawMesh(w, "M", kSquare, {{0, 1, 2}}); },
         [](ChunkWriter& w) {
             w.begin(0xB002);
             rawNodeHeader(w, "M", 0);  // node 0, parent 0
             w.end();
         },
         SceneError::Ok,
         [](const MeshScene& s) {
             EXPECT_EQ(s.nodes.first->child, nullptr);
             EXPECT_EQ(s.nodes.first->parent, nullptr);
         }},
        {"nodes sharing an id are all parents of a child naming it",
         [](ChunkWriter& w) {
             rawMesh(w, "A", kSquare, {});
             rawMesh(w, "B", kSquare, {});
             rawMesh(w, "C", kSquare, {});
         },
         [](ChunkWriter& w) {
             for (const char* name : {"A", "B"}) {
                 w.begin(0xB002);
                 w.begin(0xB030);
                 w.out.u16(5);
                 w.end();
                 rawNodeHeader(w, name);
                 w.end();
             }
             w.begin(0xB002);
             rawNodeHeader(w, "C", 5);
             w.end();
         },
         SceneError::Ok,
         [](const MeshScene& s) {
             KeyNode* c = nthNode(s, 2);
             EXPECT_EQ(nthNode(s, 0)->child, c);
             EXPECT_EQ(nthNode(s, 1)->child, c);
             EXPECT_EQ(c->child, nullptr);
         }},
    };
}

TEST(Malformed, BadFilesGiveResultCodesOrSoundScenes) {
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.what);
        MeshScene scene;
        EXPECT_EQ(loadBytes(scene, rawFile(c.editor, c.keyframer)), c.expected);
        c.check(scene);
    }
}

// Zero bytes after the main chunk end the loop and keep the scene; so do zero bytes to
// the end of any chunk's children.
TEST(Malformed, ZeroPaddingKeepsTheScene) {
    const std::vector<std::uint8_t> whole = write3ds(smallScene());
    MeshScene unpadded;
    ASSERT_EQ(unpadded.loadFromMemory(whole.data(), whole.size()), SceneError::Ok);
    for (std::size_t padding : {1u, 3u, 5u, 6u, 16u, 4096u}) {
        std::vector<std::uint8_t> padded = whole;
        padded.resize(whole.size() + padding, 0);
        MeshScene scene;
        EXPECT_EQ(scene.loadFromMemory(padded.data(), padded.size()), SceneError::Ok) << padding;
        EXPECT_EQ(objectCount(scene), objectCount(unpadded)) << padding;
        EXPECT_EQ(nodeCount(scene), nodeCount(unpadded)) << padding;
        EXPECT_NE(scene.nodes.first, nullptr) << padding;
    }
    const auto bytes = rawFile(
        [](ChunkWriter& w) {
            rawMesh(w, "M", kSquare, {{0, 1, 2}});
            for (int i = 0; i < 10; ++i) w.out.u8(0);  // inside the editor section
        },
        squareNode);
    MeshScene scene;
    ASSERT_EQ(loadBytes(scene, bytes), SceneError::Ok);
    EXPECT_EQ(meshM(scene).faceCount, 1);
    EXPECT_NE(scene.nodes.first, nullptr);
    // Bytes that are not all zero are read as a chunk as before.
    std::vector<std::uint8_t> garbage = write3ds(smallScene());
    for (std::uint8_t b : {0, 0, 5, 0, 0, 0}) garbage.push_back(b);  // a length of 5
    EXPECT_EQ(scene.loadFromMemory(garbage.data(), garbage.size()), SceneError::ReadFailed);
}

// A count is limited by the bytes that can hold it, so a small chunk claiming
// the most items costs what its bytes hold, however long the file goes on after it.
TEST(Malformed, CountsCostNoMoreThanTheirChunks) {
    const auto bytes = rawFile(
        [](ChunkWriter& w) {
            for (int i = 0; i < 50; ++i) {
                rawMeshChunks(w, "E" + std::to_string(i), [](ChunkWriter& m) {
                    vertexList(m, 65535, 0);
                    m.begin(0x4120);
                    m.out.u16(65535);
                    m.end();
                    m.begin(0x4140);
                    m.out.u16(65535);
                    m.end();
                });
            }
            rawMesh(w, "M", kSquare, {{0, 1, 2}});
            w.begin(0x7777);  // a tail long enough for every list to read on into
            for (int i = 0; i < 65535 * 12 + 100; ++i) w.out.u8(1);
            w.end();
        },
        [](ChunkWriter& w) {
            squareNode(w);
            w.begin(0xB002);
            rawNodeHeader(w, "E0");
            for (int i = 0; i < 50; ++i) {
                w.begin(0xB020);
                rawTrackHeader(w, 0, 65535);
                w.end();
            }
            w.end();
            w.begin(0x7777);
            for (int i = 0; i < 65535 * 22 + 100; ++i) w.out.u8(0);
            w.end();
        });
    MeshScene scene;
    ASSERT_EQ(loadBytes(scene, bytes), SceneError::Ok);
    for (int i = 0; i < 50; ++i) {
        ObjectEntry* entry = scene.findObject("E" + std::to_string(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->mesh()->vertexCount, 0);
        EXPECT_EQ(entry->mesh()->faceCount, 0);
    }
    Track* track = nthNode(scene, 1)->track(SlotPosition);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->keyCount, 0);
    EXPECT_EQ(meshM(scene).faceCount, 1);
}

TEST(Malformed, MoreMappingCoordinatesThanVertices) {
    const auto bytes = rawFile(
        [](ChunkWriter& w) {
            rawMeshChunks(w, "M", [](ChunkWriter& m) {
                vertexList(m, 2, 6);
                m.begin(0x4140);
                m.out.u16(5);
                for (int i = 0; i < 10; ++i) m.out.f32(static_cast<float>(i));
                m.end();
            });
        },
        squareNode);
    MeshScene scene;
    ASSERT_EQ(loadBytes(scene, bytes), SceneError::Ok);
    const Mesh& m = meshM(scene);
    ASSERT_EQ(m.vertexCount, 2);
    EXPECT_EQ(m.vertices[1].u, 2);
    EXPECT_EQ(m.vertices[1].v, 3);
}

}  // namespace
