// The Windows build's FFmpeg (tools/libs/ffmpeg.sh) has FFV1, FLAC and Matroska alone: the
// lossless archive in .mkv. Its pictures decode to the same RGB as the Linux build's lossless
// H.264. The web preset would need x264, which is GPL (the program would go out under the GPL
// with it), and AAC; the small preset libvpx and libopus: none are built in.
#include "tools/capture/video_rules.h"

const std::vector<FormatRule>& formatRules() {
    static const std::vector<FormatRule> rules = {
        {VideoPreset::Archive, ".mkv", {{}, "matroska", "ffv1", "flac", false, true, false, -1, 0, 0, 0}},
    };
    return rules;
}

std::string whatFits(VideoPreset preset, const std::string& extension) {
    const std::string asked =
        preset == VideoPreset::Archive ? "a " + extension + " file" : "--preset " + std::string(presetName(preset));
    return "this Windows build writes only --preset archive to .mkv (FFV1 and FLAC), not " + asked +
           "; the Linux build writes every preset";
}

const char* videoPresetNotes() {
    return "\nVideo presets (this Windows build writes the archive alone):\n"
           "  archive  lossless: FFV1 RGB and FLAC in .mkv\n"
           "  web, small: refused; the Linux build writes them (H.264 and AAC; VP9 and Opus)\n"
           "It renders a video in one process: --jobs takes 1 alone.\n";
}
