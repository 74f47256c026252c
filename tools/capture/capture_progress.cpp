// Progress of a capture on stderr.
#include "tools/capture/capture_progress.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBarWidth = 20;
// A terminal line is redrawn at most every tenth of a second, except for the last frame.
constexpr double kRedrawSeconds = 0.1;

// Rounds to the nearest second and shows H:MM:SS from one hour on, else M:SS. For example, 197.4 s
// gives "3:17" and 3725 s gives "1:02:05".
std::string clockText(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

std::string progressLine(const ProgressFigures& f, bool bar) {
    // Clamping total to 1 avoids dividing by zero. Integer division then gives, for 2498 of 9990
    // frames, 25 % and 5 of the 20 bar cells.
    const std::int64_t total = std::max<std::int64_t>(f.total, 1);
    const int percent = static_cast<int>(f.frame * 100 / total);
    const double fps = f.seconds > 0 ? static_cast<double>(f.frame) / f.seconds : 0.0;
    std::string line;
    if (bar) {
        const int filled = static_cast<int>(f.frame * kBarWidth / total);
        line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
    }
    char text[160];
    std::snprintf(text, sizeof text, "%3d%%  frame %lld/%lld  show %.1f s  %.1f fps", percent,
                  static_cast<long long>(f.frame), static_cast<long long>(f.total), f.showMs / 1000.0, fps);
    line += text;
    // Time left is shown only once a rate is known and frames remain, since it is the remaining
    // frames divided by frames per second.
    if (fps > 0 && f.frame < f.total)
        line += "  " + clockText(static_cast<double>(f.total - f.frame) / fps) + " left";
    return line;
}

void startProgress(CaptureProgress& progress, std::FILE* out, bool terminal, std::int64_t totalFrames) {
    // Resetting the whole struct sets tenthsShown back to 0 and lineOpen to false. A null out
    // makes showProgress print nothing.
    progress = CaptureProgress{};
    progress.out = out;
    progress.terminal = terminal;
    progress.total = totalFrames;
    progress.started = Clock::now();
}

void showProgress(CaptureProgress& progress, std::int64_t framesDrawn, int showMs) {
    if (!progress.out) return;
    const Clock::time_point now = Clock::now();
    ProgressFigures figures;
    figures.frame = framesDrawn;
    figures.total = progress.total;
    figures.showMs = showMs;
    figures.seconds = std::chrono::duration<double>(now - progress.started).count();
    if (progress.terminal) {
        const bool last = framesDrawn >= progress.total;
        // The last frame is never throttled, so the final redraw shows where the run ended.
        if (!last && std::chrono::duration<double>(now - progress.drawn).count() < kRedrawSeconds) return;
        progress.drawn = now;
        // "\r" returns to the start of the line, and "\x1b[K" erases whatever a longer earlier
        // line left behind.
        std::fprintf(progress.out, "\r%s\x1b[K", progressLine(figures, true).c_str());
        std::fflush(progress.out);
        progress.lineOpen = true;
        return;
    }
    // A line is printed only when the tenth grows. With 9990 frames, frame 999 gives the first
    // one. Nothing is printed at zero, because tenthsShown starts at 0.
    const int tenths = static_cast<int>(framesDrawn * 10 / std::max<std::int64_t>(progress.total, 1));
    if (tenths <= progress.tenthsShown) return;
    progress.tenthsShown = tenths;
    std::fprintf(progress.out, "vantle-capture: %s\n", progressLine(figures, false).c_str());
    std::fflush(progress.out);
}

void endProgress(CaptureProgress& progress) {
    // A newline is written only after a terminal line was drawn. The log form ends each of its
    // lines itself.
    if (progress.out && progress.lineOpen) std::fputc('\n', progress.out);
    progress.lineOpen = false;
}
