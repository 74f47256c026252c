#include "assets/data_file.h"

#include <cstdio>

#include "platform/platform.h"

bool readDataFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(platform::resolvePath(path).c_str(), "rb");
    if (!file) return false;
    unsigned char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
    return true;
}
