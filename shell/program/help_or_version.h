// --help and --version, answered alike by every program: the usage, or the program's name
// and version, on stdout. VANTLE_VERSION comes from the program's build target.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

inline bool isHelpArgument(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}
inline bool isVersionArgument(const char* arg) { return std::strcmp(arg, "--version") == 0; }

// "name version" and a line break.
inline std::string versionLine(const char* name) { return std::string(name) + " " + VANTLE_VERSION + "\n"; }
inline void printVersion(const char* name) { std::fputs(versionLine(name).c_str(), stdout); }

// True when the only argument is --help, -h or --version; the answer has then been printed
// and the program exits with status 0.
inline bool answerHelpOrVersion(int argc, char** argv, const char* name, const char* usage) {
    if (argc != 2) return false;
    if (isHelpArgument(argv[1])) {
        std::fputs(usage, stdout);
        return true;
    }
    if (isVersionArgument(argv[1])) {
        printVersion(name);
        return true;
    }
    return false;
}
