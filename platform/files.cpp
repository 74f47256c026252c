// Whole files read into memory.
#include "platform/platform.h"

#include <cstdio>

namespace platform {

// Reads in 64 KiB blocks and appends them without clearing `bytes`; after ReadFailed, `bytes`
// still holds what was read before the error.
FileRead readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::FILE* file = openFile(path, "rb");
    if (!file) return FileRead::OpenFailed;
    unsigned char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 both at the end of the file and on an error, so ferror tells the two apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? FileRead::ReadFailed : FileRead::Ok;
}

}  // namespace platform
