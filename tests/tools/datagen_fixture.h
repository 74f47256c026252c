// A DATA folder written by the generator into a folder of the test's own, read back
// through the show's own readers in the show's hidden GL window: the script, the bank
// (with a copy of every picture as loaded) and the .3ds files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/demo_script.h"
#include "assets/texture_bank.h"
#include "shell/driver.h"
#include "tests/support/show_window.h"
#include "tools/datagen/data_folder.h"

struct GeneratedData {
    std::string folder;       // holds DATA; the working directory while the tests run
    bool written = false;
    bool windowOpen = false;
    bool scriptAccepted = false;
    std::string musicName;    // as the script reader hands it to the music player
    std::vector<NamedTexture> loaded;  // every bank entry before the scene preparation
};

// Writes DATA under the build folder, enters it and reads the script into the bank.
inline GeneratedData& generatedData(const std::string& name) {
    static GeneratedData data;
    if (!data.folder.empty()) return data;
    setenv("VANTLE_MESSAGEBOX", "no", 1);
    // One folder per process: CTest runs the cases of one file in parallel processes.
    data.folder = std::string(VANTLE_BINARY_DIR) + "/datagen-tests/" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(data.folder);
    std::atexit([] { std::filesystem::remove_all(generatedData("").folder); });
    data.written = writeDataFolder(data.folder + "/DATA");
    if (chdir(data.folder.c_str()) != 0) return data;
    data.windowOpen = openTestWindow();
    if (!data.windowOpen || !data.written) return data;
    setShowProjection();
    data.scriptAccepted = DemoScript::read(data.musicName);
    for (const NamedTexture& entry : textureBank().entries) data.loaded.push_back(entry);
    return data;
}

inline bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
