// Benchmark: the show's frame time per timeline state, rendered offline by vantle-capture
// (--frame-times) at 800 x 600 and 1440 x 1080, beside the fill baseline each run measures
// (five blended full-screen textured quads a frame), so a state's cost reads as a ratio.
// Each size runs in a process of its own, as the show owns its one window and texture
// bank. Under Xvfb the renderer is Mesa's llvmpipe. It fails nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/run_process.h"

int main() {
    const char* fps = std::getenv("BENCH_FPS");  // frames a second of show time (default 60)
    for (const char* size : {"800x600", "1440x1080"}) {
        ProcessRequest request;
        request.argv = {std::string(VANTLE_BINARY_DIR) + "/vantle-capture", "--size", size, "--fps",
                        fps ? fps : "60", "--frame-times"};
        request.workingDirectory = VANTLE_BINARY_DIR;
        request.timeoutSeconds = 3600;
        const ProcessResult run = runProcess(request);
        std::fputs(run.out.c_str(), stdout);
        if (run.exitCode != 0) std::printf("(vantle-capture at %s: %s)\n", size, run.err.c_str());
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
