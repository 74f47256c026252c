// What the paths and files of the platform layer need from the operating system's file
// system, in UTF-8 with '/' between components. POSIX in file_system.cpp, Windows (wide-
// character calls) in file_system_win32.cpp.
#pragma once

#include <string>
#include <vector>

namespace platform::fs {

bool exists(const std::string& path);
// The names in `folder` ("" for the working directory), "." and ".." left out.
std::vector<std::string> entryNames(const std::string& folder);
// A regular file there that can be opened for reading.
bool isReadableFile(const std::string& path);
// `path` made absolute and free of "." and ".." (and of links where it exists), without
// trailing slashes.
std::string canonical(const std::string& path);
// The folder that holds the running program; empty when it cannot be told.
std::string programFolder();
// The root that a path whose first component is `first` starts from ("/" for an empty
// one; on Windows also "C:/" for "C:"); empty when such a path is relative.
std::string rootFolder(const std::string& first);
// The variable's value from the environment; empty when unset.
std::string environmentValue(const char* name);

}  // namespace platform::fs
