// vantle-capture: the show rendered offline at a fixed frame rate.
#include <cstdio>

#include "shell/program/help_or_version.h"
#include "tools/capture/capture_run.h"
#include "tools/capture/span_jobs.h"

int main(int argc, char** argv) {
    // Answered wherever they stand among the other options.
    for (int i = 1; i < argc; ++i) {
        if (isHelpArgument(argv[i])) {
            std::fputs(captureUsage().c_str(), stdout);
            return 0;
        }
        if (isVersionArgument(argv[i])) {
            printVersion("vantle-capture");
            return 0;
        }
    }
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vantle-capture: %s\n%s", error.c_str(), captureUsage().c_str());
        return 2;
    }
    if (options.jobs > 1) return runCaptureInSpans(options);
    return runCapture(options, sinksForOptions(options));
}
