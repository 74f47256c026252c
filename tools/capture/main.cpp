// vantle-capture: the show rendered offline at a fixed frame rate.
#include <cstdio>
#include <cstring>

#include "tools/capture/capture_run.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(captureUsage().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("vantle-capture " VANTLE_VERSION);
            return 0;
        }
    }
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vantle-capture: %s\n%s", error.c_str(), captureUsage().c_str());
        return 2;
    }
    return runCapture(options, sinksForOptions(options));
}
