// The capture tool's command line: what to render and where to put it.
#pragma once

#include <string>
#include <vector>

#include "shell/frame_rate.h"
#include "shell/music_player.h"
#include "tools/capture/video_format.h"

struct CaptureOptions {
    int width = 800;            // the frames written (--size)
    int height = 600;
    int pictureWidth = 0;       // the show's picture (--picture), placed in the middle of
    int pictureHeight = 0;      // the frames with its shape kept; after parsing, never 0
    FrameRate fps;              // 60 by default
    unsigned seed = 1;          // fixed calendar time for the show's random generator
    std::vector<int> at;        // show times (ms) of the frames to write as PNG
    std::string outDir;         // where the PNG frames go
    bool sound = false;         // play the music live, as the show does
    bool showWindow = false;    // show the window instead of keeping it hidden
    std::string audioPath;      // --audio: the show's sound for the whole run, as a WAV file
    int audioRate = kMusicFrequency;  // --audio-rate: the WAV file's sample rate
    std::string videoPath;      // --video: the show as a video file with its sound
    VideoPreset preset = VideoPreset::Web;
    int crf = -1;               // -1: the preset's own quality
    int fromMs = 0;             // the part of the show the video holds: frames drawn at
    int toMs = -1;              // fromMs and after, before toMs (-1: the end of the show)
    bool quiet = false;         // no progress and no closing summary on stderr
    int jobs = 1;               // processes that render spans of the video side by side;
                                // without --jobs, chosen by automaticJobs
    VideoFormat video;          // what --video writes, from the preset and the extension
    std::string sheetPath;      // --sheet: a contact sheet of the whole show
    int sheetEveryMs = 2000;    // show time between two tiles of the sheet
    bool frameTimes = false;    // print each state's frame times and the fill baseline
};

// Parses argv; false with a message in `error` for anything it cannot use.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error);
// The processes a video run without --jobs uses: two for a video of more than a minute of
// the show when nothing else is asked of the run and the machine has two cores or more (one
// process keeps about 1.8 cores busy, and two measured 13 % faster on two cores), else one.
int automaticJobs(const CaptureOptions& options, unsigned processorCores);
// One line per option and the presets, sizes and exit codes, for --help and usage errors.
std::string captureUsage();
