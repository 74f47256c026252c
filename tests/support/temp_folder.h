// A fresh folder under /tmp for one test, removed with everything in it afterwards; and
// the smallest DATA folder the show accepts (a script with a music entry and no textures).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(&pattern[0])) path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Makes `folder`/DATA with a demo script that names a music file and lists no texture.
inline bool writeMinimalDataFolder(const std::string& folder) {
    if (mkdir((folder + "/DATA").c_str(), 0777) != 0) return false;
    std::ofstream script(folder + "/DATA/demo.script");
    script << "SETUP START\nLOAD 'DATA\\song.xm' AS MUSIC\nLOAD END\nSETUP END\n";
    return static_cast<bool>(script);
}
