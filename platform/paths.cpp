// Windows-style relative paths on a case-sensitive file system.
#include "platform/platform.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace platform {
namespace {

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

}  // namespace

std::string resolvePath(const std::string& path) {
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

    std::string result;
    bool missing = false;  // once a component is missing, the rest are kept as written
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        std::string joined = (i == 0) ? name : result + "/" + name;
        if (i == 0 && name.empty()) {  // absolute path
            result = "";
            continue;
        }
        if (!missing && !name.empty() && name != "." && name != ".." && !exists(joined)) {
            std::string folder = (i == 0) ? std::string() : (result.empty() ? "/" : result);
            std::string found = findIgnoringCase(folder, name);
            if (found.empty())
                missing = true;
            else
                joined = (i == 0) ? found : result + "/" + found;
        }
        result = joined;
    }
    return result;
}

}  // namespace platform
