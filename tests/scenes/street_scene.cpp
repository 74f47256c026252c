// The street scene: the poem's stages over frame sequences (slide-in, the rest between
// 8000 and 16000 ms that keeps the gathered steps, the zoom, the four-line limit), and
// frames read back while the show runs: the backdrop's top three quarters, the star
// outlined only when the scene has a mesh named exactly "Stern01", and a star scene
// without a camera or without its file.
#include "scenes/street_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/texture_bank.h"
#include "tests/scene3d/scene_fixtures.h"
#include "tests/scenes/data_variant.h"
#include "tests/scenes/scene_show.h"

namespace {

// Frames of `deltaMs` from the scene's clock `from` up to `to`.
void runFrames(StreetScene::State& scene, int to, int deltaMs) {
    while (scene.sceneMs + deltaMs <= to)
        StreetScene::advance(scene, deltaMs, static_cast<float>(deltaMs) * 0.08f);
}

TEST(StreetSceneUpdate, PoemStagesFollowTheGatheredStepsAcrossTheRest) {
    // 25 ms frames are 2 steps: a stage is due every 16 frames (32 steps > 30), that is
    // every 400 ms, counted from the first frame after 3500 ms.
    struct Case {
        int sceneMs;
        int poemStage;
        float stepAccumulator;
        float angle0, angle3;
        float scale0, scale3;
    };
    const Case cases[] = {
        {3500, 0, 0, 0, 0, 1, 1},                       // not yet
        {3525, 0, 2, 0.02f, 0, 1, 1},                   // line 0 starts sliding
        {3900, 1, 0, 0.32f, 0, 1, 1},
        {4700, 3, 0, 0.96f, 0.02f, 1, 1},               // line 3 starts
        {5475, 3, 30, 1.571f, 0.64f, 1, 1},             // line 0 has stopped at 1.571
        {7975, 3, 6, 1.571f, 1.571f, 1, 1},             // last frame of the slide-in
        {12000, 3, 6, 1.571f, 1.571f, 1, 1},            // at rest: the 6 steps are kept
        {16000, 3, 6, 1.571f, 1.571f, 1, 1},
        {16300, 3, 30, 1.571f, 1.571f, 1, 1},           // 30 is not above 30
        {16325, 4, 0, 1.571f, 1.571f, 1.025f, 1},       // line 0 zooms from this frame
        {17525, 7, 0, 1.571f, 1.571f, 2.225f, 1.025f},  // stage 7: every line zooms
        {18325, 7, 0, 1.571f, 1.571f, 3.025f, 1.825f},  // the stage stays 7
    };
    StreetScene::State scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneMs);
        runFrames(scene, c.sceneMs, 25);
        ASSERT_EQ(scene.sceneMs, c.sceneMs);
        EXPECT_EQ(scene.poemStage, c.poemStage);
        EXPECT_NEAR(scene.stepAccumulator, c.stepAccumulator, 1e-4f);
        EXPECT_NEAR(scene.lineAngle[0], c.angle0, 1e-4f);
        EXPECT_NEAR(scene.lineAngle[3], c.angle3, 1e-4f);
        EXPECT_NEAR(scene.lineScale[0], c.scale0, 1e-4f);
        EXPECT_NEAR(scene.lineScale[3], c.scale3, 1e-4f);
        EXPECT_LE(StreetScene::lastDrawnLine(scene), 3);
        EXPECT_EQ(StreetScene::lastDrawnLine(scene), std::min(c.poemStage, 3));
        EXPECT_NEAR(scene.starFrame, 0.06666667f * 0.08f * static_cast<float>(c.sceneMs), 5e-3f);
    }
}

TEST(StreetSceneUpdate, LineAlphaIsTheSlideUntil16000ThenTwoLessTheScale) {
    StreetScene::State scene;
    runFrames(scene, 5000, 25);  // lines 0, 1 and 3 at angles 1.2, 0.9 and 0.26
    EXPECT_NEAR(StreetScene::lineAlpha(scene, 0), std::sin(1.2f), 1e-4f);
    EXPECT_NEAR(StreetScene::lineAlpha(scene, 1), std::sin(0.9f), 1e-4f);
    EXPECT_NEAR(StreetScene::lineAlpha(scene, 3), std::sin(0.26f), 1e-4f);

    // A frame that jumps the end of the slide-in freezes the angles, and with them the
    // partial alpha, until 16000 ms; from then on a line not zooming is fully opaque.
    StreetScene::advance(scene, 4000, 320.0f);
    EXPECT_EQ(scene.sceneMs, 9000);
    EXPECT_NEAR(StreetScene::lineAlpha(scene, 1), std::sin(0.9f), 1e-4f);
    runFrames(scene, 15975, 25);
    EXPECT_NEAR(StreetScene::lineAlpha(scene, 1), std::sin(0.9f), 1e-4f);
    runFrames(scene, 16000, 25);
    EXPECT_EQ(StreetScene::lineAlpha(scene, 1), 1.0f);
    // Zooming past scale 2 takes the alpha below 0 (GL clamps it).
    runFrames(scene, 20000, 25);
    EXPECT_LT(StreetScene::lineAlpha(scene, 0), 0.0f);
}

// The GL tests' star scenes: a white square named `mesh`, lit from the camera ten units
// in front of it, with its material named `material` (materials come first in the file).
std::vector<std::uint8_t> squareStarScene(const std::string& mesh, const std::string& material,
                                          bool withCamera) {
    Scene3ds scene;
    Material3ds white = plainMaterial(material, {1, 1, 1});
    white.ambient = {1, 1, 1};
    scene.materials.push_back(white);
    scene.meshes.push_back(squareMesh(mesh, {0, 0, 0}, 4, material));
    scene.nodes.push_back(objectNode(mesh));
    Light3ds lamp;
    lamp.name = "Lamp";
    lamp.position = {0, -10, 0};
    lamp.colour = {1, 1, 1};
    scene.lights.push_back(lamp);
    scene.nodes.push_back(omniNode("Lamp", {{0, lamp.position, {}}}));
    if (withCamera) addFrontCamera(scene);
    return write3ds(scene);
}

// The street picture's mean colour channel over a box of texels around (u, v), as the
// street scene shows it under its warm tint.
double streetUnderTint(const NamedTexture& street, float u, float v, int halfWidth, int halfHeight, int channel) {
    const float tint[3] = {1.0f, 0.95f, 0.71f};
    const int cx = static_cast<int>(u * static_cast<float>(street.width));
    const int cy = static_cast<int>(v * static_cast<float>(street.height));
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, cy - halfHeight); y <= std::min(street.height - 1, cy + halfHeight); ++y) {
        for (int x = std::max(0, cx - halfWidth); x <= std::min(street.width - 1, cx + halfWidth); ++x) {
            sum += street.pixels[(static_cast<std::size_t>(y) * street.width + x) * 4 + channel];
            ++count;
        }
    }
    return sum / count * 0.75 + 255.0 * tint[channel] * 0.25;
}

int channelOf(Rgb c, int channel) { return channel == 0 ? c.r : channel == 1 ? c.g : c.b; }

// Runs the show on `data` into state 5 as the real credits scene leaves it and draws the
// street's first frame at 111520 ms (scene time 20: the poem is still invisible).
void firstStreetFrame(OfflineShow& show, const DataVariant& data) {
    ASSERT_TRUE(show.start(160, 120, 1, data.path()));
    runUpToSwitch(show, 111500);
    ASSERT_EQ(show.frameAt(111520), 5);
}

TEST(StreetSceneShow, TheBackdropShowsTheTopThreeQuartersOfTheStreetUnderTheTint) {
    DataVariant data;
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(data.remove("stern.3ds"));
    OfflineShow show;
    ASSERT_NO_FATAL_FAILURE(firstStreetFrame(show, data));
    const Pixels frame = show.pixels();
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE) << "left as the scene before left it";

    // Each screen row shows the street's row at the same height v = y (not y / 0.75):
    // compare the rows' mean colours with the picture's, through the warm tint.
    const NamedTexture* street = textureBank().find("STRASSE");
    ASSERT_NE(street, nullptr);
    double worstShown = 0, worstSqueezed = 0;
    for (int y = overlayRow(frame, 0.05f); y < overlayRow(frame, 0.70f); y += 4) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(frame.height) * 0.75f;
        for (int channel = 0; channel < 3; ++channel) {
            double screen = 0;
            for (int x = 0; x < frame.width; ++x) screen += channelOf(frame.at(x, y), channel);
            screen /= frame.width;
            const int wholeRow = street->width / 2;
            worstShown = std::max(worstShown, std::abs(screen - streetUnderTint(*street, 0.5f, v, wholeRow, 0, channel)));
            worstSqueezed = std::max(
                worstSqueezed, std::abs(screen - streetUnderTint(*street, 0.5f, v / 0.75f, wholeRow, 0, channel)));
        }
    }
    EXPECT_LT(worstShown, 8.0);
    EXPECT_GT(worstSqueezed, 2 * worstShown) << "the comparison tells the two mappings apart";

    show.runTo(136000, 2);
    EXPECT_EQ(timeline().state, 6) << "the show runs on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct OutlineCase {
    const char* label;
    const char* mesh;
    const char* material;
    bool outlined;
};

void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.label; }

class StreetSceneOutline : public testing::TestWithParam<OutlineCase> {};

// The square's diagonal edge runs through the picture's centre: black when outlined,
// the lit square otherwise.
TEST_P(StreetSceneOutline, OnlyAMeshNamedExactlyStern01IsOutlined) {
    const OutlineCase& c = GetParam();
    DataVariant data;
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(data.replace("stern.3ds", squareStarScene(c.mesh, c.material, true)));
    OfflineShow show;
    ASSERT_NO_FATAL_FAILURE(firstStreetFrame(show, data));
    const Pixels frame = show.pixels();
    int darkest = 255;
    for (int y = 58; y <= 62; ++y)
        for (int x = 78; x <= 82; ++x) darkest = std::min(darkest, brightest(frame.at(x, y)));
    // Black under the tint is (64, 61, 45); the lit square under it is far brighter.
    if (c.outlined) {
        EXPECT_LE(darkest, 70);
    } else {
        EXPECT_GE(darkest, 180);
    }
    EXPECT_GE(brightest(frame.at(80 + 20, 60 + 10)), 180) << "the square, drawn over the street";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Names, StreetSceneOutline,
                         testing::Values(OutlineCase{"Stern01", "Stern01", "White", true},
                                         OutlineCase{"AnotherName", "Stern02", "White", false},
                                         OutlineCase{"LowerCase", "stern01", "White", false},
                                         // The material of that name comes first in the
                                         // object list, and it is not a mesh.
                                         OutlineCase{"MaterialFirst", "Stern01", "Stern01", false}),
                         [](const testing::TestParamInfo<OutlineCase>& param) { return std::string(param.param.label); });

TEST(StreetSceneShow, AStarSceneWithoutACameraLeavesTheStreet) {
    DataVariant data;
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(data.replace("stern.3ds", squareStarScene("Stern01", "White", false)));
    OfflineShow show;
    ASSERT_NO_FATAL_FAILURE(firstStreetFrame(show, data));
    const Pixels frame = show.pixels();
    // No square and no outline at the centre: the street under the tint.
    const NamedTexture* street = textureBank().find("STRASSE");
    ASSERT_NE(street, nullptr);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(channelOf(frame.at(80, 60), channel), streetUnderTint(*street, 0.5f, 0.375f, 8, 8, channel), 16);
    show.runTo(136000, 2);
    EXPECT_EQ(timeline().state, 6) << "the show runs on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
