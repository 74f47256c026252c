// Loading .3ds files written by our writer: every chunk kind of both passes, ids, the
// coordinate exchange, local axes, pivots, bounds, normals, vertex arrays, and the
// result codes of bad names and types, old versions and cut files.
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include <cmath>
#include <cstring>

#include "tests/scene3d/scene_fixtures.h"

namespace {

// A scene that uses every editor chunk kind and every node and track kind.
Scene3ds everyChunkScene() {
    // Every field set in this scene is read back by the EveryChunk tests, so a value changed here
    // must change in the matching expectation too.
    Scene3ds scene;
    scene.ambientColour = Colour3{0.1f, 0.1f, 0.1f};

    // Percentages are written as whole numbers (40, 25, 10, 20, 30) and come back as fractions of
    // one (0.4, 0.25, 0.1, 0.2, 0.3).
    Material3ds stone;
    stone.name = "STONE";
    stone.ambient = {0.1f, 0.2f, 0.3f};
    stone.diffuse = {0.4f, 0.5f, 0.6f};
    stone.specular = {0.7f, 0.8f, 0.9f};
    stone.shininess = 40;
    stone.shininessStrength = 25;
    stone.transparency = 0;
    stone.transparencyFalloff = 10;
    stone.reflectionBlur = 20;
    stone.selfIllumination = 30;
    stone.shading = 3;
    stone.flags = MaterialTwoSided | MaterialAdditive;
    // The texture map sets every map sub-field, so each one is read back. The bump map has only a
    // name, and the reflection map is left unset, so STONE's reflection map name loads as empty.
    Map3ds texture{"STONE.JPG"};
    texture.tiling = 0x10;
    texture.uScale = 2;
    texture.vScale = 3;
    texture.uOffset = 0.25f;
    texture.vOffset = 0.5f;
    texture.rotation = 45;
    stone.textureMap = texture;
    stone.bumpMap = Map3ds{"BUMP"};
    scene.materials.push_back(stone);

    Material3ds glass;
    glass.name = "GLASS";
    // GLASS stores its colours as bytes, so the diffuse 0.5 is expected back as 128 times the
    // float nearest 1/255, not as 0.5.
    glass.byteColours = true;
    glass.diffuse = {1.0f, 0.5f, 0.0f};
    glass.transparency = 50;
    // The transparency of 50 loads as 0.5, and because Pane's faces use GLASS it also adds
    // optionTransparent to the scene's options.
    glass.flags = MaterialDecal | MaterialWire;
    glass.reflectionMap = Map3ds{"CHROME"};
    scene.materials.push_back(glass);

    // Box's two faces get file flags 0x18 and 0x10; the loaded faces are expected to hold 3 and 2.
    Mesh3ds box = squareMesh("Box", {1, 2, 3}, 1, "STONE");
    box.faces[0].flags = 0x08 | 0x10;
    box.faces[1].flags = 0x10;
    scene.meshes.push_back(box);
    scene.meshes.push_back(squareMesh("Pane", {0, 0, 0}, 2, "GLASS"));

    // Lamp has no spot block and loads as an omni light. Spot carries a target (7, 8, 9), hotspot
    // 20 and falloff 40, and loads as a spot light.
    Light3ds lamp;
    lamp.name = "Lamp";
    lamp.position = {1, 2, 3};
    lamp.colour = {0.9f, 0.8f, 0.7f};
    scene.lights.push_back(lamp);
    Light3ds spot;
    spot.name = "Spot";
    spot.position = {4, 5, 6};
    spot.colour = {0.3f, 0.2f, 0.1f};
    spot.spot = Spot3ds{{7, 8, 9}, 20, 40};
    scene.lights.push_back(spot);

    // A lens of 50 alone would give a field of view of 46, but the FOV key of 60 on the camera
    // node replaces it.
    Camera3ds eye;
    eye.name = "Eye";
    eye.position = {1, -10, 2};
    eye.target = {0, 1, 3};
    eye.roll = 5;
    eye.lens = 50;
    scene.cameras.push_back(eye);

    // The frame range 10..90 becomes the scene's frameStart and frameEnd.
    scene.range = FrameRange3ds{10, 90};
    Node3ds eyeNode = cameraNode("Eye", {{0, {1, -10, 2}, {}}});
    eyeNode.fov.keys = {{0, 60, {}}};
    eyeNode.roll.keys = {{0, 5, {}}};
    // Nodes without an explicit id are numbered from 0 in file order, so the six nodes before Root
    // get ids 0 to 5.
    scene.nodes.push_back(eyeNode);                                           // node 0
    scene.nodes.push_back(cameraTargetNode("Eye", {{0, {0, 1, 3}, {}}}));     // 1
    Node3ds lampNode = omniNode("Lamp", {{0, {1, 2, 3}, {}}});
    lampNode.colour.keys = {{0, {0.9f, 0.8f, 0.7f}, {}}};
    scene.nodes.push_back(lampNode);                                          // 2
    Node3ds spotLight = spotNode("Spot", {{0, {4, 5, 6}, {}}});
    spotLight.roll.keys = {{0, 15, {}}};
    scene.nodes.push_back(spotLight);                                         // 3
    scene.nodes.push_back(lightTargetNode("Spot", {{0, {7, 8, 9}, {}}}));     // 4
    Node3ds ambient;
    ambient.kind = NodeKind3ds::Ambient;
    ambient.name = "$AMBIENT$";
    ambient.colour.keys = {{0, {0.2f, 0.3f, 0.4f}, {}}};
    scene.nodes.push_back(ambient);                                           // 5
    // Root's id of 10 is explicit. Records made from keyframer nodes get the node id plus 1024, so
    // Root's record id is 1034.
    Node3ds root = dummyNode("Root");
    root.id = 10;
    scene.nodes.push_back(root);                                              // id 10
    Node3ds boxNode = objectNode("Box", 10);
    boxNode.id = 11;
    // The pivot (1, 0, 0) is subtracted from Box's vertices after its bounding box is taken, so
    // the vertices and the box differ by one in x.
    boxNode.flags = 0x0800;
    boxNode.pivot = Float3{1, 0, 0};
    // The first key sets all five spline parameters, and the second key sits at frame 50, which
    // becomes the track's lastFrame.
    boxNode.position.keys = {{0, {1, 2, 3}, {0.5f, 0.1f, 0.2f, 0.3f, 0.4f}}, {50, {4, 5, 6}, {}}};
    boxNode.position.mode = TrackMode3ds::Repeat;
    // Pane is the fourth object (STONE 0, GLASS 1, Box 2, Pane 3), so the morph key resolves to id
    // 3.
    boxNode.morph.keys = {{0, "Pane", {}}};
    // Two hide keys give the hide track a keyCount of 2.
    boxNode.hide.keys = {{20}, {40}};
    scene.nodes.push_back(boxNode);                                           // id 11
    // Pane has no explicit id and counts on from Box's 11 to get 12.
    Node3ds paneNode = objectNode("Pane", 10);
    paneNode.rotation.mode = TrackMode3ds::Loop;
    paneNode.rotation.keys = {{0, 0, {0, 0, 1}, {}}, {30, 1, {0, 0, 1}, {}}};
    scene.nodes.push_back(paneNode);                                          // id 12
    return scene;
}

class EveryChunk : public ::testing::Test {
protected:
    // Each test gets a freshly loaded scene. loadScene's default options are 3, as the materials
    // test shows.
    void SetUp() override { ASSERT_EQ(loadScene(scene, everyChunkScene()), SceneError::Ok); }
    MeshScene scene;
};

TEST_F(EveryChunk, ObjectsAreNumberedInFileOrderAcrossKinds) {
    // Objects are numbered across kinds in file order: materials, then meshes, then lights, then
    // cameras, giving ids 0 to 6.
    const char* names[] = {"STONE", "GLASS", "Box", "Pane", "Lamp", "Spot", "Eye"};
    const ObjectKind kinds[] = {ObjectKind::Material, ObjectKind::Material, ObjectKind::Mesh, ObjectKind::Mesh,
                                ObjectKind::Light, ObjectKind::Light, ObjectKind::Camera};
    ObjectEntry* entry = scene.objects.first;
    for (int i = 0; i < 7; ++i, entry = entry->next) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, kinds[i]) << i;
        EXPECT_EQ(entry->record->id, i) << i;
        if (i != 2) {
            EXPECT_EQ(entry->record->name, names[i]) << i;
        }
    }
    // The dummy (instance name "Root") and the ambient light come from the keyframer.
    ObjectEntry* ambient = scene.firstOfKind(kindMask(ObjectKind::Ambient));
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->record->id, 5 + 1024);
    EXPECT_EQ(ambient->record->name, "$AMBIENT$");
    ObjectEntry* root = scene.findObject("Root");
    ASSERT_NE(root, nullptr);
    // A dummy is stored as a mesh record with the MeshDummy flag and no faces.
    ASSERT_NE(root->mesh(), nullptr);
    EXPECT_EQ(root->record->id, 10 + 1024);
    EXPECT_EQ(root->mesh()->flags & MeshDummy, MeshDummy);
    EXPECT_EQ(root->mesh()->faceCount, 0);
}

TEST_F(EveryChunk, MaterialsHoldColoursPercentagesFlagsAndMaps) {
    // Percentages are divided by 100: 40 becomes 0.4.
    Material* stone = scene.findObject("STONE")->material();
    ASSERT_NE(stone, nullptr);
    const float ambient[3] = {0.1f, 0.2f, 0.3f}, diffuse[3] = {0.4f, 0.5f, 0.6f}, specular[3] = {0.7f, 0.8f, 0.9f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(stone->ambient[i], ambient[i]);
        EXPECT_FLOAT_EQ(stone->diffuse[i], diffuse[i]);
        EXPECT_FLOAT_EQ(stone->specular[i], specular[i]);
    }
    EXPECT_FLOAT_EQ(stone->shininess, 0.4f);
    EXPECT_FLOAT_EQ(stone->shininessStrength, 0.25f);
    EXPECT_FLOAT_EQ(stone->transparency, 0);
    EXPECT_FLOAT_EQ(stone->transparencyFalloff, 0.1f);
    EXPECT_FLOAT_EQ(stone->reflectionBlur, 0.2f);
    EXPECT_FLOAT_EQ(stone->selfIllumination, 0.3f);
    EXPECT_EQ(stone->shading, 3);
    EXPECT_EQ(stone->flags, MaterialTwoSided | MaterialAdditive);
    EXPECT_EQ(stone->textureMap.name, "STONE.JPG");
    EXPECT_EQ(stone->textureMap.tiling, 0x10);
    EXPECT_FLOAT_EQ(stone->textureMap.uScale, 2);
    EXPECT_FLOAT_EQ(stone->textureMap.vScale, 3);
    EXPECT_FLOAT_EQ(stone->textureMap.uOffset, 0.25f);
    EXPECT_FLOAT_EQ(stone->textureMap.vOffset, 0.5f);
    EXPECT_FLOAT_EQ(stone->textureMap.rotation, 45);
    EXPECT_EQ(stone->bumpMap.name, "BUMP");
    EXPECT_EQ(stone->reflectionMap.name, "");

    Material* glass = scene.findObject("GLASS")->material();
    // Byte colours are scaled by the float nearest 1/255.
    EXPECT_EQ(glass->diffuse[0], 255 * 0.003921569f);
    EXPECT_EQ(glass->diffuse[1], 128 * 0.003921569f);
    EXPECT_EQ(glass->diffuse[2], 0.0f);
    EXPECT_FLOAT_EQ(glass->transparency, 0.5f);
    EXPECT_EQ(glass->flags, MaterialDecal | MaterialWire);
    EXPECT_EQ(glass->reflectionMap.name, "CHROME");
    EXPECT_EQ(glass->textureMap.name, "");
    // A transparent first-face material marks the scene for the second pass.
    EXPECT_EQ(scene.options, 3 | optionTransparent);
}

TEST_F(EveryChunk, MeshesExchangeYAndZAndCarryFacesAndMaterials) {
    Mesh* box = scene.findObject("Box")->mesh();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->vertexCount, 4);
    ASSERT_EQ(box->faceCount, 2);
    // File (0, 2, 2) is engine (0, 2, 2) - pivot (1, 0, 0).
    EXPECT_FLOAT_EQ(box->vertices[0].position.x, 0 - 1);
    EXPECT_FLOAT_EQ(box->vertices[0].position.y, 2);
    EXPECT_FLOAT_EQ(box->vertices[0].position.z, 2);
    // Engine y is the file's z: the square sits at file z = 3 with side 1, so this corner is at 4.
    EXPECT_FLOAT_EQ(box->vertices[2].position.y, 4);  // file z = 3 + 1
    EXPECT_FLOAT_EQ(box->vertices[2].u, 1);
    EXPECT_FLOAT_EQ(box->vertices[2].v, 1);
    EXPECT_EQ(box->faces[0].flags, 3);
    EXPECT_EQ(box->faces[1].flags, 2);
    // materialId is the index of STONE among the materials (0), and the pointer must be that
    // material's record.
    EXPECT_EQ(box->faces[1].materialId, 0);
    EXPECT_EQ(box->faces[1].material, scene.findObject("STONE")->material());
    EXPECT_EQ(box->faces[0].c, 2);
    // parentId holds Root's record id (10 + 1024), not its node id.
    EXPECT_EQ(box->parentId, 10 + 1024);
    EXPECT_EQ(box->flags & MeshNodeFlag, MeshNodeFlag);
    EXPECT_FLOAT_EQ(box->pivot.x, 1);
    // The box is taken before the pivot moves the vertices.
    ASSERT_NE(box->box, nullptr);
    // The box spans x 0..2 while vertex 0 is at -1, which shows the box was computed from the
    // vertices before the pivot shift.
    EXPECT_FLOAT_EQ(box->box->boxMin.x, 0);
    EXPECT_FLOAT_EQ(box->box->boxMax.x, 2);
    EXPECT_FLOAT_EQ(box->box->boxMin.y, 2);
    EXPECT_FLOAT_EQ(box->box->boxMax.y, 4);
    EXPECT_FLOAT_EQ(box->box->boxMin.z, 2);
    EXPECT_FLOAT_EQ(box->box->boxMax.z, 2);
}

TEST_F(EveryChunk, LightsAndCamerasTakeTheirChunks) {
    // light(i) counts lights only, from 0. Indexes past the end or below zero give null.
    Light* lamp = scene.light(0);
    Light* spot = scene.light(1);
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(scene.light(2), nullptr);
    EXPECT_EQ(scene.light(-1), nullptr);
    EXPECT_EQ(lamp->type, OmniLight);
    // The file position (1, 2, 3) becomes (1, 3, 2) in the engine frame.
    EXPECT_FLOAT_EQ(lamp->position.y, 3);
    EXPECT_FLOAT_EQ(lamp->position.z, 2);
    EXPECT_FLOAT_EQ(lamp->colour[0], 0.9f);
    EXPECT_FLOAT_EQ(lamp->colour[2], 0.7f);
    EXPECT_EQ(spot->type, SpotLight);
    // The spot's target (7, 8, 9) also swaps y and z, to (7, 9, 8).
    EXPECT_FLOAT_EQ(spot->target.x, 7);
    EXPECT_FLOAT_EQ(spot->target.y, 9);
    EXPECT_FLOAT_EQ(spot->target.z, 8);
    EXPECT_FLOAT_EQ(spot->hotspot, 20);
    EXPECT_FLOAT_EQ(spot->falloff, 40);
    // The Light3ds has no roll, so 15 can only come from the node's roll key.
    EXPECT_FLOAT_EQ(spot->roll, 15);  // from the roll track
    EXPECT_FLOAT_EQ(spot->colour[1], 0.2f);

    Camera* eye = scene.firstOfKind(kindMask(ObjectKind::Camera))->camera();
    // The file position (1, -10, 2) becomes (1, 2, -10), and the target (0, 1, 3) becomes (0, 3,
    // 1).
    EXPECT_FLOAT_EQ(eye->position.x, 1);
    EXPECT_FLOAT_EQ(eye->position.y, 2);
    EXPECT_FLOAT_EQ(eye->position.z, -10);
    EXPECT_FLOAT_EQ(eye->target.y, 3);
    EXPECT_FLOAT_EQ(eye->target.z, 1);
    EXPECT_FLOAT_EQ(eye->roll, 5);
    EXPECT_FLOAT_EQ(eye->fov, 60);  // the FOV track replaced the lens's 46
}

TEST_F(EveryChunk, NodesBindRecordsTracksAndHierarchy) {
    EXPECT_FLOAT_EQ(scene.frameStart, 10);
    EXPECT_FLOAT_EQ(scene.frameEnd, 90);
    // There are nine nodes in file order. The ids count on 0 to 5, jump to the explicit 10 and 11,
    // then continue to 12.
    ASSERT_EQ(nodeCount(scene), 9);
    const NodeKind kinds[] = {NodeKind::CameraNode, NodeKind::CameraTargetNode, NodeKind::OmniNode,
                              NodeKind::SpotNode,   NodeKind::LightTargetNode,  NodeKind::AmbientNode,
                              NodeKind::ObjectNode, NodeKind::ObjectNode,       NodeKind::ObjectNode};
    const int ids[] = {0, 1, 2, 3, 4, 5, 10, 11, 12};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(nthNode(scene, i)->kind, kinds[i]) << i;
        EXPECT_EQ(nthNode(scene, i)->id, ids[i]) << i;
    }
    KeyNode* eye = nthNode(scene, 0);
    // The camera node and its target node point at the same camera record.
    EXPECT_EQ(eye->record, scene.findObject("Eye")->record.get());
    EXPECT_NE(eye->track(SlotPosition), nullptr);
    EXPECT_NE(eye->track(SlotCameraFov), nullptr);
    EXPECT_NE(eye->track(SlotCameraRoll), nullptr);
    EXPECT_EQ(nthNode(scene, 1)->record, eye->record);

    KeyNode* root = nthNode(scene, 6);
    KeyNode* box = nthNode(scene, 7);
    KeyNode* pane = nthNode(scene, 8);
    // Children are put at the head of the list: the later sibling comes first.
    EXPECT_EQ(root->child, pane);
    EXPECT_EQ(pane->sibling, box);
    EXPECT_EQ(box->sibling, nullptr);
    EXPECT_EQ(box->parent, root);
    EXPECT_EQ(pane->parent, root);

    Track* position = box->track(SlotPosition);
    ASSERT_NE(position, nullptr);
    // Track modes and key spline parameters are copied from the file unchanged.
    EXPECT_EQ(position->mode, TrackMode::Repeat);
    EXPECT_EQ(position->keyCount, 2);
    EXPECT_FLOAT_EQ(position->lastFrame, 50);
    const Key& first = *position->first;
    EXPECT_FLOAT_EQ(first.tension, 0.5f);
    EXPECT_FLOAT_EQ(first.continuity, 0.1f);
    EXPECT_FLOAT_EQ(first.bias, 0.2f);
    EXPECT_FLOAT_EQ(first.easeTo, 0.3f);
    EXPECT_FLOAT_EQ(first.easeFrom, 0.4f);
    // The key value (1, 2, 3) is stored as (1, 3, 2), so index 1 holds the file's z of 3.
    EXPECT_FLOAT_EQ(first.value[1], 3);  // (x, z, y)
    EXPECT_EQ(box->track(SlotObjectHide)->keyCount, 2);
    EXPECT_EQ(box->track(SlotObjectMorph)->keyCount, 1);
    EXPECT_EQ(pane->track(SlotObjectRotation)->mode, TrackMode::Loop);
    // Colour keys are not swapped: the third component stays 0.4. This uses exact equality, so no
    // scaling happens.
    EXPECT_EQ(nthNode(scene, 5)->ambient()->colour[2], 0.4f);

    // The morph track names the pane (object id 3).
    Mesh* boxMesh = box->mesh();
    // With a single morph key naming Pane, both ends of the morph are object 3, and the mesh is
    // flagged MeshMorphed.
    EXPECT_EQ(boxMesh->morph.from, 3);
    EXPECT_EQ(boxMesh->morph.to, 3);
    EXPECT_EQ(boxMesh->flags & MeshMorphed, MeshMorphed);
}

// ---- File types, versions, names -------------------------------------------------------

struct PathCase {
    // fileName is relative to the folder the test switches into. expected is the result load must
    // return.
    const char* fileName;
    SceneError expected;
};

TEST(LoaderFileType, TheTextAfterTheFirstDotMustBe3dsInAnyCase) {
    // Only the text after the first dot counts: "f.x.3ds" has "x.3ds" there and "g.3ds.bak" has
    // "3ds.bak", so both fail even though they contain "3ds".
    const PathCase cases[] = {{"a.3ds", SceneError::Ok},        {"b.3DS", SceneError::Ok},
                              {"c.3Ds", SceneError::Ok},        {"d.3dx", SceneError::BadFileType},
                              {"e", SceneError::BadFileType},   {"f.x.3ds", SceneError::BadFileType},
                              {"g.3ds.bak", SceneError::BadFileType}};
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Square"));
    const std::vector<std::uint8_t> bytes = write3ds(description);
    const std::string folder = freshFolder();
    // chdir changes the whole process's working folder and is not restored, so the relative file
    // names resolve inside the fresh folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    for (const PathCase& c : cases) {
        ASSERT_TRUE(writeFileBytes(c.fileName, bytes));
        MeshScene scene;
        EXPECT_EQ(scene.load(c.fileName), c.expected) << c.fileName;
    }
    MeshScene scene;
    // "missing.3ds" passes the type check, so the failure reported is OpenFailed rather than
    // BadFileType.
    EXPECT_EQ(scene.load("missing.3ds"), SceneError::OpenFailed);
    // Windows-style paths with any case of the folder's name are found.
    ASSERT_EQ(mkdir("DATA", 0755), 0);
    ASSERT_TRUE(writeFileBytes("DATA/scene.3ds", bytes));
    // The backslash and the case differences in both the folder and the file name are resolved
    // against DATA/scene.3ds on disk.
    EXPECT_EQ(scene.load("data\\SCENE.3DS"), SceneError::Ok);
}

TEST(LoaderFileType, AFailedTypeCheckKeepsTheSceneAFailedOpenClearsIt) {
    MeshScene scene;
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Square"));
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    // A bad type is refused before anything is cleared, so the objects loaded earlier stay.
    EXPECT_EQ(scene.load("other.txt"), SceneError::BadFileType);
    EXPECT_NE(scene.objects.first, nullptr);
    // An open failure happens after the scene is cleared, so it leaves neither objects nor nodes.
    EXPECT_EQ(scene.load("/nonexistent/other.3ds"), SceneError::OpenFailed);
    EXPECT_EQ(scene.objects.first, nullptr);
    EXPECT_EQ(scene.nodes.first, nullptr);
}

TEST(LoaderVersion, AVersionByteBelowTwoIsAnOldFile) {
    for (std::uint32_t version : {0u, 1u, 2u, 3u}) {
        Scene3ds description;
        description.meshVersion = version;
        description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
        description.nodes.push_back(objectNode("Square"));
        MeshScene scene;
        // Versions 0 and 1 return OldVersion, while 2 and 3 load.
        EXPECT_EQ(loadScene(scene, description), version < 2 ? SceneError::OldVersion : SceneError::Ok) << version;
    }
    MeshScene scene;
    // Twenty-eight zero bytes give ReadFailed, not OldVersion.
    EXPECT_EQ(loadBytes(scene, std::vector<std::uint8_t>(28, 0)), SceneError::ReadFailed);
}

TEST(LoaderNames, MissingNamesStopTheirPass) {
    struct Case {
        const char* what;
        void (*spoil)(Scene3ds&);
        bool objectsKept;
    };
    // Group material names are resolved in the object pass, so failing there leaves no objects.
    // Node and morph names are resolved in the node pass, which keeps the objects but leaves no
    // nodes. A name must also resolve to an object of the right kind: a mesh cannot serve as a
    // material, nor a camera as an object node.
    const Case cases[] = {
        {"group names no material", [](Scene3ds& s) { s.meshes[0].groups[0].material = "NONE"; }, false},
        {"group names a mesh", [](Scene3ds& s) { s.meshes[0].groups[0].material = "Square"; }, false},
        {"node names no object", [](Scene3ds& s) { s.nodes[0].name = "Nobody"; }, true},
        {"object node names a camera", [](Scene3ds& s) { s.nodes[0].name = "Eye"; }, true},
        {"camera node names a dummy", [](Scene3ds& s) { s.nodes[1].name = "$$$DUMMY"; }, true},
        {"morph key names no object", [](Scene3ds& s) { s.nodes[0].morph.keys = {{0, "Nobody", {}}}; }, true},
    };
    for (const Case& c : cases) {
        Scene3ds description;
        description.materials.push_back(plainMaterial("RED", {1, 0, 0}));
        description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, "RED"));
        description.nodes.push_back(objectNode("Square"));
        // The camera node added here is nodes[1], which the "camera node" case spoils.
        addFrontCamera(description);
        c.spoil(description);
        MeshScene scene;
        EXPECT_EQ(loadScene(scene, description), SceneError::NameNotFound) << c.what;
        EXPECT_EQ(scene.objects.first != nullptr, c.objectsKept) << c.what;
        EXPECT_EQ(scene.nodes.first, nullptr) << c.what;
    }
}

TEST(LoaderNames, AMaterialAndAMeshMayShareAName) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Twin", {0, 0, 0}, 1, "Twin"));
    description.materials.push_back(plainMaterial("Twin", {1, 0, 0}));
    // Materials are written first, so the mesh's node must skip the material.
    description.nodes.push_back(objectNode("Twin"));
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    Mesh* mesh = nthOfKind(scene, ObjectKind::Mesh, 0)->mesh();
    EXPECT_EQ(scene.nodes.first->record, mesh);
    EXPECT_EQ(mesh->faces[0].material, nthOfKind(scene, ObjectKind::Material, 0)->material());
}

// findObject walks the whole object list in order, whatever the kind, and compares names
// byte for byte: a material named like a later mesh hides that mesh.
TEST(LoaderNames, FindObjectTakesTheFirstEntryOfAnyKindWithExactlyThatName) {
    Scene3ds description;
    // The ids in the trailing comments follow the file order: materials, meshes, lights, then the
    // camera.
    description.materials.push_back(plainMaterial("Stern01", {1, 1, 1}));        // id 0
    description.meshes.push_back(squareMesh("STERN01", {0, 0, 0}, 1, "Stern01"));  // 1
    description.meshes.push_back(squareMesh("Stern01", {2, 0, 0}, 1, "Stern01"));  // 2
    Light3ds lamp;
    lamp.name = "stern01";
    description.lights.push_back(lamp);                                            // 3
    addFrontCamera(description, "Stern");                                          // 4
    description.nodes.push_back(objectNode("STERN01"));
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    struct Case {
        const char* name;
        int id;  // -1: none
        ObjectKind kind;
    };
    // Only the first entry with exactly that name is found: "Stern01" gives the material, id 0,
    // and never the mesh with id 2. Case, a trailing space, a missing character or an extra one
    // all miss.
    const Case cases[] = {{"Stern01", 0, ObjectKind::Material}, {"STERN01", 1, ObjectKind::Mesh},
                          {"stern01", 3, ObjectKind::Light},    {"Stern", 4, ObjectKind::Camera},
                          {"Stern0", -1, ObjectKind::Mesh},     {"Stern01 ", -1, ObjectKind::Mesh},
                          {"Stern011", -1, ObjectKind::Mesh}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectEntry* entry = scene.findObject(c.name);
        if (c.id < 0) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->record->id, c.id);
        EXPECT_EQ(entry->kind, c.kind);
    }
}

// An instance name replaces the object's name for every later look-up.
TEST(LoaderNames, InstanceNamesRenameObjects) {
    struct Case {
        const char* laterNodeNames;
        SceneError expected;
    };
    // After the first node renames Box to Copy, a later node naming "Box" fails, while naming
    // "Copy" works. The later node's morph key also resolves "Copy".
    const Case cases[] = {{"Copy", SceneError::Ok}, {"Box", SceneError::NameNotFound}};
    for (const Case& c : cases) {
        Scene3ds description;
        description.meshes.push_back(squareMesh("Box", {0, 0, 0}, 1, ""));
        Node3ds first = objectNode("Box");
        first.instanceName = "Copy";
        Node3ds later = objectNode(c.laterNodeNames);
        later.morph.keys = {{0, "Copy", {}}};
        description.nodes = {first, later};
        MeshScene scene;
        EXPECT_EQ(loadScene(scene, description), c.expected) << c.laterNodeNames;
        // The rename stays even when the load then fails, so "Box" is gone in both cases.
        EXPECT_EQ(scene.findObject("Box"), nullptr);
        EXPECT_NE(scene.findObject("Copy"), nullptr);
    }
}

TEST(LoaderNames, AFileWithoutObjectsOrNodesIsNotLoaded) {
    MeshScene scene;
    // A file with neither objects nor nodes returns NotLoaded from the load itself.
    EXPECT_EQ(loadScene(scene, Scene3ds{}), SceneError::NotLoaded);
    Scene3ds noKeyframer;
    noKeyframer.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    EXPECT_EQ(loadScene(scene, noKeyframer), SceneError::Ok);
    EXPECT_NE(scene.objects.first, nullptr);
    // Objects loaded without any keyframer nodes still leave update() returning NotLoaded.
    EXPECT_EQ(scene.update(), SceneError::NotLoaded);
}

// ---- Lens, local axes, node ids -------------------------------------------------------

TEST(LoaderCamera, TheLensGivesTheFieldOfView) {
    // Each pair is a lens and the field of view expected from it. The comparison is exact, so
    // every value must come out bit for bit.
    const float cases[][2] = {{15, 115}, {20, 94.28571f}, {24, 84}, {28, 76.36364f}, {35, 63}, {50, 46},
                              {85, 28},  {135, 18},       {200, 12}, {10, 240},      {70, 15.0f / 70 * 160}};
    for (const auto& c : cases) {
        Scene3ds description;
        Camera3ds camera;
        camera.name = "Eye";
        camera.lens = c[0];
        camera.position = {0, -1, 0};
        description.cameras.push_back(camera);
        description.nodes.push_back(cameraNode("Eye", {{0, {0, -1, 0}, {}}}));
        MeshScene scene;
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        EXPECT_EQ(scene.objects.first->camera()->fov, c[1]) << "lens " << c[0];
    }
}

TEST(LoaderMesh, LocalAxesMoveVerticesIntoTheObjectsFrame) {
    struct Case {
        LocalAxes3ds axes;
        Float3 vertex;    // file frame
        Vec3 expected;    // engine frame
    };
    // Traced, the second case gives p - origin = (3, 5, 7), p·X = 5, p·Z = 7 and p·Y = -3, so (5,
    // 7, -3). In the third case, (4, 6, 8)·(2, 0, 0) / 4 = 2, then 8·2 / 4 = 4 and 6·2 / 4 = 3, so
    // (2, 4, 3). In the first case, (2, 4, 6) - (1, 2, 3) = (1, 2, 3), which is swapped to (1, 3,
    // 2).
    const Case cases[] = {
        // Identity axes: only the origin moves; (x, y, z) becomes (x, z, y).
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}, {2, 4, 6}, {1, 3, 2}},
        // Axes turned a quarter about z: file x' = y, y' = -x. Local = (p·X, p·Z, p·Y).
        {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}, {3, 5, 7}, {5, 7, -3}},
        // Axes of length 2 are divided by their squared length.
        {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}}, {4, 6, 8}, {2, 4, 3}},
        // A zero axis gives the identity: only the origin moves.
        {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, {2, 3, 4}, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        Scene3ds description;
        Mesh3ds mesh;
        mesh.name = "M";
        mesh.vertices = {c.vertex};
        mesh.axes = c.axes;
        description.meshes.push_back(mesh);
        description.nodes.push_back(objectNode("M"));
        MeshScene scene;
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        const Vec3 p = scene.objects.first->mesh()->vertices[0].position;
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
}

TEST(LoaderNodes, NodeIdsCountOnFromTheLastIdChunk) {
    Scene3ds description;
    for (const char* name : {"A", "B", "C", "D", "E"}) description.meshes.push_back(squareMesh(name, {0, 0, 0}, 1, ""));
    description.nodes = {objectNode("A"), objectNode("B"), objectNode("C"), objectNode("D"), objectNode("E")};
    // Only C carries an id, so D and E count on from it as 8 and 9. E's parent 8 therefore names
    // D.
    description.nodes[2].id = 7;
    description.nodes[4].parent = 8;  // D, the node after the id chunk
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    const int ids[] = {0, 1, 7, 8, 9};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(nthNode(scene, i)->id, ids[i]);
    EXPECT_EQ(nthNode(scene, 4)->parent, nthNode(scene, 3));
    // The mesh's parentId is the parent's record id, not the node id 8.
    EXPECT_EQ(meshNamed(scene, "E")->parentId, meshNamed(scene, "D")->id);
}

TEST(LoaderNodes, ADummyTakesItsInstanceNameAndIsNeverGeometry) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    // The Square node's parent 0 is the Pivot dummy's node id.
    description.nodes = {dummyNode("Pivot"), objectNode("Square", 0)};
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    ObjectEntry* pivot = scene.findObject("Pivot");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->kind, ObjectKind::Mesh);
    EXPECT_EQ(pivot->mesh()->flags & MeshDummy, MeshDummy);
    // A dummy never gets a vertex array even though it is stored as a mesh.
    EXPECT_TRUE(pivot->mesh()->vertexArray.empty());
    EXPECT_EQ(nthNode(scene, 1)->parent, nthNode(scene, 0));
}

TEST(LoaderTracks, TracksGoToTheirSlotsOnlyAndALaterOneReplacesAnEarlier) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    Node3ds node = objectNode("Square");
    // FOV and colour keys on an object node are read but put in no slot.
    node.fov.keys = {{0, 30, {}}};          // an object node has no FOV slot
    node.colour.keys = {{0, {1, 1, 1}, {}}};  // nor a colour slot
    description.nodes.push_back(node);
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    KeyNode* square = scene.nodes.first;
    // The node built by objectNode gets a scale track, while morph and hide stay null because it
    // has no keys for them.
    EXPECT_NE(square->track(SlotObjectScale), nullptr);
    EXPECT_EQ(square->track(SlotObjectMorph), nullptr);
    EXPECT_EQ(square->track(SlotObjectHide), nullptr);

    // Two position tracks on one node: the later one stays.
    const auto bytes = rawFile([](ChunkWriter& w) { rawMesh(w, "M", {{0, 0, 0}}, {}); },
                               [](ChunkWriter& w) {
                                   // The file has one node with two position tracks. Only the
                                   // later track, at (2, 2, 2), survives and sets the mesh
                                   // position.
                                   w.begin(0xB002);
                                   rawNodeHeader(w, "M");
                                   rawPositionTrack(w, 0, {1, 1, 1});
                                   rawPositionTrack(w, 0, {2, 2, 2});
                                   w.end();
                               });
    ASSERT_EQ(loadBytes(scene, bytes), SceneError::Ok);
    EXPECT_FLOAT_EQ(scene.nodes.first->mesh()->position.x, 2);
}

// Key flag bits past the five parameters are read and dropped.
TEST(LoaderTracks, UnknownKeyFlagBitsAreSkipped) {
    const auto bytes = rawFile([](ChunkWriter& w) { rawMesh(w, "M", {{0, 0, 0}}, {}); },
                               [](ChunkWriter& w) {
                                   w.begin(0xB002);
                                   rawNodeHeader(w, "M");
                                   w.begin(0xB020);
                                   rawTrackHeader(w, 0, 0x10001);  // the low 16 bits count: one key
                                   w.out.u32(0x50005);             // frame 5 in the low 16 bits
                                   // Each set flag bit is followed by one float, in bit order:
                                   // tension (bit 0), ease to (bit 3), then the floats for bits 7
                                   // and 15. Those last two must still be consumed, or 99 and 98
                                   // would be read as the key value.
                                   w.out.u16(1 | 8 | 0x80 | 0x8000);
                                   w.out.f32(0.25f);  // tension
                                   w.out.f32(0.75f);  // ease to
                                   w.out.f32(99);     // bit 7, dropped
                                   w.out.f32(98);     // bit 15, dropped
                                   w.out.f32(1);
                                   w.out.f32(2);
                                   // The value (1, 2, 3) is stored swapped, as (1, 3, 2).
                                   w.out.f32(3);
                                   w.end();
                                   w.end();
                               });
    MeshScene scene;
    ASSERT_EQ(loadBytes(scene, bytes), SceneError::Ok);
    const Track* track = scene.nodes.first->track(SlotPosition);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->keyCount, 1);
    EXPECT_EQ(track->first->frame, 5);
    EXPECT_EQ(track->first->tension, 0.25f);
    EXPECT_EQ(track->first->easeTo, 0.75f);
    EXPECT_EQ(track->first->value[0], 1);
    EXPECT_EQ(track->first->value[1], 3);
    EXPECT_EQ(track->first->value[2], 2);
}

// Rotation keys are relative: each key's orientation is its rotation times the
// orientation before it, and whole radians add up to the turn total.
TEST(LoaderTracks, RotationKeysAccumulate) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    Node3ds node = objectNode("Square");
    node.rotation.keys = {{0, 0.5f, {0, 0, 1}, {}}, {10, 7.25f, {1, 0, 0}, {}}, {20, -2.5f, {0, 1, 0}, {}}};
    description.nodes.push_back(node);
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    const Key* key = scene.nodes.first->track(SlotObjectRotation)->first;

    // Engine-frame axes: file z is engine y, file y is engine z.
    auto rotation = [](double angle, double x, double y, double z) {
        return std::array<double, 4>{std::cos(angle / 2), std::sin(angle / 2) * x, std::sin(angle / 2) * y,
                                     std::sin(angle / 2) * z};
    };
    // This is the Hamilton product a·b. The expected orientations put each new key's rotation on
    // the left of the previous orientation.
    auto product = [](std::array<double, 4> a, std::array<double, 4> b) {
        return std::array<double, 4>{a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
                                     a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
                                     a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3],
                                     a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1]};
    };
    // File axis (0, 0, 1) is engine (0, 1, 0), and file (0, 1, 0) is engine (0, 0, 1).
    const auto q0 = rotation(0.5, 0, 1, 0);
    const auto q1 = product(rotation(7.25, 1, 0, 0), q0);
    const auto q2 = product(rotation(-2.5, 0, 0, 1), q1);
    const std::array<double, 4> expected[] = {q0, q1, q2};
    // value[0] keeps the whole-radian total: 0.5 adds 0, 7.25 adds 7 and -2.5 adds -2, giving 0, 7
    // and 5.
    const float totals[] = {0, 7, 5};  // 0, 0 + 7, 7 - 2
    for (int i = 0; i < 3; ++i, key = key->next) {
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->value[0], totals[i]) << i;
        EXPECT_NEAR(key->curve->orientation.w, expected[i][0], 1e-5) << i;
        EXPECT_NEAR(key->curve->orientation.x, expected[i][1], 1e-5) << i;
        EXPECT_NEAR(key->curve->orientation.y, expected[i][2], 1e-5) << i;
        EXPECT_NEAR(key->curve->orientation.z, expected[i][3], 1e-5) << i;
    }
    const Key* last = scene.nodes.first->track(SlotObjectRotation)->first->next->next;
    EXPECT_EQ(last->value[3], 1);  // file axis (0, 1, 0) stored as (0, 0, 1)
}

// ---- Derived geometry -----------------------------------------------------------------

TEST(LoaderGeometry, BoundsAndCornersInTheirOrder) {
    Scene3ds description;
    Mesh3ds mesh;
    mesh.name = "M";
    mesh.vertices = {{1, 2, 3}, {-4, 5, -6}, {7, -8, 9}};
    description.meshes.push_back(mesh);
    description.nodes.push_back(objectNode("M"));
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    const Mesh& m = *scene.objects.first->mesh();
    // Engine frame: x in -4..7, y (file z) in -6..9, z (file y) in -8..5.
    const Vec3 expected[8] = {{-4, 9, -8}, {-4, 9, 5}, {-4, -6, 5}, {-4, -6, -8},
                              {7, 9, -8},  {7, 9, 5},  {7, -6, 5},  {7, -6, -8}};
    ASSERT_NE(m.box, nullptr);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.box->corners[i].x, expected[i].x) << i;
        EXPECT_EQ(m.box->corners[i].y, expected[i].y) << i;
        EXPECT_EQ(m.box->corners[i].z, expected[i].z) << i;
    }
}

// The normals of a mesh equal those of a plain search of every face for every vertex.
TEST(LoaderGeometry, NormalsMatchTheFaceByFaceAverage) {
    Scene3ds description;
    Mesh3ds mesh;
    mesh.name = "Grid";
    // A 6 by 6 grid gives vertices 0 to 35, plus the unused vertex 36, and 5·5·2 = 50 faces plus
    // one degenerate face.
    const int side = 6;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float height = std::sin(static_cast<float>(i * 3 + j * 7)) * 0.7f;
            mesh.vertices.push_back({static_cast<float>(i), static_cast<float>(j), height});
        }
    }
    mesh.vertices.push_back({9, 9, 9});  // used by no face
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const auto v = static_cast<std::uint16_t>(j * side + i);
            mesh.faces.push_back({v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + side + 1)});
            mesh.faces.push_back({v, static_cast<std::uint16_t>(v + side + 1), static_cast<std::uint16_t>(v + side)});
        }
    }
    // The repeated vertex makes a zero cross product. The unit helper then keeps it zero because
    // the length is replaced by 1.
    mesh.faces.push_back({2, 2, 9});  // names a vertex twice
    description.meshes.push_back(mesh);
    description.nodes.push_back(objectNode("Grid"));
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    const Mesh& m = *scene.objects.first->mesh();

    auto unit = [](Vec3 v) {
        float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (l == 0) l = 1;
        return Vec3{v.x / l, v.y / l, v.z / l};
    };
    for (const Face& f : m.faces) {
        const Vec3 p0 = m.vertices[f.a].position, p1 = m.vertices[f.b].position, p2 = m.vertices[f.c].position;
        const Vec3 d0{p0.x - p1.x, p0.y - p1.y, p0.z - p1.z}, d1{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z};
        // The face normal is the negated unit cross product of (p0 - p1) × (p1 - p2). The test
        // uses exact equality, so the loader must do the same operations in the same order.
        const Vec3 n = unit({d0.y * d1.z - d0.z * d1.y, d0.z * d1.x - d0.x * d1.z, d0.x * d1.y - d0.y * d1.x});
        EXPECT_EQ(f.normal.x, -n.x);
        EXPECT_EQ(f.normal.y, -n.y);
        EXPECT_EQ(f.normal.z, -n.z);
    }
    for (int v = 0; v < m.vertexCount; ++v) {
        Vec3 sum;
        int count = 0;
        for (const Face& f : m.faces) {
            // The degenerate face counts once for vertex 2 even though it names 2 twice. It adds a
            // zero normal but raises the count.
            if (f.a == v || f.b == v || f.c == v) {
                sum = {sum.x + f.normal.x, sum.y + f.normal.y, sum.z + f.normal.z};
                ++count;
            }
        }
        // The vertex normal is the unit of the average of the normals of the faces touching it. A
        // vertex on no face gets (0, 0, 0).
        const Vec3 expected = count ? unit({sum.x / count, sum.y / count, sum.z / count}) : Vec3{};
        EXPECT_EQ(m.vertices[v].normal.x, expected.x) << v;
        EXPECT_EQ(m.vertices[v].normal.y, expected.y) << v;
        EXPECT_EQ(m.vertices[v].normal.z, expected.z) << v;
    }
    // Vertex 36 is the unused one, so its normal stays zero.
    EXPECT_EQ(m.vertices[side * side].normal.x, 0);
}

TEST(LoaderGeometry, TheVertexArrayInterleavesFacesInOrder) {
    Scene3ds description;
    Mesh3ds mesh = squareMesh("Square", {0, 0, 0}, 1, "");
    description.meshes.push_back(mesh);
    description.nodes.push_back(objectNode("Square"));
    MeshScene scene;
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    const Mesh& m = *scene.objects.first->mesh();
    // 2 faces × 3 corners × 8 floats = 48 floats.
    ASSERT_EQ(m.vertexArray.size(), 2u * 3 * 8);
    // The square's faces are (0, 1, 2) and (0, 2, 3), and their corners are laid out in that
    // order.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const Vertex& v = m.vertices[order[i]];
        const float* a = &m.vertexArray[i * 8];
        // Each corner holds u, v, the normal, then the position.
        const float expected[8] = {v.u, v.v, v.normal.x, v.normal.y, v.normal.z, v.position.x, v.position.y, v.position.z};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(a[k], expected[k]) << i << "," << k;
    }
    // Option 2 computed normals; the square faces the -y side of the file, engine -z.
    EXPECT_FLOAT_EQ(m.vertices[0].normal.z, -1);
}

TEST(LoaderGeometry, WithoutOptionTwoNormalsStayZero) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Square"));
    MeshScene scene;
    // With options 1, neither vertex nor face normals are computed, so both stay zero.
    ASSERT_EQ(loadScene(scene, description, 1), SceneError::Ok);
    EXPECT_EQ(scene.objects.first->mesh()->vertices[0].normal.z, 0);
    EXPECT_EQ(scene.objects.first->mesh()->faces[0].normal.z, 0);
}

}  // namespace
