// What a video file holds: the preset (what the recording is for) and the file's
// extension choose the container, the picture and sound encoders and their settings.
// Decided from the command line alone, so that a combination that cannot be written is
// refused before the show loads.
#pragma once

#include <string>

enum class VideoPreset { Web, Archive, Small };

struct VideoFormat {
    VideoPreset preset = VideoPreset::Web;
    const char* muxer = "";          // FFmpeg's container name
    const char* videoEncoder = "";   // FFmpeg's encoder names
    const char* audioEncoder = "";
    bool chroma420 = false;          // colour at half resolution: width and height even
    bool lossless = false;
    bool fastStart = false;          // index at the front, so the file plays while it loads
    int crf = -1;                    // quality of a lossy picture: lower is better
    int crfLow = 0, crfHigh = 0;     // the range --crf may take for this encoder
    int audioBitRate = 0;            // bits per second of a lossy sound; 0 for lossless
};

const char* presetName(VideoPreset preset);
bool parsePreset(const std::string& name, VideoPreset& preset);

// The format for `path` in `preset`, with `crf` (-1 for the preset's own). False with a
// reason when the extension is not one of .mp4, .mkv, .mov and .webm or the container
// cannot hold what the preset encodes.
bool chooseVideoFormat(const std::string& path, VideoPreset preset, int crf, VideoFormat& format,
                       std::string& error);
// Refuses a size the format cannot hold (odd sides with colour at half resolution).
bool checkVideoSize(const VideoFormat& format, int width, int height, std::string& error);
