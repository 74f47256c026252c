// --help and --version, answered alike by every program: the usage, or the program's name
// and version, on stdout. VANTLE_VERSION comes from the program's build target.
#pragma once

#include <cstdio>
#include <cstring>

// True when the only argument is --help, -h or --version; the answer has then been printed
// and the program exits with status 0.
inline bool answerHelpOrVersion(int argc, char** argv, const char* name, const char* usage) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(usage, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", name, VANTLE_VERSION);
        return true;
    }
    return false;
}
