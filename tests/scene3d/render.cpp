// MeshScene::render in a real GL context (the show's hidden render window under Xvfb),
// checked by reading pixels back: what a camera sees, lights, both passes and blend
// modes, maps and sphere mapping, the view test, the hierarchy walk, the state left.
//
// Every scene here is seen by a camera 10 units down the file's -y axis; at that
// distance the 160 × 120 picture spans file x -10..10 and z -7.5..7.5, 8 pixels a unit.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>

#include "assets/texture_bank.h"
#include "scene3d/scene_render.h"
#include "tests/scene3d/scene_fixtures.h"
#include "tests/support/show_window.h"

namespace {

// The picture size, used for the viewport, for every read-back and for the pixel mapping below.
constexpr int kWidth = 160, kHeight = 120;

// Centre column 80 plus 8 pixels a unit, truncated: file x = 4 lands on column 80 + 32 = 112, x =
// -6 on column 32.
int columnOf(float fileX) { return static_cast<int>(kWidth / 2 + fileX * 8); }
// Rows run the other way from file z: z = 3 gives row 60 - 24 = 36, z = -3 gives row 84.
int rowOf(float fileZ) { return static_cast<int>(kHeight / 2 - fileZ * 8); }

// Allows 3 levels a channel, so a half intensity read as 127 or 128 both pass; `where` names the
// failing sample.
void expectColour(Rgb actual, Rgb expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 3) << where;
    EXPECT_NEAR(actual.g, expected.g, 3) << where;
    EXPECT_NEAR(actual.b, expected.b, 3) << where;
}

// A 4 × 4 texture: texel (0, 0) red, every other green. Texture coordinates
// (0.125, 0.125) sample pure red, (0.5, 0.5) pure green.
void addCornerTexture(const std::string& key) {
    // The bank outlives each test's window, so on a second call the entry is found and only its GL
    // name and upload are redone.
    TextureBank& bank = textureBank();
    NamedTexture* entry = bank.find(key);
    if (!entry) {
        NamedTexture texture;
        texture.key = key;
        texture.width = texture.height = 4;
        // RGBA, 4 bytes a texel: 16 texels, 64 bytes.
        texture.pixels.resize(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) {
            // Texel i starts at byte 4·i; only i = 0, the first texel, is made red.
            unsigned char* p = &texture.pixels[static_cast<std::size_t>(i) * 4];
            p[0] = i == 0 ? 255 : 0;
            p[1] = i == 0 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
        bank.entries.push_back(texture);
        // The pointer is taken after push_back, since the push may move earlier elements.
        entry = &bank.entries.back();
    }
    glGenTextures(1, &entry->glName);  // each test has a context of its own
    // Uploads under the GL name just generated, in the current test's context.
    bank.upload(key, 0, 0);
}

// Each test gets its own window and context, a projection matching the picture span and a cleared
// black frame; TearDown destroys the window, and with it every GL name made during the test.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VANTLE_MESSAGEBOX", "no", 1);
        ASSERT_TRUE(openTestWindow(kWidth, kHeight));
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The negative aspect mirrors the picture's x, and tan(73.74° / 2) ≈ 0.75 gives a
        // half-height of 7.5 and a half-width of 10 at distance 10, which is 8 pixels a unit.
        gluPerspective(static_cast<double>(73.74f), -4.0 / 3.0, static_cast<double>(0.01f), 100000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // GL's default global ambient of 0.2 would lift every lit pixel; with it zeroed, an unlit
        // light leaves black.
        const float noAmbient[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
        // Off by default, so an unlit quad shows GL's current colour, white; lit tests enable
        // lighting themselves.
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        // With LEQUAL a fragment at the same depth as one already drawn still passes.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_POLYGON_SMOOTH);
        glClearColor(0, 0, 0, 1);
        // Cleared once here; tests drawing several cases clear again before each one.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override { renderWindow().destroy(); }

    // Loads, updates at frame 0 and renders through camera 0.
    void draw(const Scene3ds& description, float extraTransparency = 0, unsigned char blendOver = 1) {
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        ASSERT_EQ(scene.render(0, extraTransparency, blendOver), SceneError::Ok);
        // Any GL error raised while rendering fails the test here, before the pixels are read.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        pixels = readBackBuffer(kWidth, kHeight);
    }
    // Samples the read-back picture at a file position, through columnOf and rowOf.
    Rgb at(float fileX, float fileZ) const { return pixels.at(columnOf(fileX), rowOf(fileZ)); }

    // A light straight behind the camera, for lit scenes.
    static void addHeadLight(Scene3ds& description, Colour3 colour = {1, 1, 1}) {
        Light3ds lamp;
        lamp.name = "Head";
        lamp.position = {0, -100000, 0};  // far: every vertex faces it squarely
        lamp.colour = colour;
        description.lights.push_back(lamp);
    }

    MeshScene scene;
    Pixels pixels;
};

// Black is the clear colour; white is what an unlit, material-less quad shows.
const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

TEST_F(Render, TheCameraSeesAQuadWhereItMust) {
    struct Case {
        float roll;
        float seenX, seenZ;  // where the quad at file x = 4 appears, in file units
    };
    // A roll of 90 degrees turns the picture a quarter: the right side goes up.
    const Case cases[] = {{0, 4, 0}, {90, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        // Each case draws into the same buffer, so the previous case's quad must be wiped first.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Scene3ds description;
        // Half side 1 at x = 4: the quad covers x 3..5 and z -1..1, so the centre and the mirrored
        // spot stay black.
        description.meshes.push_back(squareMesh("Square", {4, 0, 0}, 1, ""));
        description.nodes.push_back(objectNode("Square"));
        addFrontCamera(description, "Eye", 10, c.roll);
        draw(description);
        expectColour(at(c.seenX, c.seenZ), kWhite, "quad");
        // Checks the quad is not mirrored: with a roll of 90 this is (0, -4), below the centre.
        expectColour(at(-c.seenX, -c.seenZ), kBlack, "opposite side");
        expectColour(at(0, 0), kBlack, "centre");
    }
}

TEST_F(Render, ALightLightsAndItsAbsenceDoesNot) {
    for (bool withLight : {true, false}) {
        SCOPED_TRACE(withLight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Each case starts with GL_LIGHT0 off, so the second case cannot inherit the first case's
        // light.
        glDisable(GL_LIGHT0);  // the engine never disables a light it enabled
        Scene3ds description;
        description.materials.push_back(plainMaterial("WHITE", {1, 1, 1}));
        description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 2, "WHITE"));
        description.nodes.push_back(objectNode("Square"));
        addFrontCamera(description);
        if (withLight) addHeadLight(description);
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        glEnable(GL_LIGHTING);
        scene.enableLight(0);
        ASSERT_EQ(scene.render(0, 0, 1), SceneError::Ok);
        pixels = readBackBuffer(kWidth, kHeight);
        // With no light in the scene and no global ambient, the square gets no light at all and
        // stays black.
        expectColour(at(0, 0), withLight ? kWhite : kBlack, "centre");
        // enableLight(0) on a scene without lights must leave GL_LIGHT0 off.
        EXPECT_EQ(glIsEnabled(GL_LIGHT0), withLight ? GL_TRUE : GL_FALSE);
    }
}

TEST_F(Render, TheFirstEightLightsFeedGlInObjectOrder) {
    Scene3ds description;
    // Ten lights for eight GL lights: lights 8 and 9 have no GL light to feed.
    for (int i = 0; i < 10; ++i) {
        Light3ds lamp;
        lamp.name = "L" + std::to_string(i);
        lamp.position = {static_cast<float>(i), 0, 0};
        // Each light's red component, 0.05·i, tells which scene light ended up in which GL light.
        lamp.colour = {0.05f * static_cast<float>(i), 0, 0};
        // Only light 3 is a spot; the checks below expect GL cutoff 20 and exponent 0.5 from these
        // values.
        if (i == 3) lamp.spot = Spot3ds{{3, 5, 0}, 10, 40};
        description.lights.push_back(lamp);
    }
    addFrontCamera(description);
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    // Changed after loading, so the value must be read when rendering, not copied at load time.
    scene.light(2)->attenuation = 0.9f;
    // Indices -1, 8 and 9 are out of range for the GL lights; the render that follows must still
    // succeed.
    for (int i = -1; i <= 9; ++i) scene.enableLight(i);
    glMatrixMode(GL_MODELVIEW);
    ASSERT_EQ(scene.render(0, 0, 1), SceneError::Ok);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const GLenum light = static_cast<GLenum>(GL_LIGHT0 + i);
        EXPECT_TRUE(glIsEnabled(light));
        float diffuse[4], specular[4], attenuation, cutoff, exponent;
        glGetLightfv(light, GL_DIFFUSE, diffuse);
        glGetLightfv(light, GL_SPECULAR, specular);
        glGetLightfv(light, GL_CONSTANT_ATTENUATION, &attenuation);
        glGetLightfv(light, GL_SPOT_CUTOFF, &cutoff);
        glGetLightfv(light, GL_SPOT_EXPONENT, &exponent);
        EXPECT_FLOAT_EQ(diffuse[0], 0.05f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(specular[0], diffuse[0]);
        EXPECT_FLOAT_EQ(diffuse[3], 1);
        EXPECT_FLOAT_EQ(attenuation, i == 2 ? 0.9f : 1.0f);
        // 180 is GL's cutoff for a light that is not a spot.
        EXPECT_FLOAT_EQ(cutoff, i == 3 ? 20 : 180);
        EXPECT_FLOAT_EQ(exponent, i == 3 ? 0.5f : 0);
        // Positions are taken through the camera's view: file x = i lies at eye x = -i.
        float position[4];
        glGetLightfv(light, GL_POSITION, position);
        EXPECT_NEAR(position[0], -static_cast<float>(i), 1e-4);
        // The lights lie on file y = 0, ten units ahead of the camera, which is eye z = -10.
        EXPECT_NEAR(position[2], -10, 1e-4);
        // w = 1: every light is fed as a positional light.
        EXPECT_FLOAT_EQ(position[3], 1);
    }
}

TEST_F(Render, TheTransparentPassBlendsOverWhatTheOpaquePassDrew) {
    struct Case {
        unsigned char blendOver;
        float extraTransparency;
        Rgb expected;
    };
    const Case cases[] = {
        {1, 0, {191, 128, 128}},  // 0.5 · white + 0.5 · (0.5, 0, 0)
        {0, 0, {255, 128, 128}},  // (0.5, 0, 0) + 0.5 · white
        {0, 1, {128, 0, 0}},      // alpha 1 - (1 + 0.5) < 0 adds nothing
    };
    for (const Case& c : cases) {
        // One number for both inputs in the trace, e.g. blendOver 0 with extra 1 shows as 1.
        SCOPED_TRACE(static_cast<int>(c.blendOver) * 10 + static_cast<int>(c.extraTransparency));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Scene3ds description;
        // Transparency 50 gives the glass alpha 0.5, the weight used in the expected colours.
        description.materials.push_back(plainMaterial("GLASS", {1, 1, 1}, 50));
        description.materials.push_back(plainMaterial("DARKRED", {0.5f, 0, 0}));
        // The glass is nearer and comes first: drawn in one pass with depth writes it
        // would hide the red square behind it.
        description.meshes.push_back(squareMesh("Glass", {0, -5, 0}, 2, "GLASS"));
        description.meshes.push_back(squareMesh("Red", {0, 0, 0}, 2, "DARKRED"));
        description.nodes.push_back(objectNode("Glass"));
        description.nodes.push_back(objectNode("Red"));
        addFrontCamera(description);
        addHeadLight(description);
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        // The cases rely on the load having flagged this scene with optionTransparent.
        ASSERT_TRUE(scene.options & optionTransparent);
        glEnable(GL_LIGHTING);
        scene.enableLight(0);
        ASSERT_EQ(scene.render(0, c.extraTransparency, c.blendOver), SceneError::Ok);
        pixels = readBackBuffer(kWidth, kHeight);
        expectColour(at(0, 0), c.expected, "centre");
        // The state left behind.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        // Starts at the opposite of the expected value so a query that writes nothing fails.
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites, GL_TRUE);
        // Starts at 1 for the same reason: only a query reporting 0 passes.
        GLint twoSided = 1;
        glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
        EXPECT_EQ(twoSided, 0);
    }
}

TEST_F(Render, AnOpaqueSceneLeavesTheDepthMaskAlone) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Square"));
    addFrontCamera(description);
    // Depth writes off and blending on before the call: an opaque-only render must leave the mask
    // as found, yet blending is expected off afterwards.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    draw(description);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Culling is expected on after any successful render, whether or not a transparent pass ran.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // The interleaved array's client arrays stay enabled.
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

// The model-view matrix is not restored: it is left as the camera's view followed by the
// last mesh's translation, rotation (radians turned into degrees as angle × 180 × 1/pi,
// in single precision) and scale. The same GL calls made here must give it bit for bit.
TEST_F(Render, TheModelViewLeftBehindIsTheViewAndTheLastTransform) {
    struct Case {
        float roll;
        Quat rotation;
    };
    const Case cases[] = {
        {0, fromAngleAxis(0.00684799906f, {0, 1, 0})},
        {30, fromAngleAxis(1.2345f, {0.6f, 0, 0.8f})},
        {-45, fromAngleAxis(2.71828f, {0, 0.8f, 0.6f})},
        {10, fromAngleAxis(0.3f, {1, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        Scene3ds description;
        description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
        description.nodes.push_back(objectNode("Square"));
        addFrontCamera(description, "Eye", 10, c.roll);
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        // The mesh's fields are overwritten after loading; the expected matrix assumes render
        // draws with them as set here.
        Mesh& mesh = *meshNamed(scene, "Square");
        mesh.position = {0.5f, -0.25f, 2};
        mesh.rotation = c.rotation;
        mesh.scale = {1.5f, 2, 0.75f};
        ASSERT_EQ(scene.render(0, 0, 1), SceneError::Ok);
        float left[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, left);

        // The camera is read from the loaded scene, so the expected matrix uses the engine's own
        // camera values, not the description's.
        const Camera& eye = *scene.firstOfKind(kindMask(ObjectKind::Camera))->camera();
        float angle;
        Vec3 axis;
        toAngleAxis(mesh.rotation, angle, axis);
        glLoadIdentity();
        // The roll is applied first, about -z, so it turns the whole view after the look-at.
        glRotatef(eye.roll, 0, 0, -1);
        gluLookAt(eye.position.x, eye.position.y, eye.position.z, eye.target.x, eye.target.y, eye.target.z, 0, 1, 0);
        glTranslatef(0.5f, -0.25f, 2);
        glRotatef(angle * 180 * 0.3183098861837697f, axis.x, axis.y, axis.z);
        glScalef(1.5f, 2, 0.75f);
        float expected[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, expected);
        // Exact float equality, element by element, with the index in the failure message.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(left[i], expected[i]) << i;
    }
}

// A node with position keys and no rotation track keeps the zero quaternion, which names
// no rotation (vantle-3ds reports (0, 0, 0, 0)); the renderer
// draws such a mesh with the identity rotation, under the view, its translation and its
// scale alone, and the mesh is seen.
TEST_F(Render, AMeshWithoutARotationTrackIsDrawnUnrotated) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    Node3ds node = objectNode("Square");
    // At frame 0 the square sits at (2, 0, 1); with half side 1 it covers x 1..3 and z 0..2,
    // sampled at column 96, row 52.
    node.position.keys = {{0, {2, 0, 1}, {}}, {10, {4, 0, 1}, {}}};
    // Leaves the node with position keys only.
    node.rotation.keys.clear();
    description.nodes.push_back(node);
    addFrontCamera(description);
    draw(description);
    const Mesh& mesh = *meshNamed(scene, "Square");
    EXPECT_EQ(mesh.rotation.w, 0);
    EXPECT_EQ(mesh.rotation.x, 0);
    EXPECT_EQ(mesh.rotation.y, 0);
    EXPECT_EQ(mesh.rotation.z, 0);
    expectColour(at(2, 1), kWhite, "the square at its position");
    expectColour(at(-2, -1), kBlack, "opposite");
    float left[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, left);
    const Camera& eye = *scene.firstOfKind(kindMask(ObjectKind::Camera))->camera();
    glLoadIdentity();
    glRotatef(eye.roll, 0, 0, -1);
    gluLookAt(eye.position.x, eye.position.y, eye.position.z, eye.target.x, eye.target.y, eye.target.z, 0, 1, 0);
    // No glRotatef between translation and scale: the identity rotation contributes nothing.
    glTranslatef(mesh.position.x, mesh.position.y, mesh.position.z);
    glScalef(mesh.scale.x, mesh.scale.y, mesh.scale.z);
    float expected[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(left[i], expected[i]) << i;
}

TEST_F(Render, MapsTextureCoordinatesAndSphereMapping) {
    addCornerTexture("CORNER");
    // Only the generation mode is set here; after rendering, generation is expected off again.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    Scene3ds description;
    Material3ds plain = plainMaterial("PLAIN", {1, 1, 1});
    Material3ds textured = plainMaterial("TEXTURED", {1, 1, 1});
    textured.textureMap = Map3ds{"CORNER"};
    Material3ds chrome = plainMaterial("CHROME", {1, 1, 1});
    chrome.reflectionMap = Map3ds{"CORNER"};
    // The chrome material also names a texture map that is never added to the bank; the reflection
    // map is expected to win.
    chrome.textureMap = Map3ds{"IGNORED"};
    description.materials = {plain, textured, chrome};
    // Three squares of half side 1.5 at x -6, 0 and 6, far enough apart that the sampled centres
    // never touch a neighbour.
    for (const auto& [name, x, material] : {std::tuple{"Plain", -6.0f, "PLAIN"}, std::tuple{"Textured", 0.0f, "TEXTURED"},
                                            std::tuple{"Chrome", 6.0f, "CHROME"}}) {
        Mesh3ds mesh = squareMesh(name, {x, 0, 0}, 1.5f, material);
        // Every corner at (0.125, 0.125) samples only the red texel, so the textured square must
        // be red throughout.
        for (Uv3ds& uv : mesh.uvs) uv = {0.125f, 0.125f};
        description.meshes.push_back(mesh);
        description.nodes.push_back(objectNode(name));
    }
    addFrontCamera(description);
    // Bound before the call: an untextured mesh drawn with texturing on would show it.
    glBindTexture(GL_TEXTURE_2D, textureBank().find("CORNER")->glName);
    draw(description);
    expectColour(at(-6, 0), kWhite, "untextured");
    expectColour(at(0, 0), {255, 0, 0}, "texture coordinates");
    // Sphere mapping replaces those coordinates: a normal facing the eye reflects straight back,
    // giving s = t = 0.5, the green texels.
    expectColour(at(6, 0), {0, 255, 0}, "sphere map");
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));  // as the last mesh needed it
}

TEST_F(Render, AMeshWithoutMaterialIsDrawnWithTheDefaultOne) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Bare", {0, 0, 0}, 2, ""));
    // This mesh gets no node, so it must never be drawn.
    description.meshes.push_back(squareMesh("NoNode", {5, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Bare"));
    addFrontCamera(description);
    // Half-bright, so GL's default ambient and diffuse add to 0.5 instead of saturating.
    addHeadLight(description, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
    glEnable(GL_LIGHTING);
    scene.enableLight(0);
    ASSERT_EQ(scene.render(0, 0, 1), SceneError::Ok);
    pixels = readBackBuffer(kWidth, kHeight);
    // GL's default colours: 0.5 · ambient 0.2 + 0.5 · diffuse 0.8.
    expectColour(at(0, 0), {128, 128, 128}, "default material");
    expectColour(at(5, 0), kBlack, "a mesh without a node is never drawn");
    // drawn counts the times a mesh was drawn: 0 without a node, exactly 1 for one render.
    EXPECT_EQ(meshNamed(scene, "NoNode")->drawn, 0);
    EXPECT_EQ(meshNamed(scene, "Bare")->drawn, 1);
}

TEST_F(Render, TheViewTestFlagsMeshesOutOfSightUntilTheNextUpdate) {
    Scene3ds description;
    // File y = -20 puts this square 10 units behind the camera at y = -10.
    description.meshes.push_back(squareMesh("Behind", {0, -20, 0}, 1, ""));
    description.meshes.push_back(squareMesh("Ahead", {0, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Behind"));
    description.nodes.push_back(objectNode("Ahead"));
    addFrontCamera(description);
    draw(description);
    EXPECT_EQ(meshNamed(scene, "Behind")->flags & MeshHidden, MeshHidden);
    EXPECT_EQ(meshNamed(scene, "Ahead")->flags & MeshHidden, 0);
    // The next update clears the hidden flag the view test set during rendering.
    ASSERT_EQ(scene.update(), SceneError::Ok);
    EXPECT_EQ(meshNamed(scene, "Behind")->flags & MeshHidden, 0);
}

TEST(ViewTest, RejectsOnlyBoxesSurelyOutOfSight) {
    struct Case {
        const char* what;
        Vec3 lo, hi;  // the box in eye space (the view is the identity)
        bool visible;
    };
    // Each case names its box; the near limit of 0.1 and the sideways bounds come from the cases'
    // own labels.
    const Case cases[] = {
        {"ahead", {-1, -1, -11}, {1, 1, -9}, true},
        {"behind the eye", {-1, -1, 1}, {1, 1, 3}, false},
        {"nearer than 0.1", {-1, -1, -0.05f}, {1, 1, 0}, false},
        {"straddling the eye", {-1, -1, -2}, {1, 1, 2}, true},
        {"far right", {12, -1, -11}, {13, 1, -10}, false},
        {"far left", {-13, -1, -11}, {-12, 1, -10}, false},
        {"far above", {-1, 12, -11}, {1, 13, -10}, false},
        {"far below", {-1, -13, -11}, {1, -12, -10}, false},
        {"wide beside, but reaching in", {5, -1, -11}, {15, 1, -10}, true},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        // The corners in a fixed order; corner 5 is (hi.x, hi.y, hi.z).
        const Vec3 corners[8] = {{c.lo.x, c.hi.y, c.lo.z}, {c.lo.x, c.hi.y, c.hi.z}, {c.lo.x, c.lo.y, c.hi.z},
                                 {c.lo.x, c.lo.y, c.lo.z}, {c.hi.x, c.hi.y, c.lo.z}, {c.hi.x, c.hi.y, c.hi.z},
                                 {c.hi.x, c.lo.y, c.hi.z}, {c.hi.x, c.lo.y, c.lo.z}};
        mesh.box = std::make_unique<MeshBox>();
        std::copy(std::begin(corners), std::end(corners), mesh.box->corners);
        // With the identity view the eye-space corners equal the given corners.
        EXPECT_EQ(viewTest(mesh, identityMatrix()), c.visible) << c.what;
        // Eye corners are expected filled in every case, rejected boxes included; corner 5's x
        // must equal hi.x.
        EXPECT_EQ(mesh.box->eyeCorners[5].x, c.hi.x) << c.what;
    }
}

TEST_F(Render, NoCameraTouchesNothing) {
    Scene3ds description;
    description.meshes.push_back(squareMesh("Square", {0, 0, 0}, 1, ""));
    description.nodes.push_back(objectNode("Square"));
    // The scene does have a camera, at index 0; the calls below ask for indices 1, 3 and -1.
    addFrontCamera(description);
    ASSERT_EQ(loadScene(scene, description), SceneError::Ok);

    // A blue clear, so anything drawn would show against it.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // State a render would change: a light position, a translation, blending, texturing and
    // culling.
    const float position[4] = {7, 8, 9, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glTranslatef(1, 2, 3);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    for (int index : {1, 3, -1}) EXPECT_EQ(scene.render(index, 0, 1), SceneError::NoCamera) << index;

    float matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // Elements 12 to 14 of the column-major matrix hold the translation set above.
    EXPECT_EQ(matrix[12], 1);
    EXPECT_EQ(matrix[13], 2);
    EXPECT_EQ(matrix[14], 3);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    float light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    EXPECT_EQ(light[0], 7);
    pixels = readBackBuffer(kWidth, kHeight);
    expectColour(at(0, 0), {0, 0, 255}, "nothing drawn");
    EXPECT_EQ(meshNamed(scene, "Square")->drawn, 0);
}

// Hierarchy: a node's transform carries to its first children, siblings are pushed and
// popped so that one does not move the next, and a mesh of the other pass adds nothing.
TEST_F(Render, TheHierarchyWalk) {
    struct Case {
        const char* what;
        bool transparentParent;
        Rgb atParent;            // the parent's own place, file x = 5
        Rgb childUnmoved;        // child A where it would be without the parent: (0, 3)
        Rgb childMoved;          // child A under the parent's transform: (5, 3)
        Rgb secondChildMoved;    // child B under the parent's transform: (5, -3)
    };
    // Grey is the half-transparent glass over the black clear; red is a lit red child.
    const Rgb red{255, 0, 0}, grey{128, 128, 128};
    const Case cases[] = {
        {"dummy parent", false, kBlack, kBlack, red, red},
        {"transparent parent, opaque children", true, grey, red, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Scene3ds description;
        description.materials.push_back(plainMaterial("RED", {1, 0, 0}));
        description.materials.push_back(plainMaterial("GLASS", {1, 1, 1}, 50));
        description.meshes.push_back(squareMesh("A", {0, 0, 0}, 1, "RED"));
        description.meshes.push_back(squareMesh("B", {0, 0, 0}, 1, "RED"));
        Node3ds parent = c.transparentParent ? objectNode("Glass") : dummyNode("Parent");
        if (c.transparentParent) description.meshes.push_back(squareMesh("Glass", {0, 0, 0}, 1, "GLASS"));
        // Id 0 is what the children's parent argument refers to.
        parent.id = 0;
        // The parent's only key moves it, and any child under its transform, to file x = 5.
        parent.position.keys = {{0, {5, 0, 0}, {}}};
        Node3ds a = objectNode("A", 0);
        // Child A sits 3 above its parent, child B 3 below.
        a.position.keys = {{0, {0, 0, 3}, {}}};
        Node3ds b = objectNode("B", 0);
        b.position.keys = {{0, {0, 0, -3}, {}}};
        description.nodes = {parent, b, a};  // A, the later, heads the child list
        addFrontCamera(description);
        addHeadLight(description);
        ASSERT_EQ(loadScene(scene, description), SceneError::Ok);
        glEnable(GL_LIGHTING);
        scene.enableLight(0);
        // Light 0 is enabled and lighting turned on so the red and glass materials show their
        // colours.
        ASSERT_EQ(scene.render(0, 0, 1), SceneError::Ok);
        pixels = readBackBuffer(kWidth, kHeight);
        expectColour(at(5, 0), c.atParent, "parent");
        expectColour(at(0, 3), c.childUnmoved, "child A without the parent's transform");
        expectColour(at(5, 3), c.childMoved, "child A with it");
        expectColour(at(5, -3), c.secondChildMoved, "child B with it");
    }
}

}  // namespace
