// Benchmark: the show's frame time per timeline state, rendered offline by vantle-capture
// (--frame-times) at 800 x 600 and 1440 x 1080, and for an 800 x 600 picture placed in a
// 1920 x 1080 frame (drawn into its own framebuffer and scaled into the frame's middle),
// beside the fill baseline each run measures (five blended full-screen textured quads a
// frame), so a state's cost reads as a ratio; the placed run also prints what placing the
// picture costs alone. Each run is a process of its own, as the show owns its one window
// and texture bank. Under Xvfb the renderer is Mesa's llvmpipe. It fails nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

int main() {
    const char* fps = std::getenv("BENCH_FPS");  // frames a second of show time (default 60)
    const std::vector<std::vector<std::string>> runs = {
        {"--size", "800x600"}, {"--size", "1440x1080"}, {"--size", "1920x1080", "--picture", "800x600"}};
    for (const std::vector<std::string>& sizes : runs) {
        ProcessRequest request;
        request.argv = {std::string(VANTLE_BINARY_DIR) + "/vantle-capture", "--fps", fps ? fps : "60",
                        "--frame-times"};
        request.argv.insert(request.argv.end(), sizes.begin(), sizes.end());
        const std::string size = sizes[1];
        request.workingDirectory = VANTLE_BINARY_DIR;
        request.timeoutSeconds = 3600;
        const ProcessResult run = runProcess(request);
        std::fputs(run.out.c_str(), stdout);
        if (run.exitCode != 0) std::printf("(vantle-capture at %s: %s)\n", size.c_str(), run.err.c_str());
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
