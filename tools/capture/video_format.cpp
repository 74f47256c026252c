// The preset and the container chosen from this build's table (video_rules*.cpp).
#include "tools/capture/video_format.h"

#include "tools/capture/video_rules.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const kExtensions[] = {".mp4", ".mkv", ".mov", ".webm"};

// Returns the text from the last dot on, lowercased, or empty when there is no dot or the last dot
// lies in a directory name: "out/Clip.MP4" gives ".mp4" and "v1.2/clip" gives "".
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
    // Reached only with a value outside the three enumerators.
    return "";
}

// The match is exact and case-sensitive, so "Web" is refused.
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
    // Only the four listed extensions get past here, so whatFits is only ever asked about one of
    // them.
    if (std::find(std::begin(kExtensions), std::end(kExtensions), extension) == std::end(kExtensions)) {
        error = "--video " + path + ": the file name must end in .mp4, .mkv, .mov or .webm (it chooses the container)";
        return false;
    }
    const FormatRule* rule = nullptr;
    for (const FormatRule& candidate : formatRules())
        if (candidate.preset == preset && extension == candidate.extension) rule = &candidate;
    if (!rule) {
        error = std::string("--preset ") + presetName(preset) + " cannot be written to a " + extension +
                " file: " + whatFits(preset, extension);
        return false;
    }
    format = rule->format;
    // The table's rows leave the preset at its default; setting it here lets checkVideoSize name
    // the right preset.
    format.preset = preset;
    // A crf of -1 keeps the table's own value, 16 for web; 52 for web is refused because its range
    // is 0 to 51.
    if (crf >= 0) {
        // Tested before the range because archive's range is 0 to 0, which would otherwise let a
        // crf of 0 through.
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
    // With colour at half resolution, 1281x720 is refused and the message suggests 1282x720, each
    // odd side rounded up by one.
    if (!format.chroma420 || (width % 2 == 0 && height % 2 == 0)) return true;
    error = "--size " + std::to_string(width) + "x" + std::to_string(height) + ": " +
            format.videoEncoder + " in --preset " + presetName(format.preset) +
            " stores colour at half the width and height (4:2:0), so both must be even; try " +
            std::to_string(width + width % 2) + "x" + std::to_string(height + height % 2) +
            ", or --preset archive for any size";
    return false;
}
