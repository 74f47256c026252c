// The sink that writes the frames drawn at chosen show times as PNG files.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/capture/capture_run.h"
#include "shell/frame_readback.h"
#include "tools/capture/png_file.h"

namespace {

// Makes `path` and its missing parents; false when one cannot be made.
bool makeFolders(const std::string& path, std::string& error) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    return true;
}

struct PngStillsSink : FrameSink {
    std::string outDir;
    std::vector<int> times;  // sorted
    std::size_t next = 0;
    std::vector<std::uint8_t> rgb;

    bool begin(std::string& error) override { return makeFolders(outDir, error); }

    bool takeFrame(const CapturedFrame& frame, std::string& error) override {
        if (next >= times.size() || frame.elapsedMs < times[next]) return true;
        if (frame.elapsedMs > times[next]) {
            error = "no frame was drawn at " + std::to_string(times[next]) + " ms";
            return false;
        }
        readFrameRgb(frame.width, frame.height, rgb);
        std::string path = outDir + "/" + std::to_string(times[next]) + ".png";
        if (!writePngRgb(path, frame.width, frame.height, rgb, error)) return false;
        ++next;
        return true;
    }

    bool done() const override { return next >= times.size(); }
    std::vector<int> stops() const override { return times; }
    int lastMs() const override { return times.empty() ? 0 : times.back(); }
};

}  // namespace

std::unique_ptr<FrameSink> makePngStillsSink(const std::string& outDir, std::vector<int> times) {
    auto sink = std::make_unique<PngStillsSink>();
    sink->outDir = outDir;
    sink->times = std::move(times);
    return sink;
}
