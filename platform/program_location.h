// The two questions of the data folder's search that each operating system answers its own
// way: where the running program lies, and what a path is made absolute.
#pragma once

#include <string>

namespace platform {

// The running program's own file, with '/' between the parts of its path; empty when it
// cannot be told.
std::string programPath();
// `path` made absolute and free of "." and ".." (and of links where it exists), without
// trailing slashes.
std::string canonicalPath(const std::string& path);

}  // namespace platform
