// Benchmark: the whole show captured to video by the real vantle-capture at 60 fps, at
// 800 x 600 and 1440 x 1080, in each preset, and at 800 x 600 for the web with --jobs 2;
// then a one-second part at the end of state 6, whose frames before it are drawn into a
// single pixel. Prints the seconds taken, the processor seconds (user and system, of
// every process of the run), the multiple of real time (show seconds over the seconds
// taken), the file's size in MB, and how the time splits: rendering and read-back on the
// GL thread, the GL thread's waits for a free buffer, and the encoder thread's work
// (conversion, encoding, sound, writing), which overlaps the rendering. Runs from the
// build folder (which holds DATA) under Xvfb with llvmpipe; it fails nothing.
// BENCH_VIDEO_SIZES (say "800x600"), BENCH_VIDEO_PRESETS (say "web,small") and
// BENCH_VIDEO_JOBS (say "1") pick rows.
#include <sys/resource.h>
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
    const char* jobs;
    int fromMs, toMs;
};

// Processor seconds of the waited-for processes so far.
double childSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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
        {"800x600", "web", "show.mp4", "1", 0, 166500},        {"800x600", "archive", "show.mkv", "1", 0, 166500},
        {"800x600", "small", "show.webm", "1", 0, 166500},     {"800x600", "web", "show.mp4", "2", 0, 166500},
        {"1440x1080", "web", "show.mp4", "1", 0, 166500},      {"1440x1080", "archive", "show.mkv", "1", 0, 166500},
        {"1440x1080", "small", "show.webm", "1", 0, 166500},   {"800x600", "archive", "part.mkv", "1", 141000, 142000},
    };
    TempFolder temp("vantle-bench-video");
    std::printf("whole show (166.5 s) at 60 fps, and a part from 141 s; the encoder works on its own thread, "
                "alongside the rendering\n");
    std::printf("%-10s %-8s %4s %-7s %9s %9s %10s %9s | %10s %10s %10s %10s\n", "size", "preset", "jobs", "part",
                "seconds", "cpu s", "x realtime", "MB", "rendering", "read-back", "waiting", "encoding");
    for (const Row& row : rows) {
        if (!chosen("BENCH_VIDEO_SIZES", row.size) || !chosen("BENCH_VIDEO_PRESETS", row.preset) ||
            !chosen("BENCH_VIDEO_JOBS", row.jobs))
            continue;
        const std::string path = temp.path() + "/" + row.file;
        ProcessRequest request;
        request.argv = {VANTLE_BINARY_DIR "/vantle-capture", "--video", path, "--preset", row.preset, "--size",
                        row.size, "--fps", "60", "--jobs", row.jobs, "--from", std::to_string(row.fromMs), "--to",
                        std::to_string(row.toMs)};
        const double cpuBefore = childSeconds();
        request.workingDirectory = VANTLE_BINARY_DIR;
        request.timeoutSeconds = 4 * 3600;
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult run = runProcess(request);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = childSeconds() - cpuBefore;
        const double showSeconds = (row.toMs - row.fromMs) / 1000.0;
        const std::string part = row.fromMs == 0 && row.toMs == 166500 ? "whole" : std::to_string(row.fromMs / 1000) + " s";
        struct stat info {};
        const double megabytes = stat(path.c_str(), &info) == 0 ? info.st_size / 1e6 : 0.0;
        const std::size_t last = run.err.rfind(row.file);
        const std::string line = last == std::string::npos ? "" : run.err.substr(last);
        if (run.exitCode != 0 || line.empty()) {
            std::printf("%-10s %-8s failed (status %d): %s\n", row.size, row.preset, run.exitCode, run.err.c_str());
            continue;
        }
        std::printf("%-10s %-8s %4s %-7s %9.1f %9.1f %10.2f %9.1f | %10.1f %10.1f %10.1f %10.1f\n", row.size, row.preset,
                    row.jobs, part.c_str(), seconds, cpu, showSeconds / seconds, megabytes,
                    figureAfter(line, "rendering "), figureAfter(line, "read-back "),
                    figureAfter(line, "waiting for the encoder "), figureBefore(line, " s on its own thread"));
        std::fflush(stdout);
        std::remove(path.c_str());
    }
    return 0;
}
