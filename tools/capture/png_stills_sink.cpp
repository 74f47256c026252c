// The sink that writes the frames drawn at chosen show times as PNG files.
#include <filesystem>
#include <system_error>

#include "tools/capture/chosen_times_sink.h"
#include "tools/capture/png_file.h"

namespace {

// Makes `path` and its missing parents; false when one cannot be made. Paths are UTF-8
// (u8path), which a narrow path is not on Windows.
bool makeFolders(const std::string& path, std::string& error) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        std::error_code failed;
        if (!std::filesystem::create_directory(std::filesystem::u8path(part), failed) && failed) {
            error = "cannot make the folder " + part + ": " + failed.message();
            return false;
        }
    }
    std::error_code failed;
    if (!std::filesystem::is_directory(std::filesystem::u8path(path), failed)) {
        error = path + " is not a folder";
        return false;
    }
    return true;
}

struct PngStillsSink : ChosenTimesSink {
    std::string outDir;

    bool prepare(std::string& error) override { return makeFolders(outDir, error); }

    bool takeChosenFrame(const CapturedFrame& frame, std::string& error) override {
        const std::string path = outDir + "/" + std::to_string(times[next]) + ".png";
        return writePngRgb(path, frame.width, frame.height, rgb, error);
    }
};

}  // namespace

std::unique_ptr<FrameSink> makePngStillsSink(const std::string& outDir, std::vector<int> times) {
    auto sink = std::make_unique<PngStillsSink>();
    sink->outDir = outDir;
    sink->times = std::move(times);
    return sink;
}
