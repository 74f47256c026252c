// Checks a capture makes on a file it will write, before the show loads, so that a path
// that cannot be written ends the run before any frame is drawn.
#pragma once

#include <string>

// False with "cannot write PATH: why" in `error` when `path` is a folder, an existing file
// this process may not change or not a regular file, or a new file in a folder it cannot
// write in.
bool checkOutputPath(const std::string& path, std::string& error);
