// The show: setup dialog, window, loading screen, the show with music, exit. The show
// takes no options; --help and --version answer without opening anything. Started from
// the desktop on Windows, the answers and a missing DATA folder come in a box.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "scenes/show_running_order.h"
#include "shell/data_folder.h"
#include "shell/driver.h"
#include "shell/program/help_or_version.h"

namespace {

const char* const kTitle = "Vantle";

const char* const kUsage =
    "usage: vantle [--help | --version]\n"
    "Plays the Vantle show: a setup dialog asks for the video mode, then the show runs\n"
    "with its music until it ends, Escape is pressed or the window is closed.\n"
    "DATA is read from the working directory, else from the installed data folder\n"
    "(<prefix>/share/vantle/DATA); VANTLE_DATA names the one folder to read instead.\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    platform::joinStartingConsole();
    if (argc == 2 && isHelpArgument(argv[1])) {
        platform::tellStarter(kUsage, kTitle, platform::BoxIcon::Information, stdout);
        return 0;
    }
    if (argc == 2 && isVersionArgument(argv[1])) {
        platform::tellStarter(versionLine("vantle"), kTitle, platform::BoxIcon::Information, stdout);
        return 0;
    }
    if (argc > 1 && platform::unexpectedArgumentsRefused()) {
        // Name the argument not taken: the second after an answer (--help --version), else
        // the first. The show itself takes no options.
        const bool answer = isHelpArgument(argv[1]) || isVersionArgument(argv[1]);
        std::fprintf(stderr, "vantle: unexpected argument \"%s\"; the show takes no options\n%s",
                     answer ? argv[2] : argv[1], kUsage);
        return 2;
    }

    const std::string problem = useShowDataFolder();
    if (!problem.empty())
        platform::tellStarter("vantle: " + problem + "\n", kTitle, platform::BoxIcon::Exclamation, stderr);

    DriverConfig config;
    config.order = &showRunningOrder();
    return runShow(config);
}
