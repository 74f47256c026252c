// The build's generated DATA folder with some files changed: a temporary folder whose DATA
// links to every generated file, where a test removes a file or writes its own version.
// The show started from it (OfflineShow::start with this folder) reads the changed files.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/writers/byte_writer.h"

class DataVariant {
public:
    DataVariant() : folder_("vantle-data") {
        namespace fs = std::filesystem;
        if (!folder_.ok() || mkdir(data().c_str(), 0777) != 0) return;
        std::error_code error;
        for (const fs::directory_entry& file : fs::directory_iterator(VANTLE_BINARY_DIR "/DATA", error)) {
            fs::create_symlink(file.path(), fs::path(data()) / file.path().filename(), error);
            if (error) return;
        }
        ok_ = !error;
    }

    bool ok() const { return ok_; }
    const char* path() const { return folder_.path().c_str(); }

    bool remove(const std::string& name) { return unlink((data() + "/" + name).c_str()) == 0; }
    bool replace(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        remove(name);
        return writeFileBytes(data() + "/" + name, bytes);
    }

private:
    std::string data() const { return folder_.path() + "/DATA"; }

    TempFolder folder_;
    bool ok_ = false;
};
