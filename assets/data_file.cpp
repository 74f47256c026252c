#include "assets/data_file.h"

#include "platform/platform.h"

bool readDataFile(const std::string& path, std::vector<unsigned char>& bytes) {
    // Only a file that cannot be opened counts as missing, as the readers expect.
    return platform::readWholeFile(platform::resolvePath(path), bytes) !=
           platform::FileRead::OpenFailed;
}
