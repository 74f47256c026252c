// Windows-style relative paths on a case-sensitive file system, and the data folder they
// are resolved against.
#include "platform/platform.h"
#include "platform/program_location.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#ifndef VANTLE_DATA_FROM_BIN
#define VANTLE_DATA_FROM_BIN "../share/vantle/DATA"
#endif

namespace platform {
namespace {

// The data folder in use and the folder that holds it ("" for the working directory);
// both empty until useDataFolder is called.
struct DataFolder {
    std::string folder;
    std::string parent;
};

DataFolder& dataFolder() {
    static DataFolder current;
    return current;
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; empty when none.
// Entries are compared in sorted order so that the choice does not depend on the
// file system's listing order.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string best;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Walks `parts` from `first` on, starting in `base` ("" for the working directory, "/"
// for the root), matching each component that does not exist as written without regard
// to case. Once a component is missing, the rest are kept as written.
std::string walk(std::string result, const std::vector<std::string>& parts, std::size_t first) {
    bool missing = false;
    for (std::size_t i = first; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        std::string next = joined(result, name);
        if (!missing && !name.empty() && name != "." && name != ".." && !exists(next)) {
            std::string found = findIgnoringCase(result, name);
            if (found.empty())
                missing = true;
            else
                next = joined(result, found);
        }
        result = next;
    }
    return result;
}

std::string parentOf(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return folder.substr(0, slash);
}

// A regular file inside `folder` named demo.script (in any case) that can be read.
bool holdsReadableScript(const std::string& folder) {
    const std::string found = findIgnoringCase(folder, "demo.script");
    if (found.empty()) return false;
    const int fd = open(joined(folder, found).c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

}  // namespace

std::string resolvePath(const std::string& path) {
    const std::vector<std::string> parts = components(path);
    if (parts[0].empty() && parts.size() > 1) return walk("/", parts, 1);  // absolute
    const DataFolder& data = dataFolder();
    if (data.folder.empty()) return walk("", parts, 0);
    if (strcasecmp(parts[0].c_str(), "DATA") == 0) return walk(data.folder, parts, 1);
    return walk(data.parent, parts, 0);
}

DataFolderChoice findDataFolder() {
    DataFolderChoice choice;
    const char* named = std::getenv("VANTLE_DATA");
    if (named && *named) {
        choice.tried.push_back(canonicalPath(named));
    } else {
        const std::string here = findIgnoringCase("", "DATA");
        choice.tried.push_back(here.empty() ? "DATA" : here);
        const std::string program = parentOf(programPath());
        if (!program.empty()) choice.tried.push_back(canonicalPath(program + "/" VANTLE_DATA_FROM_BIN));
    }
    choice.folder = choice.tried.front();
    for (const std::string& folder : choice.tried)
        if (holdsReadableScript(folder)) {
            choice.folder = folder;
            choice.found = true;
            break;
        }
    return choice;
}

void useDataFolder(const std::string& folder) {
    DataFolder& data = dataFolder();
    data.folder = folder;
    while (data.folder.size() > 1 && data.folder.back() == '/') data.folder.pop_back();
    data.parent = parentOf(data.folder);
}

}  // namespace platform
