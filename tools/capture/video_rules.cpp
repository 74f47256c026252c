// Every preset, through the system's FFmpeg libraries.
#include "tools/capture/video_rules.h"

// web: H.264 4:2:0 and AAC, the index up front. archive: H.264 lossless RGB and lossless
// sound (FLAC in Matroska, ALAC where the container takes no FLAC). small: VP9 and Opus.
const std::vector<FormatRule>& formatRules() {
    static const std::vector<FormatRule> rules = {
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
    return rules;
}

std::string whatFits(VideoPreset, const std::string& extension) {
    if (extension == ".webm") return "a .webm file takes only --preset small (VP9 and Opus)";
    if (extension == ".mov") return "a .mov file takes --preset web or --preset archive";
    return "";
}

const char* videoPresetNotes() {
    return "\nVideo presets:\n"
           "  web      H.264 (4:2:0, crf 16) and AAC at 48 kHz; .mp4 (plays while it loads), .mov, .mkv\n"
           "  archive  lossless: H.264 RGB and FLAC in .mkv, H.264 RGB and ALAC in .mp4, .mov\n"
           "  small    VP9 (4:2:0, crf 34) and Opus at 48 kHz; .webm, .mkv, .mp4\n";
}
