// The file system through POSIX calls.
#include "platform/file_system.h"
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform::fs {

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Returns every entry but . and .., in readdir's order. An empty folder name means the current
// folder, and a folder that cannot be opened gives an empty list, as an empty folder does.
std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

// The type is read from the descriptor just opened, so a folder, which may open read-only, is
// refused, and so is a file that cannot be opened for reading.
bool isReadableFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

// realpath needs the path to exist. Otherwise the path is made absolute and normalised lexically,
// and trailing slashes other than a lone root are dropped, so from /home "a/../b/" gives
// "/home/b".
std::string canonical(const std::string& path) {
    char real[PATH_MAX];
    if (realpath(path.c_str(), real)) return real;
    std::error_code error;
    std::string normal = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) normal = path;
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string programFolder() {
    char path[PATH_MAX];
    // readlink does not end the string, hence the room left for the terminator. "/usr/bin/show"
    // gives "/usr/bin", and a failed read gives an empty string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    path[length] = '\0';
    const std::string program = path;
    return program.substr(0, program.rfind('/'));
}

std::string rootFolder(const std::string& first) { return first.empty() ? "/" : ""; }

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace platform::fs

namespace platform {

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool fileSize(const std::string& path, std::uint64_t& size) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

int createFileDescriptor(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace platform

namespace platform {

// Returns an empty string when the path can be written, else a reason. A missing file is judged by
// its folder, which needs write and search rights: "out/a.wav" checks "out/", and a bare name
// checks ".".
std::string whyNotWritable(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "it is a folder";
        if (!S_ISREG(info.st_mode)) return "not a regular file";
        return access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return access(folder.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}

}  // namespace platform
