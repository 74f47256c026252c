// The presets and containers this build writes, one table for each build's FFmpeg: the
// Linux build's system libraries have every encoder (video_rules.cpp), the Windows build's
// own minimal FFmpeg the lossless archive's alone (video_rules_win32.cpp).
#pragma once

#include <string>
#include <vector>

#include "tools/capture/video_format.h"

struct FormatRule {
    VideoPreset preset;
    const char* extension;
    VideoFormat format;  // preset filled in by chooseVideoFormat
};

const std::vector<FormatRule>& formatRules();
// Why `preset` is not written to a file with `extension` (one of the four): what fits it.
std::string whatFits(VideoPreset preset, const std::string& extension);
// The presets' lines in the help.
const char* videoPresetNotes();
