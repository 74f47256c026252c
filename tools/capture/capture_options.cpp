// Command-line parsing of the capture tool, as a table of options.
#include "tools/capture/capture_options.h"

#include <algorithm>
#include <thread>

#include "shell/offline_options.h"
#include "shell/picture_frame.h"
#include "shell/timeline.h"
#include "tools/capture/span_jobs.h"
#include "tools/capture/video_rules.h"

namespace {

// One row of the option table. parseCaptureOptions matches the name exactly, takes a value only
// when argument is set (from "=value" or the next argument), and calls apply. captureUsage prints
// the name, argument and help from the same row, so a new option needs only a row here.
struct OptionRule {
    const char* name;
    const char* argument;  // null for a flag
    const char* help;
    bool (*apply)(CaptureOptions& options, const std::string& value, std::string& error);
};

bool applySize(CaptureOptions& o, const std::string& value, std::string& error) {
    return parseFrameSizeOption("--size", value, o.width, o.height, error);
}

bool applyPicture(CaptureOptions& o, const std::string& value, std::string& error) {
    return parseFrameSizeOption("--picture", value, o.pictureWidth, o.pictureHeight, error);
}

bool applyFps(CaptureOptions& o, const std::string& value, std::string& error) {
    return parseFrameRateOption("--fps", value, o.fps, error);
}

bool applySeed(CaptureOptions& o, const std::string& value, std::string& error) {
    return parseSeedOption("--seed", value, o.seed, error);
}

// Stills go to files, so the only bound is one a ms of the show (a later time is refused
// when the run begins).
bool applyAt(CaptureOptions& o, const std::string& value, std::string& error) {
    return parseShowTimesOption("--at", value, Timeline::kEndMs + 1, o.at, error);
}

// Any text is accepted, even an empty one. An empty outDir then counts as no --out in the
// --at/--out pairing checks at the end of parseCaptureOptions.
bool applyOut(CaptureOptions& o, const std::string& value, std::string&) {
    o.outDir = value;
    return true;
}

bool applySound(CaptureOptions& o, const std::string&, std::string&) {
    o.sound = true;
    return true;
}

// An empty value leaves audioPath empty, so "--audio=" acts as if --audio were absent, and a later
// --audio-rate is then refused as given without --audio.
bool applyAudio(CaptureOptions& o, const std::string& value, std::string&) {
    o.audioPath = value;
    return true;
}

// As with --audio, an empty value counts as no --sheet, so --every is then refused.
bool applySheet(CaptureOptions& o, const std::string& value, std::string&) {
    o.sheetPath = value;
    return true;
}

// A whole number from `low` to `high` into `target`; else a message that says what
// `name` wants.
bool applyWhole(const char* name, const char* what, long long low, long long high, int& target,
                const std::string& value, std::string& error) {
    // target is written only after a successful parse, so a refused value leaves the default in
    // place. For example, "--crf 70" gives: --crf wants a whole number from 0 to 63, not "70".
    long long parsed = 0;
    if (!parseWholeNumber(value, low, high, parsed)) {
        error = std::string(name) + " wants " + what + " from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not \"" + value + "\"";
        return false;
    }
    // Every caller passes bounds that fit in an int, so the narrowing cast keeps the value.
    target = static_cast<int>(parsed);
    return true;
}

bool applyAudioRate(CaptureOptions& o, const std::string& value, std::string& error) {
    return applyWhole("--audio-rate", "a sample rate in Hz", 8000, 192000, o.audioRate, value, error);
}

bool applyEvery(CaptureOptions& o, const std::string& value, std::string& error) {
    // The lower bound of 1 keeps the spacing between sheet tiles from ever being zero.
    return applyWhole("--every", "ms of show time", 1, Timeline::kEndMs, o.sheetEveryMs, value, error);
}

bool applyFrameTimes(CaptureOptions& o, const std::string&, std::string&) {
    o.frameTimes = true;
    return true;
}

bool applyShowWindow(CaptureOptions& o, const std::string&, std::string&) {
    o.showWindow = true;
    return true;
}

bool applyVideo(CaptureOptions& o, const std::string& value, std::string& error) {
    // An empty videoPath is how checkVideoOptions tells that no video was asked for, so an empty
    // name is refused here rather than dropping the video settings silently.
    if (value.empty()) {
        error = "--video wants a file name";
        return false;
    }
    o.videoPath = value;
    return true;
}

bool applyPreset(CaptureOptions& o, const std::string& value, std::string& error) {
    if (parsePreset(value, o.preset)) return true;
    error = "--preset wants web, archive or small, not \"" + value + "\"";
    return false;
}

bool applyCrf(CaptureOptions& o, const std::string& value, std::string& error) {
    // Any accepted value is 0 or more. checkVideoOptions relies on that to tell a given --crf (crf
    // >= 0) from the default -1.
    return applyWhole("--crf", "a whole number", 0, 63, o.crf, value, error);
}

bool applyFrom(CaptureOptions& o, const std::string& value, std::string& error) {
    // The order of --from and --to is checked only in checkVideoOptions, because either may appear
    // first on the command line.
    return applyWhole("--from", "a show time in ms", 0, Timeline::kEndMs, o.fromMs, value, error);
}

bool applyTo(CaptureOptions& o, const std::string& value, std::string& error) {
    return applyWhole("--to", "a show time in ms", 0, Timeline::kEndMs, o.toMs, value, error);
}

bool applyJobs(CaptureOptions& o, const std::string& value, std::string& error) {
    // A value of 1 is always accepted. More than one is refused at once when buildRunsSpans is
    // false, before the other options are even looked at.
    if (!applyWhole("--jobs", "a number of processes", 1, 64, o.jobs, value, error)) return false;
    if (o.jobs == 1 || buildRunsSpans()) return true;
    error = "--jobs " + value + ": this Windows build renders a video in one process; the Linux build runs spans";
    return false;
}

bool applyQuiet(CaptureOptions& o, const std::string&, std::string&) {
    o.quiet = true;
    return true;
}

// Rows appear in --help in this order. The lookup keeps the last row whose name matches, which is
// harmless because the names are unique.
const OptionRule kRules[] = {
    {"--size", "WxH", "size of the frames, or a size by name (default 800x600); any shape", applySize},
    {"--picture", "WxH", "size the show draws at (default: the largest 4:3 inside --size)", applyPicture},
    {"--fps", "RATE", "frames per second of show time: 60, 29.97, 60000/1001 (default 60)", applyFps},
    {"--seed", "N", "calendar time that seeds the random generator (default 1)", applySeed},
    {"--at", "T1,T2,...", "show times in ms of the frames to write as PNG", applyAt},
    {"--out", "DIR", "folder for the PNG frames (made if missing)", applyOut},
    {"--sheet", "FILE.png", "a contact sheet of the whole show, one labelled tile per --every", applySheet},
    {"--every", "MS", "show time between two tiles of the sheet (default 2000)", applyEvery},
    {"--sound", nullptr, "play the music live, as the show does", applySound},
    {"--audio", "FILE.wav", "write the show's sound to a WAV file (renders to the end)", applyAudio},
    {"--audio-rate", "HZ", "sample rate of the --audio file (default 44100, the show's own)", applyAudioRate},
    {"--video", "FILE", "write the show with its sound as .mp4, .mkv, .mov or .webm", applyVideo},
    {"--preset", "NAME", "what the video is for: web (default), archive or small", applyPreset},
    {"--crf", "N", "picture quality of --preset web or small: lower is better", applyCrf},
    {"--from", "MS", "show time where the video begins (default 0)", applyFrom},
    {"--to", "MS", "show time where the video ends (default 166500, the end)", applyTo},
    {"--frame-times", nullptr, "print each state's frame times beside a fill baseline", applyFrameTimes},
    {"--jobs", "N", "render the video in N spans side by side, one process each (default 2 for more than a "
                    "minute of video on two cores or more, else 1)", applyJobs},
    {"--quiet", nullptr, "no progress and no closing summary on stderr", applyQuiet},
    {"--show-window", nullptr, "show the window while rendering", applyShowWindow},
};

const char* const kUsageNotes =
    "Sizes by name (4:3): 480p = 640x480, 600p = 800x600, 720p = 960x720, 1080p = 1440x1080\n"
    "The picture is scaled into the middle of the frames with its shape kept and black bars:\n"
    "--size 1920x1080 gives a 1440x1080 picture with bars at the sides.\n"
    "Frame rates: 29.97, 59.94 and 23.976 stand for 30000/1001, 60000/1001 and 24000/1001.\n"
    "Exit status: 0 done; 1 failed (a full disk first ends the video properly); 2 wrong\n"
    "options; 130 interrupted by Ctrl-C (the video is complete up to the last frame drawn).\n";

// What a run of several processes cannot share out: stills, sheet, sound file, frame
// times, live sound and a shown window.
bool needsOneProcess(const CaptureOptions& o) {
    // Used both to refuse an explicit --jobs above 1 and by automaticJobs, which then returns 1.
    return !o.at.empty() || !o.sheetPath.empty() || !o.audioPath.empty() || o.frameTimes || o.sound || o.showWindow;
}

// What needs the other options: a video's settings, and the part of the show it holds.
bool checkVideoOptions(CaptureOptions& o, bool presetGiven, bool partGiven, bool jobsGiven, std::string& error) {
    // Without --video, the video-only options are refused. Only a jobs count above 1 counts, so an
    // explicit "--jobs 1" passes.
    if (o.videoPath.empty()) {
        if (presetGiven || o.crf >= 0 || partGiven || o.jobs > 1) {
            error = "--preset, --crf, --from, --to and --jobs choose how --video FILE is written; no --video given";
            return false;
        }
        return true;
    }
    // The format comes from the extension and the preset, and it must be settled before the frame
    // size can be checked against it.
    if (!chooseVideoFormat(o.videoPath, o.preset, o.crf, o.video, error) ||
        !checkVideoSize(o.video, o.width, o.height, error))
        return false;
    // -1 stands for the end of the show. It is stored back into toMs only after every check has
    // passed, so later code sees a real show time.
    const int to = o.toMs < 0 ? Timeline::kEndMs : o.toMs;
    if (o.fromMs >= to) {
        error = "--from " + std::to_string(o.fromMs) + " is not before --to " + std::to_string(to);
        return false;
    }
    // This refuses a part too short to hold a frame at the chosen rate, even when --from is before
    // --to. The same firstFrameFrom difference gives the frame count below.
    if (firstFrameFrom(o.fps, o.fromMs) >= firstFrameFrom(o.fps, to)) {
        error = "no frame at " + frameRateText(o.fps) + " fps falls from " + std::to_string(o.fromMs) +
                " ms to before " + std::to_string(to) + " ms";
        return false;
    }
    o.toMs = to;
    // hardware_concurrency may return 0 when the core count is unknown. automaticJobs then fails
    // its two-core test and returns 1.
    if (!jobsGiven) o.jobs = automaticJobs(o, std::thread::hardware_concurrency());
    const std::int64_t frames = firstFrameFrom(o.fps, to) - firstFrameFrom(o.fps, o.fromMs);
    if (o.jobs > frames) {
        error = "--jobs " + std::to_string(o.jobs) + ": the part has only " + std::to_string(frames) +
                " frames at " + frameRateText(o.fps) + " fps, and each process renders one at least";
        return false;
    }
    // This runs after the automatic choice, but automaticJobs already returns 1 whenever
    // needsOneProcess holds. So only an explicit --jobs can fail here.
    if (o.jobs > 1 && needsOneProcess(o)) {
        error = "--jobs renders the video alone: --at, --sheet, --audio, --frame-times, --sound and --show-window "
                "need a single process";
        return false;
    }
    return true;
}

}  // namespace

std::string captureUsage() {
    std::string usage =
        "usage: vantle-capture [options]\n"
        "Renders the show offline. DATA is read as vantle reads it: from the working directory,\n"
        "else from the installed data folder; VANTLE_DATA names the one folder to read instead.\n";
    auto line = [&usage](std::string left, const char* help) {
        // Each left column is padded to 26 characters, or to two spaces past a longer text, so
        // that the help columns line up. For example, "  --size WxH" is 12 characters and gains 14
        // spaces.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        usage += left + help + "\n";
    };
    for (const OptionRule& rule : kRules)
        line(std::string("  ") + rule.name + (rule.argument ? std::string(" ") + rule.argument : ""), rule.help);
    line("  --help", "print this help and exit");
    line("  --version", "print the version and exit");
    // The preset notes and the general notes follow the option lines.
    return usage + videoPresetNotes() + kUsageNotes;
}

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
    // These flags record whether an option appeared at all, because a value equal to its default
    // (the Web preset, 2000 ms, the default rate) cannot show that.
    bool presetGiven = false, partGiven = false, everyGiven = false, jobsGiven = false, rateGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        std::size_t equals = arg.find('=');
        // Only arguments starting with "--" are split, and only at the first '=', so the value may
        // itself contain '='. Anything else goes to the lookup whole and, unless it names a rule,
        // is refused as unknown.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& candidate : kRules)
            if (arg == candidate.name) rule = &candidate;
        if (!rule) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        // A value-taking option without "=" consumes the next argument whatever it is. For
        // example, "--out --at" sets outDir to "--at".
        if (rule->argument && !inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " wants a value (" + rule->argument + ")";
                return false;
            }
            value = argv[++i];
        } else if (!rule->argument && inlineValue) {
            error = arg + " takes no value";
            return false;
        }
        // Options are applied as they are met, so for options that assign their value, the last
        // one given wins.
        if (!rule->apply(options, value, error)) return false;
        presetGiven = presetGiven || arg == "--preset";
        partGiven = partGiven || arg == "--from" || arg == "--to";
        everyGiven = everyGiven || arg == "--every";
        jobsGiven = jobsGiven || arg == "--jobs";
        rateGiven = rateGiven || arg == "--audio-rate";
    }
    // The pairing checks run after the loop, so options may be given in any order.
    if (!options.at.empty() && options.outDir.empty()) {
        error = "--at needs --out DIR for the PNG frames";
        return false;
    }
    if (options.at.empty() && !options.outDir.empty()) {
        error = "--out given without --at: no frames to write";
        return false;
    }
    if (options.audioPath.empty() && rateGiven) {
        error = "--audio-rate given without --audio FILE.wav";
        return false;
    }
    if (options.sheetPath.empty() && everyGiven) {
        error = "--every given without --sheet FILE.png";
        return false;
    }
    // Sizes of 16 and more always hold one.
    if (options.pictureWidth == 0)
        largestFourByThree(options.width, options.height, options.pictureWidth, options.pictureHeight);
    // Video checks come last, once the picture size has been filled in.
    return checkVideoOptions(options, presetGiven, partGiven, jobsGiven, error);
}

// Example: --video with the default part, nothing else asked, four cores, and a build that runs
// spans gives 2. With --from 100000 --to 150000, the part is 50000 ms, not more than 60000, so it
// gives 1.
int automaticJobs(const CaptureOptions& o, unsigned processorCores) {
    constexpr int kLongPartMs = 60000;
    // This resolves -1 the same way checkVideoOptions does, so the result is the same whether toMs
    // has been resolved yet or not.
    const int to = o.toMs < 0 ? Timeline::kEndMs : o.toMs;
    const bool longVideoAlone = !o.videoPath.empty() && !needsOneProcess(o) && to - o.fromMs > kLongPartMs;
    return longVideoAlone && processorCores >= 2 && buildRunsSpans() ? 2 : 1;
}
