// What the install rules and the package hold, and helpers to install into a temporary
// prefix and run the tools that look at the result.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace package_fixture {

const std::string kBuild = VANTLE_BINARY_DIR;
const char* const kPrograms[] = {"vantle", "vantle-capture", "vantle-datagen", "vantle-3ds"};
const char* const kAppId = "org.example.vantle";

inline ProcessResult run(std::vector<std::string> argv, const std::string& folder = "",
                         std::vector<std::pair<std::string, std::string>> env = {},
                         double timeoutSeconds = 120) {
    ProcessRequest request;
    request.argv = std::move(argv);
    request.workingDirectory = folder;
    request.env = std::move(env);
    request.timeoutSeconds = timeoutSeconds;
    return runProcess(request);
}

// Full path of a program on PATH; empty when it is not installed.
inline std::string tool(const std::string& name) {
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = folder + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

// Files (not folders) under `root`, relative to it, with their sizes.
inline std::map<std::string, std::uintmax_t> filesUnder(const std::string& root) {
    std::map<std::string, std::uintmax_t> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (entry.is_directory()) continue;
        files[std::filesystem::relative(entry.path(), root).string()] = entry.file_size();
    }
    return files;
}

inline std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every file an install holds, relative to the prefix: the programs, the build's DATA
// folder file by file, and what desktops, software centres, man and dpkg look for.
inline std::vector<std::string> expectedInstall() {
    std::vector<std::string> files;
    for (const char* program : kPrograms) files.push_back(std::string("bin/") + program);
    for (const auto& [name, size] : filesUnder(kBuild + "/DATA")) files.push_back("share/vantle/DATA/" + name);
    files.push_back("share/applications/vantle.desktop");
    for (const char* size : {"48x48", "128x128", "192x192", "256x256", "512x512"})
        files.push_back(std::string("share/icons/hicolor/") + size + "/apps/vantle.png");
    files.push_back("share/icons/hicolor/scalable/apps/vantle.svg");
    files.push_back(std::string("share/metainfo/") + kAppId + ".metainfo.xml");
    files.push_back("share/man/man6/vantle.6.gz");
    for (const char* tool : {"vantle-capture", "vantle-datagen", "vantle-3ds"})
        files.push_back(std::string("share/man/man1/") + tool + ".1.gz");
    files.push_back("share/doc/vantle/copyright");
    files.push_back("share/doc/vantle/changelog.gz");
    std::sort(files.begin(), files.end());
    return files;
}

// `cmake --install` of the build into `prefix`; its output when it fails.
inline std::string installInto(const std::string& prefix) {
    ProcessResult result = run({CMAKE_COMMAND, "--install", kBuild, "--prefix", prefix});
    if (result.exitCode == 0) return "";
    return "cmake --install failed: " + result.out + result.err;
}

// The version the programs print (`vantle --version` is "vantle 1.2.0").
inline std::string programVersion() {
    const std::string out = run({kBuild + "/vantle", "--version"}).out;
    const std::size_t space = out.find(' ');
    if (space == std::string::npos || out.back() != '\n') return "";
    return out.substr(space + 1, out.size() - space - 2);
}

}  // namespace package_fixture
