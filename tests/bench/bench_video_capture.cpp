// Benchmark: the whole show captured to video by the real vantle-capture at 60 fps, at
// 800 x 600 and 1440 x 1080, in each preset. Prints the seconds taken, the multiple of
// real time (166.5 s of show over the seconds taken), the file's size in MB, and how the
// time splits: rendering and read-back on the GL thread, the GL thread's waits for a
// free buffer, and the encoder thread's work (conversion, encoding, sound, writing),
// which overlaps the rendering. Runs from the build folder (which holds DATA) under
// Xvfb with llvmpipe; it fails nothing. BENCH_VIDEO_SIZES (say "800x600") and
// BENCH_VIDEO_PRESETS (say "web,small") pick rows.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace {

struct Row {
    const char* size;
    const char* preset;
    const char* file;
};

// The figure that follows `label` in the capture's closing line, or -1.
double figureAfter(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + label.size());
}

// The figure just before `label`, or -1.
double figureBefore(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) return -1.0;
    std::size_t start = line.rfind(' ', at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::atof(line.substr(start, at - start).c_str());
}

bool chosen(const char* variable, const std::string& value) {
    const char* list = std::getenv(variable);
    if (!list || !*list) return true;
    const std::string text = std::string(",") + list + ",";
    return text.find("," + value + ",") != std::string::npos;
}

}  // namespace

int main() {
    const Row rows[] = {
        {"800x600", "web", "show.mp4"},    {"800x600", "archive", "show.mkv"},
        {"800x600", "small", "show.webm"}, {"1440x1080", "web", "show.mp4"},
        {"1440x1080", "archive", "show.mkv"}, {"1440x1080", "small", "show.webm"},
    };
    TempFolder temp("vantle-bench-video");
    std::printf("whole show (166.5 s) at 60 fps; the encoder works on its own thread, alongside the rendering\n");
    std::printf("%-10s %-8s %9s %10s %9s | %10s %10s %10s %10s\n", "size", "preset", "seconds", "x realtime",
                "MB", "rendering", "read-back", "waiting", "encoding");
    for (const Row& row : rows) {
        if (!chosen("BENCH_VIDEO_SIZES", row.size) || !chosen("BENCH_VIDEO_PRESETS", row.preset)) continue;
        const std::string path = temp.path() + "/" + row.file;
        ProcessRequest request;
        request.argv = {VANTLE_BINARY_DIR "/vantle-capture", "--video", path, "--preset", row.preset, "--size",
                        row.size, "--fps", "60"};
        request.workingDirectory = VANTLE_BINARY_DIR;
        request.timeoutSeconds = 4 * 3600;
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult run = runProcess(request);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        struct stat info {};
        const double megabytes = stat(path.c_str(), &info) == 0 ? info.st_size / 1e6 : 0.0;
        const std::size_t last = run.err.rfind(row.file);
        const std::string line = last == std::string::npos ? "" : run.err.substr(last);
        if (run.exitCode != 0 || line.empty()) {
            std::printf("%-10s %-8s failed (status %d): %s\n", row.size, row.preset, run.exitCode, run.err.c_str());
            continue;
        }
        std::printf("%-10s %-8s %9.1f %10.2f %9.1f | %10.1f %10.1f %10.1f %10.1f\n", row.size, row.preset, seconds,
                    166.5 / seconds, megabytes, figureAfter(line, "rendering "), figureAfter(line, "read-back "),
                    figureAfter(line, "waiting for the encoder "), figureBefore(line, " s on its own thread"));
        std::fflush(stdout);
        std::remove(path.c_str());
    }
    return 0;
}
