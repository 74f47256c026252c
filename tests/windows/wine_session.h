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

// The zip a viewer downloads; empty when the build has none.
inline std::string windowsZip() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(windowsBuild(), error))
        if (entry.path().extension() == ".zip") return entry.path().string();
    return "";
}

// Unpacks the zip into `folder` (made if missing), as a viewer does.
inline bool unpackZip(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ProcessRequest unpack;
    unpack.argv = {"/usr/bin/cmake", "-E", "tar", "xf", windowsZip()};
    unpack.workingDirectory = folder;
    return !error && !windowsZip().empty() && runProcess(unpack).exitCode == 0;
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
