// The program's file from /proc, and absolute paths through realpath.
#include "platform/program_location.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

std::string canonicalPath(const std::string& path) {
    char real[PATH_MAX];
    // realpath only succeeds for a path that exists, resolving links too; otherwise the path is
    // made absolute and "." and ".." are removed lexically, leaving links as they are.
    if (realpath(path.c_str(), real)) return real;
    std::error_code error;
    std::string normal = std::filesystem::absolute(path, error).lexically_normal().string();
    // If the path cannot be made absolute, it is returned as given, with only its trailing slashes
    // cut.
    if (error) normal = path;
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string programPath() {
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept free for the one added below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    path[length] = '\0';
    return path;
}

}  // namespace platform
