// Benchmark: what loading a crafted .3ds file costs against the file's size. Each file of
// tools/writers/crafted_3ds.h (counts that read on into a long tail, repeated track,
// axes and pivot chunks, nodes sharing a parent id, the largest hide tracks and face
// lists) is written at three sizes and loaded in a child process of its own, which
// reports the load's time and result; its peak memory is the child's largest resident
// set. The goals: memory at most 16 times the file's size plus 16 MB, time in
// proportion to the size, a 3 MB file in under a second. A child runs under a 4 GB
// address-space limit and a 20 s alarm, so that a loader without bounds ends here instead
// of taking the machine; it prints figures and fails nothing. Names given as arguments
// choose some of the files. Beside the wall-clock time of a load it prints its processor
// time, which a busy machine leaves as it is.
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene3d/mesh_scene.h"
#include "tools/writers/crafted_3ds.h"

namespace {

constexpr int kAlarmSeconds = 20;
constexpr rlim_t kAddressLimit = rlim_t{4} << 30;

struct Outcome {
    bool finished = false;
    int code = 0;        // the load's SceneError
    double ms = 0;       // the load's time
    double cpuMs = 0;    // the processor time it took (the figure to read on a busy machine)
    long peakKb = 0;     // the child's largest resident set
    std::string ending;  // how a child that did not finish ended
};

double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Outcome loadInChild(const std::vector<std::uint8_t>& bytes) {
    Outcome outcome;
    int channel[2];
    if (pipe(channel) != 0) return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit limit{kAddressLimit, kAddressLimit};
        setrlimit(RLIMIT_AS, &limit);
        alarm(kAlarmSeconds);
        MeshScene scene;
        scene.setOptions(3);
        const double cpuStart = processorMs();
        const auto start = std::chrono::steady_clock::now();
        const SceneError result = scene.loadFromMemory(bytes.data(), bytes.size());
        const double times[2] = {
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            processorMs() - cpuStart};
        const int code = static_cast<int>(result);
        if (write(channel[1], &code, sizeof code) != sizeof code || write(channel[1], times, sizeof times) != sizeof times)
            _exit(3);
        _exit(0);
    }
    close(channel[1]);
    int code = 0;
    double times[2] = {0, 0};
    const bool got =
        read(channel[0], &code, sizeof code) == sizeof code && read(channel[0], times, sizeof times) == sizeof times;
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.peakKb = usage.ru_maxrss;
    if (got && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.finished = true;
        outcome.code = code;
        outcome.ms = times[0];
        outcome.cpuMs = times[1];
    } else if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        outcome.ending = signal == SIGALRM ? "still loading after " + std::to_string(kAlarmSeconds) + " s"
                                           : std::string("ended by signal ") + strsignal(signal);
    } else {
        outcome.ending = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    const auto chosen = [&](const std::string& name) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i) {
            if (name == argv[i]) return true;
        }
        return false;
    };
    const std::vector<std::uint8_t> tiny = craftedAmplifier(0, 400).bytes;
    const Outcome base = loadInChild(tiny);
    std::printf("scene file cost: a child process's resident set before any large load: %.1f MB\n",
                static_cast<double>(base.peakKb) / 1024);
    std::printf("%-15s %9s %10s %9s %10s %8s %8s  %s\n", "file", "size MB", "peak MB", "goal MB", "load ms", "cpu ms",
                "result", "what");
    for (std::size_t size : {std::size_t{1572864}, std::size_t{2359296}, std::size_t{3145728}}) {
        for (std::size_t index = 0; index < craftedAmplifierCount(); ++index) {
            const CraftedFile crafted = craftedAmplifier(index, size);
            if (!chosen(crafted.name)) continue;
            const Outcome outcome = loadInChild(crafted.bytes);
            const double megabytes = static_cast<double>(crafted.bytes.size()) / 1048576;
            const double peak = static_cast<double>(outcome.peakKb) / 1024;
            const double goal = 16 * megabytes + 16;
            if (outcome.finished) {
                std::printf("%-15s %9.2f %10.1f %9.1f %10.1f %8.1f %8d  %s%s\n", crafted.name.c_str(), megabytes, peak,
                            goal, outcome.ms, outcome.cpuMs, outcome.code, crafted.what.c_str(),
                            peak > goal ? "  [over the memory goal]" : "");
            } else {
                std::printf("%-15s %9.2f %10.1f %9.1f %10s %8s %8s  %s: %s\n", crafted.name.c_str(), megabytes, peak,
                            goal, "-", "-", "-", crafted.what.c_str(), outcome.ending.c_str());
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
