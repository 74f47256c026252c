// vantle-datagen DIR: writes the show's complete DATA folder into DIR.
#include "tools/datagen/data_folder.h"

#include <cstdio>

#include "shell/program/help_or_version.h"

namespace {

// Printed to stderr when the arguments are wrong, as well as for --help.
const char* const kUsage =
    "usage: vantle-datagen DIR\n"
    "Writes the show's whole DATA folder into DIR (made if missing): the demo script, the\n"
    "texture archive, the PCX pictures, the four .3ds scenes and the music module, the same\n"
    "bytes on every run.\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    // Help and version are answered before the arguments are checked, and both exit with 0.
    if (answerHelpOrVersion(argc, argv, "vantle-datagen", kUsage)) return 0;
    // Exactly one argument is accepted, and it must not start with '-', so an unknown option is
    // not taken as a folder. A usage error exits with 2, a failed write with 1.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return writeDataFolder(argv[1]) ? 0 : 1;
}
