// The show: setup dialog, window, loading screen, the show with music, exit. The show
// takes no options; --help and --version answer without opening anything.
#include <cstdio>
#include <cstring>
#include <string>

#include "scenes/show_running_order.h"
#include "shell/data_folder.h"
#include "shell/driver.h"

namespace {

const char* const kUsage =
    "usage: vantle [--help | --version]\n"
    "Plays the Vantle show: a setup dialog asks for the video mode, then the show runs\n"
    "with its music until it ends, Escape is pressed or the window is closed.\n"
    "DATA is read from the working directory, else from the installed data folder\n"
    "(<prefix>/share/vantle/DATA); VANTLE_DATA names the one folder to read instead.\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

bool is(const char* arg, const char* name) { return std::strcmp(arg, name) == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = is(argv[1], "--help") || is(argv[1], "-h");
        const bool version = is(argv[1], "--version");
        if (argc == 2 && help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && version) {
            std::puts("vantle " VANTLE_VERSION);
            return 0;
        }
        const char* unexpected = (help || version) ? argv[2] : argv[1];
        std::fprintf(stderr, "vantle: unexpected argument \"%s\"; the show takes no options\n%s",
                     unexpected, kUsage);
        return 2;
    }

    const std::string problem = useShowDataFolder();
    if (!problem.empty()) std::fprintf(stderr, "vantle: %s\n", problem.c_str());

    DriverConfig config;
    config.order = &showRunningOrder();
    return runShow(config);
}
