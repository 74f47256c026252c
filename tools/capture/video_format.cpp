// The presets and the containers, as one table.
#include "tools/capture/video_format.h"

#include <algorithm>
#include <cctype>

namespace {

struct FormatRule {
    VideoPreset preset;
    const char* extension;
    VideoFormat format;  // preset filled in by chooseVideoFormat
};

// web: H.264 4:2:0 and AAC, the index up front. archive: H.264 lossless RGB and lossless
// sound (FLAC in Matroska, ALAC where the container takes no FLAC). small: VP9 and Opus.
const FormatRule kRules[] = {
    {VideoPreset::Web, ".mp4", {{}, "mp4", "libx264", "aac", true, false, true, 16, 0, 51, 192000}},
    {VideoPreset::Web, ".mov", {{}, "mov", "libx264", "aac", true, false, true, 16, 0, 51, 192000}},
    {VideoPreset::Web, ".mkv", {{}, "matroska", "libx264", "aac", true, false, false, 16, 0, 51, 192000}},
    {VideoPreset::Archive, ".mkv", {{}, "matroska", "libx264rgb", "flac", false, true, false, -1, 0, 0, 0}},
    {VideoPreset::Archive, ".mp4", {{}, "mp4", "libx264rgb", "alac", false, true, true, -1, 0, 0, 0}},
    {VideoPreset::Archive, ".mov", {{}, "mov", "libx264rgb", "alac", false, true, true, -1, 0, 0, 0}},
    {VideoPreset::Small, ".webm", {{}, "webm", "libvpx-vp9", "libopus", true, false, false, 34, 0, 63, 128000}},
    {VideoPreset::Small, ".mkv", {{}, "matroska", "libvpx-vp9", "libopus", true, false, false, 34, 0, 63, 128000}},
    {VideoPreset::Small, ".mp4", {{}, "mp4", "libvpx-vp9", "libopus", true, false, true, 34, 0, 63, 128000}},
};

const char* const kExtensions[] = {".mp4", ".mkv", ".mov", ".webm"};

// What a container holds, for the message when a preset does not fit it.
const char* whatFits(const std::string& extension) {
    if (extension == ".webm") return "a .webm file takes only --preset small (VP9 and Opus)";
    if (extension == ".mov") return "a .mov file takes --preset web or --preset archive";
    return "";
}

std::string lowerExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

const char* presetName(VideoPreset preset) {
    switch (preset) {
        case VideoPreset::Web: return "web";
        case VideoPreset::Archive: return "archive";
        case VideoPreset::Small: return "small";
    }
    return "";
}

bool parsePreset(const std::string& name, VideoPreset& preset) {
    for (VideoPreset candidate : {VideoPreset::Web, VideoPreset::Archive, VideoPreset::Small})
        if (name == presetName(candidate)) {
            preset = candidate;
            return true;
        }
    return false;
}

bool chooseVideoFormat(const std::string& path, VideoPreset preset, int crf, VideoFormat& format,
                       std::string& error) {
    const std::string extension = lowerExtension(path);
    if (std::find(std::begin(kExtensions), std::end(kExtensions), extension) == std::end(kExtensions)) {
        error = "--video " + path + ": the file name must end in .mp4, .mkv, .mov or .webm (it chooses the container)";
        return false;
    }
    const FormatRule* rule = nullptr;
    for (const FormatRule& candidate : kRules)
        if (candidate.preset == preset && extension == candidate.extension) rule = &candidate;
    if (!rule) {
        error = std::string("--preset ") + presetName(preset) + " cannot be written to a " + extension +
                " file: " + whatFits(extension);
        return false;
    }
    format = rule->format;
    format.preset = preset;
    if (crf >= 0) {
        if (format.lossless) {
            error = "--crf sets the quality of a lossy picture; --preset archive is lossless";
            return false;
        }
        if (crf < format.crfLow || crf > format.crfHigh) {
            error = "--crf for " + std::string(format.videoEncoder) + " goes from " +
                    std::to_string(format.crfLow) + " (best) to " + std::to_string(format.crfHigh) +
                    ", not " + std::to_string(crf);
            return false;
        }
        format.crf = crf;
    }
    return true;
}

bool checkVideoSize(const VideoFormat& format, int width, int height, std::string& error) {
    if (!format.chroma420 || (width % 2 == 0 && height % 2 == 0)) return true;
    error = "--size " + std::to_string(width) + "x" + std::to_string(height) + ": " +
            format.videoEncoder + " in --preset " + presetName(format.preset) +
            " stores colour at half the width and height (4:2:0), so both must be even; try " +
            std::to_string(width + width % 2) + "x" + std::to_string(height + height % 2) +
            ", or --preset archive for any size";
    return false;
}
