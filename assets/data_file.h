// Whole files of the data folder, read into memory.
#pragma once

#include <string>
#include <vector>

// Appends the bytes of the file at a data-folder path ("DATA\name") to `bytes`; false when
// it cannot be opened.
bool readDataFile(const std::string& path, std::vector<unsigned char>& bytes);
