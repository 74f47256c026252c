// The Windows programs run under Wine for a live test: an Xvfb of the test's own at
// 1920x1080, the one Wine prefix that tools/windows/live-tests.sh prepared (named by
// WINEPREFIX), a private HOME whose ALSA configuration gives Wine a null sound device or
// none, and no installer prompts or debug output. VANTLE_WINDOWS_BUILD names the build
// folder that holds the zip (vantle-<version>-windows-x64.zip) and the test probes; the
// programs run from the zip unpacked, as a viewer has them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/private_display.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

enum class SoundDevice { Null, Absent };

inline std::string environmentOr(const char* name, const std::string& otherwise = "") {
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

inline std::string windowsBuild() { return environmentOr("VANTLE_WINDOWS_BUILD"); }

// The zip a viewer downloads (vantle-<version>-windows-x64.zip, not the sources beside it);
// empty when the build has none.
inline std::string windowsZip() {
    const std::string suffix = "-windows-x64.zip";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(windowsBuild(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return entry.path().string();
    }
    return "";
}

// Unpacks the zip as a viewer does; its one folder (vantle-<version>) becomes `folder`,
// which must not exist yet or be empty.
inline bool unpackZip(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path unpacked = folder + ".unpacked";
    std::error_code error;
    fs::remove_all(unpacked, error);
    fs::create_directories(unpacked, error);
    if (error || windowsZip().empty()) return false;
    ProcessRequest unpack;
    unpack.argv = {"/usr/bin/cmake", "-E", "tar", "xf", windowsZip()};
    unpack.workingDirectory = unpacked.string();
    if (runProcess(unpack).exitCode != 0) return false;
    fs::directory_iterator top(unpacked, error);
    if (error || top == fs::directory_iterator()) return false;
    const fs::path inner = top->path();
    fs::create_directories(fs::path(folder).parent_path(), error);
    fs::remove(folder, error);  // an empty folder made beforehand
    fs::rename(inner, folder, error);
    fs::remove(unpacked, error);
    return fs::exists(folder + "/vantle.exe");
}

class WineSession {
public:
    explicit WineSession(SoundDevice sound = SoundDevice::Null) : display_("1920x1080x24") {
        if (!home_.ok()) return;
        if (sound == SoundDevice::Null)
            std::ofstream(home_.path() + "/.asoundrc") << "pcm.!default { type null }\n";
    }
    // Lets Wine's own processes end (they outlive the program for a few seconds), so that
    // the next test starts them on its own display.
    ~WineSession() {
        ProcessRequest wait;
        wait.argv = {"/usr/bin/wineserver", "-w"};
        wait.env = environment();
        wait.timeoutSeconds = 30;
        runProcess(wait);
    }
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // Why the session cannot run the programs; empty when it can.
    std::string problem() const {
        if (windowsZip().empty()) return "VANTLE_WINDOWS_BUILD does not name a Windows build with its zip";
        if (environmentOr("WINEPREFIX").empty()) return "WINEPREFIX does not name the tests' prefix";
        if (!display_.ok()) return "Xvfb did not start";
        if (!home_.ok()) return "no private HOME";
        return "";
    }

    const PrivateDisplay& display() const { return display_; }

    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"DISPLAY", display_.name()},
                {"WINEPREFIX", environmentOr("WINEPREFIX")},
                {"WINEDEBUG", "-all"},
                {"WINEDLLOVERRIDES", "mscoree=;mshtml="},
                {"HOME", home_.path()},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                // Nothing of the Linux test environment reaches the program.
                {"VANTLE_MESSAGEBOX", ""},
                {"VANTLE_DATA", ""},
                {"SDL_AUDIODRIVER", ""}};
    }

    // `program` (a path on this machine) run by Wine in `workingDirectory`, with `extra`
    // variables beside the session's.
    ProcessRequest request(const std::string& program, const std::string& workingDirectory,
                           const std::vector<std::pair<std::string, std::string>>& extra = {},
                           double timeoutSeconds = 180) const {
        ProcessRequest r;
        r.argv = {"/usr/bin/wine", program};
        r.workingDirectory = workingDirectory;
        r.env = environment();
        r.env.insert(r.env.end(), extra.begin(), extra.end());
        r.timeoutSeconds = timeoutSeconds;
        return r;
    }

private:
    PrivateDisplay display_;
    TempFolder home_{"vantle-wine-home"};
};
