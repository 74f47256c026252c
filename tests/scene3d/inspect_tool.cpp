// vantle-3ds: the JSON report of a scene file at a chosen keyframe, and its exit codes.
#include <string>

#include "tests/scene3d/scene_fixtures.h"
#include "tests/support/run_process.h"

namespace {

// The tool is run from the build folder named at compile time.
const std::string kTool = std::string(VANTLE_BINARY_DIR) + "/vantle-3ds";

// A failed write is recorded as a non-fatal failure, and the path is still returned.
std::string writeScene(const std::vector<std::uint8_t>& bytes) {
    const std::string path = freshFolder() + "/scene.3ds";
    EXPECT_TRUE(writeFileBytes(path, bytes));
    return path;
}

// The quoted mesh name exercises JSON escaping. The position keys go from 0 at frame 0 to 10 at
// frame 10, so frame 5 is expected to report [5, 0, 0].
Scene3ds inspectedScene() {
    Scene3ds scene;
    Material3ds stone = plainMaterial("STONE", {1, 1, 1});
    stone.textureMap = Map3ds{"STONE.JPG"};
    stone.reflectionMap = Map3ds{"CHROME"};
    scene.materials.push_back(stone);
    scene.meshes.push_back(squareMesh("Box \"one\"", {0, 0, 0}, 1, "STONE"));
    Light3ds lamp;
    lamp.name = "Lamp";
    lamp.colour = {0.25f, 0.5f, 1};
    scene.lights.push_back(lamp);
    scene.range = FrameRange3ds{5, 95};
    Node3ds box = objectNode("Box \"one\"");
    // Loop mode should appear in the report as "loop".
    box.position.mode = TrackMode3ds::Loop;
    box.position.keys = {{0, {0, 0, 0}, {}}, {10, {10, 0, 0}, {}}};
    scene.nodes.push_back(box);
    // The camera supplies the cameraTarget node and the fov that the report must contain.
    addFrontCamera(scene);
    return scene;
}

// The tool path is argv[0], and the test's arguments follow it unchanged.
ProcessResult runTool(std::vector<std::string> arguments) {
    ProcessRequest request;
    request.argv = {kTool};
    request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
    return runProcess(request);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InspectTool, ReportsObjectsNodesAndTheStateAtAFrame) {
    const std::string path = writeScene(write3ds(inspectedScene()));
    // Frame 5 is the range start as well as the halfway key.
    const ProcessResult run = runTool({path, "--frame", "5"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string& json = run.out;
    for (const char* part : {"\"result\": \"Ok\"", "\"start\": 5", "\"end\": 95", "\"name\": \"Box \\\"one\\\"\"",
                             "\"vertices\": 4", "\"faces\": 2", "\"min\": [-1, -1, 0]", "\"textureMap\": \"STONE.JPG\"",
                             "\"reflectionMap\": \"CHROME\"", "\"bumpMap\": null", "\"kind\": \"cameraTarget\"",
                             "\"mode\": \"loop\"", "\"frame\": 5", "\"position\": [5, 0, 0]", "\"fov\": 63",
                             "\"colour\": [0.25, 0.5, 1]", "\"rotation\": [1, 0, 0, 0]", "\"scale\": [1, 1, 1]"}) {
        // Each fragment is checked separately; a miss prints the fragment and the whole report.
        EXPECT_TRUE(contains(json, part)) << part << "\n" << json;
    }
    // Balanced and closed.
    int depth = 0;
    // Tracks whether the scan is inside a string, so that brackets and quotes within names are not
    // counted.
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // A backslash skips the next character, so the escaped quotes in Box "one" do not end
            // the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        // A closing bracket must never come before its opener.
        ASSERT_GE(depth, 0);
    }
    // Every opened object or array must be closed by the end.
    EXPECT_EQ(depth, 0);
}

TEST(InspectTool, ExitCodes) {
    std::vector<std::uint8_t> old = write3ds(inspectedScene());
    // Changing this one byte of the written file must make the tool refuse it with OldVersion.
    old[28] = 1;
    const std::string oldPath = writeScene(old);
    const ProcessResult failed = runTool({oldPath});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(contains(failed.out, "\"result\": \"OldVersion\"")) << failed.out;
    // Usage errors, no arguments or a frame that is not a number, exit with 2; failures to read a
    // scene exit with 1.
    EXPECT_EQ(runTool({}).exitCode, 2);
    EXPECT_EQ(runTool({oldPath, "--frame", "x"}).exitCode, 2);
    const ProcessResult missing = runTool({"/nonexistent/scene.3ds"});
    // A file that cannot be opened counts as a failed scene, not a usage error.
    EXPECT_EQ(missing.exitCode, 1);
}

}  // namespace
