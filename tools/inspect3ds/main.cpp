// vantle-3ds FILE [--frame F]: loads a .3ds file through the mesh engine and prints, as
// JSON, the load's result, the objects and nodes, and the cameras, lights and meshes
// at keyframe F (default 0). Exit status 0 when the file loaded, 1 when it did not,
// 2 on a usage error.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene3d/mesh_scene.h"
#include "shell/program/help_or_version.h"
#include "tools/inspect3ds/scene_report.h"

namespace {

const char* const kUsage =
    "usage: vantle-3ds FILE [--frame F]\n"
    "Loads a .3ds scene file through the show's mesh engine and prints what it holds as JSON:\n"
    "the load's result, the objects and nodes with their tracks, and the cameras, lights and\n"
    "meshes at keyframe F. Exit status 0 when the file loaded, 1 when it did not.\n"
    "  --frame F  the keyframe to evaluate the scene at (default 0)\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    float frame = 0;
    if (answerHelpOrVersion(argc, argv, "vantle-3ds", kUsage)) return 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frame = std::strtof(argv[++i], &end);
            if (!end || *end) return usage();
        } else if (path.empty() && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();

    // The engine reads the file type from the text after the path's first '.', so the
    // file is loaded by its own name from its folder ("../x.3ds" would not pass).
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
        if (chdir(folder.c_str()) != 0) {
            std::fprintf(stderr, "vantle-3ds: cannot enter %s\n", folder.c_str());
            return 1;
        }
        path = path.substr(slash + 1);
    }

    MeshScene scene;
    scene.setOptions(3);
    const SceneError result = scene.load(path);
    scene.frame = frame;
    scene.update();
    std::fputs(sceneReport(scene, result, frame).c_str(), stdout);
    return result == SceneError::Ok ? 0 : 1;
}
