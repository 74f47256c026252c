// vantle-capture: the show rendered offline at a fixed frame rate.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/program/help_or_version.h"
#include "tools/capture/capture_run.h"
#include "tools/capture/span_jobs.h"

namespace {

// What a viewer who double-clicks the program reads instead of a console that flashes by.
const char* const kStartedFromTheDesktop =
    "vantle-capture renders the Vantle show offline into pictures, a contact sheet or its "
    "sound. It is a command-line tool: open a command prompt in its folder and run it with "
    "options, for example\n\n"
    "    vantle-capture --sheet sheet.png\n\n"
    "vantle-capture --help lists every option. To watch the show, start vantle.exe.";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
    // No options and a console of its own means the program was started without a command line, so
    // a box explains it and the run ends with 0.
    if (arguments.size() <= 1 && platform::consoleOfItsOwn()) {
        platform::messageBox(kStartedFromTheDesktop, "vantle-capture", platform::BoxButtons::Ok,
                             platform::BoxIcon::Information);
        return 0;
    }
    // These pointers point into `arguments`, which lives until main returns.
    std::vector<const char*> args;
    for (const std::string& argument : arguments) args.push_back(argument.c_str());
    // Answered wherever they stand among the other options.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (isHelpArgument(args[i])) {
            std::fputs(captureUsage().c_str(), stdout);
            return 0;
        }
        if (isVersionArgument(args[i])) {
            printVersion("vantle-capture");
            return 0;
        }
    }
    CaptureOptions options;
    std::string error;
    // Failing options print the error and the usage on stderr and exit with 2.
    if (!parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "vantle-capture: %s\n%s", error.c_str(), captureUsage().c_str());
        return 2;
    }
    // More than one job hands the whole run to runCaptureInSpans; otherwise one run draws every
    // frame into the sinks the options ask for.
    if (options.jobs > 1) return runCaptureInSpans(options);
    return runCapture(options, sinksForOptions(options));
}
