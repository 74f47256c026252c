// The output path check shared by the capture's file sinks.
#include "tools/capture/output_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool checkOutputPath(const std::string& path, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error = "cannot write " + path + ": it is a folder";
            return false;
        }
        if (!S_ISREG(info.st_mode) || access(path.c_str(), W_OK) != 0) {
            error = "cannot write " + path + ": " +
                    (S_ISREG(info.st_mode) ? std::strerror(errno) : "not a regular file");
            return false;
        }
        return true;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
