// MeshScene::update: every node's tracks into its record at the scene's frame; fields
// without a track, or whose evaluation fails, keep what they had.
#include "tests/scene3d/scene_fixtures.h"

namespace {

// Builds a scene with one animated node per kind: "Still" has no node, so it is only reachable as
// the morph target of "Moving", and the camera's node has no FOV track.
Scene3ds animatedScene() {
    Scene3ds scene;
    scene.meshes.push_back(squareMesh("Moving", {0, 0, 0}, 1, ""));
    scene.meshes.push_back(squareMesh("Still", {5, 0, 0}, 1, ""));  // has no node
    Camera3ds camera;
    camera.name = "Eye";
    camera.lens = 28;
    scene.cameras.push_back(camera);
    Light3ds lamp;
    lamp.name = "Lamp";
    lamp.colour = {0.5f, 0.5f, 0.5f};
    scene.lights.push_back(lamp);

    Node3ds moving = objectNode("Moving");
    // Linear between keys, so at frame 5 the position is (5, 10, 15) in file axes, and x reads 5.
    moving.position.keys = {{0, {0, 0, 0}, {}}, {10, {10, 20, 30}, {}}};
    // Each hide key toggles the flag: frames 5 through 15 are hidden, while 0 and 16 are not.
    moving.hide.keys = {{5}, {15}};
    moving.morph.keys = {{0, "Still", {}}};
    scene.nodes.push_back(moving);
    scene.nodes.push_back(cameraNode("Eye", {{0, {0, -5, 0}, {}}, {10, {0, -15, 0}, {}}}));  // no FOV track
    Node3ds lampNode = omniNode("Lamp", {{0, {1, 1, 1}, {}}});
    // Repeat is set on purpose; the colour test expects it to be ignored.
    lampNode.colour.mode = TrackMode3ds::Repeat;
    lampNode.colour.keys = {{0, {0, 0, 0}, {}}, {10, {1, 0.5f, 0.25f}, {}}};
    scene.nodes.push_back(lampNode);
    return scene;
}

class Update : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(loadScene(scene, animatedScene()), SceneError::Ok);
        moving = meshNamed(scene, "Moving");
        still = meshNamed(scene, "Still");
        camera = scene.firstOfKind(kindMask(ObjectKind::Camera))->camera();
        lamp = scene.light(0);
    }
    // An ASSERT here only returns from this helper, so the calling test goes on after a failed
    // update.
    void at(float frame) {
        scene.frame = frame;
        ASSERT_EQ(scene.update(), SceneError::Ok);
    }
    MeshScene scene;
    Mesh* moving = nullptr;
    Mesh* still = nullptr;
    Camera* camera = nullptr;
    Light* lamp = nullptr;
};

TEST_F(Update, PastTheLastKeyTheLastValueHolds) {
    // Every frame here is at or past frame 10, the last position key.
    for (float frame : {10.0f, 11.0f, 1000.0f}) {
        at(frame);
        EXPECT_FLOAT_EQ(moving->position.x, 10) << frame;
        EXPECT_FLOAT_EQ(moving->position.y, 30) << frame;  // file z
        EXPECT_FLOAT_EQ(camera->position.z, -15) << frame;
    }
    // Going back to frame 5 after 1000 gives the interpolated value again, so update evaluates
    // from the frame alone rather than from earlier results.
    at(5);
    EXPECT_FLOAT_EQ(moving->position.x, 5);
}

TEST_F(Update, RecordsWithoutTracksKeepTheirLoadedValues) {
    at(7);
    EXPECT_FLOAT_EQ(camera->fov, 76.36364f);  // from the 28 mm lens
    // The mesh without a node keeps the initial zero transform.
    EXPECT_EQ(still->scale.x, 0);
    EXPECT_EQ(still->rotation.w, 0);
    EXPECT_EQ(still->position.x, 0);
    // Loading evaluates the node once at frame 0, and that sets unit scale and rotation on the
    // animated mesh.
    EXPECT_EQ(moving->scale.x, 1);
    EXPECT_EQ(moving->rotation.w, 1);
}

TEST_F(Update, ColourTracksHoldTheirLastKeyInsteadOfRepeating) {
    at(25);  // a repeating position track would be at 5 here
    EXPECT_FLOAT_EQ(lamp->colour[0], 1);
    EXPECT_FLOAT_EQ(lamp->colour[1], 0.5f);
    EXPECT_FLOAT_EQ(lamp->colour[2], 0.25f);
    at(5);
    EXPECT_FLOAT_EQ(lamp->colour[0], 0.5f);
}

TEST_F(Update, HideAndMorphSetTheirFlags) {
    const std::pair<float, bool> cases[] = {{0, false}, {5, true}, {10, true}, {15, true}, {16, false}};
    for (const auto& [frame, hidden] : cases) {
        at(frame);
        EXPECT_EQ((moving->flags & MeshHidden) != 0, hidden) << frame;
        EXPECT_EQ(moving->flags & MeshMorphed, MeshMorphed) << frame;
    }
    // The morph key names "Still"; the record holds that mesh's id.
    EXPECT_EQ(moving->morph.to, still->id);
    // A hidden flag set by someone else is cleared by the next update.
    moving->flags |= MeshHidden;
    at(20);
    EXPECT_EQ(moving->flags & MeshHidden, 0);
}

TEST_F(Update, ANegativeFrameChangesNoValue) {
    at(5);
    const Vec3 position = moving->position;
    const Vec3 eye = camera->position;
    const float red = lamp->colour[0];
    // Frame -3 still returns Ok from update, yet every tracked field keeps its frame 5 value.
    at(-3);
    EXPECT_EQ(moving->position.x, position.x);
    EXPECT_EQ(camera->position.z, eye.z);
    EXPECT_EQ(lamp->colour[0], red);
}

TEST(UpdateNotLoaded, AnEmptySceneIsNotLoaded) {
    MeshScene scene;
    EXPECT_EQ(scene.update(), SceneError::NotLoaded);
    // Lookups on an unloaded scene return null instead of failing.
    EXPECT_EQ(scene.firstOfKind(0xff), nullptr);
    EXPECT_EQ(scene.light(0), nullptr);
    EXPECT_EQ(scene.findObject("anything"), nullptr);
}

TEST(UpdateNotLoaded, LoadingSetsFrameZeroValuesAndTheOptionWord) {
    MeshScene* scene = MeshScene::create();
    ASSERT_NE(scene, nullptr);
    scene->frame = 12;
    // setOptions also sets the frame back to 0, as 12 becomes 0 here.
    EXPECT_EQ(scene->setOptions(3), SceneError::Ok);
    EXPECT_EQ(scene->frame, 0);
    EXPECT_EQ(scene->options, 3);
    ASSERT_EQ(loadBytes(*scene, write3ds(animatedScene())), SceneError::Ok);
    EXPECT_EQ(scene->frame, 0);
    EXPECT_EQ(meshNamed(*scene, "Moving")->scale.y, 1);  // evaluated once at frame 0
    EXPECT_EQ(scene->destroy(), SceneError::Ok);
}

}  // namespace
