// Command-line parsing of the capture tool, as a table of options.
#include "tools/capture/capture_options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

struct OptionRule {
    const char* name;
    const char* argument;  // null for a flag
    const char* help;
    bool (*apply)(CaptureOptions& options, const std::string& value, std::string& error);
};

bool parseInt(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 18) return false;
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    if (!(text[0] >= '0' && text[0] <= '9')) return false;  // no sign, no spaces
    value = parsed;
    return true;
}

bool applySize(CaptureOptions& o, const std::string& value, std::string& error) {
    std::size_t x = value.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(value.substr(0, x), 16, 8192, w) ||
        !parseInt(value.substr(x + 1), 16, 8192, h)) {
        error = "--size wants WIDTHxHEIGHT between 16 and 8192, not \"" + value + "\"";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

bool applyFps(CaptureOptions& o, const std::string& value, std::string& error) {
    long fps = 0;
    if (!parseInt(value, 1, 1000, fps)) {
        error = "--fps wants a whole number from 1 to 1000, not \"" + value + "\"";
        return false;
    }
    o.fps = static_cast<int>(fps);
    return true;
}

bool applySeed(CaptureOptions& o, const std::string& value, std::string& error) {
    long seed = 0;
    if (!parseInt(value, 0, UINT_MAX, seed)) {
        error = "--seed wants a whole number from 0 to " + std::to_string(UINT_MAX) + ", not \"" +
                value + "\"";
        return false;
    }
    o.seed = static_cast<unsigned>(seed);
    return true;
}

bool applyAt(CaptureOptions& o, const std::string& value, std::string& error) {
    std::size_t begin = 0;
    while (begin <= value.size()) {
        std::size_t comma = value.find(',', begin);
        std::string item = value.substr(begin, comma == std::string::npos ? std::string::npos
                                                                          : comma - begin);
        long time = 0;
        if (!parseInt(item, 0, INT_MAX, time)) {
            error = "--at wants show times in ms separated by commas, not \"" + item + "\"";
            return false;
        }
        o.at.push_back(static_cast<int>(time));
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    std::sort(o.at.begin(), o.at.end());
    o.at.erase(std::unique(o.at.begin(), o.at.end()), o.at.end());
    return true;
}

bool applyOut(CaptureOptions& o, const std::string& value, std::string&) {
    o.outDir = value;
    return true;
}

bool applySound(CaptureOptions& o, const std::string&, std::string&) {
    o.sound = true;
    return true;
}

bool applyAudio(CaptureOptions& o, const std::string& value, std::string&) {
    o.audioPath = value;
    return true;
}

bool applyShowWindow(CaptureOptions& o, const std::string&, std::string&) {
    o.showWindow = true;
    return true;
}

const OptionRule kRules[] = {
    {"--size", "WxH", "client size of the window (default 800x600)", applySize},
    {"--fps", "N", "frames per second of show time (default 60)", applyFps},
    {"--seed", "N", "calendar time that seeds the random generator (default 1)", applySeed},
    {"--at", "T1,T2,...", "show times in ms of the frames to write as PNG", applyAt},
    {"--out", "DIR", "folder for the PNG frames (made if missing)", applyOut},
    {"--sound", nullptr, "play the music live, as the show does", applySound},
    {"--audio", "FILE.wav", "write the show's sound to a WAV file (renders to the end)", applyAudio},
    {"--show-window", nullptr, "show the window while rendering", applyShowWindow},
};

}  // namespace

std::string captureUsage() {
    std::string usage =
        "usage: vantle-capture [options]\n"
        "Renders the show offline. DATA is read as vantle reads it: from the working directory,\n"
        "else from the installed data folder; VANTLE_DATA names the one folder to read instead.\n";
    auto line = [&usage](std::string left, const char* help) {
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        usage += left + help + "\n";
    };
    for (const OptionRule& rule : kRules)
        line(std::string("  ") + rule.name + (rule.argument ? std::string(" ") + rule.argument : ""),
             rule.help);
    line("  --help", "print this help and exit");
    line("  --version", "print the version and exit");
    return usage;
}

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        std::size_t equals = arg.find('=');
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
        if (!rule->apply(options, value, error)) return false;
    }
    if (!options.at.empty() && options.outDir.empty()) {
        error = "--at needs --out DIR for the PNG frames";
        return false;
    }
    if (options.at.empty() && !options.outDir.empty()) {
        error = "--out given without --at: no frames to write";
        return false;
    }
    return true;
}
