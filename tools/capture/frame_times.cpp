// Frame timing: the baseline, the per-frame clock and the printed table.
#include "tools/capture/frame_times.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "assets/texture_bank.h"
#include "shell/overlay_2d.h"
#include "shell/render_window.h"
#include "shell/timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaselineEvery = 10;  // one baseline frame before every tenth show frame
constexpr int kBaselineQuads = 5;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One baseline frame: clear, then five full-screen quads of a 256 x 256 texture blended
// over each other. It is drawn into the back buffer just before a show frame, which clears
// the colour over it; the depth buffer is not touched and every GL setting is put back.
void drawBaselineFrame() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glClear(GL_COLOR_BUFFER_BIT);
    Overlay2D::push();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);  // the fog scene leaves it on; the baseline's work stays the same
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    textureBank().bind("FLARE");
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_QUADS);
    for (int k = 0; k < kBaselineQuads; ++k) {
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(0, 1);
        glVertex2f(0, Overlay2D::kBottom);
        glTexCoord2f(1, 1);
        glVertex2f(1, Overlay2D::kBottom);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
    }
    glEnd();
    Overlay2D::pop();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// The baseline is measured between the show's frames all through the run and kept per
// state, so that a state and its baseline meet the same load of the machine and their
// ratio holds even when that load changes during the run.
struct FrameTimesSink : FrameSink {
    int width = 0, height = 0, outputWidth = 0, outputHeight = 0;
    FrameTimes times;
    Clock::time_point frameStart;
    long frames = 0;
    bool showOver = false;

    bool begin(std::string&) override {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        times.renderer = renderer ? renderer : "";
        return true;
    }
    void frameBegins() override {
        const SceneState state = timeline().state;  // the state the coming frame draws
        if (frames++ % kBaselineEvery == 0 && state >= 0 && state < FrameTimes::kStates) {
            glFinish();
            const auto start = Clock::now();
            drawBaselineFrame();
            glFinish();
            times.baseline[state].push_back(msSince(start));
            // The last frame's picture placed again, alone: the next frame places over it.
            const auto placing = Clock::now();
            renderWindow().placePicture();
            glFinish();
            times.placing.push_back(msSince(placing));
        }
        frameStart = Clock::now();
    }
    bool takeFrame(const CapturedFrame& frame, std::string&) override {
        glFinish();
        const double ms = msSince(frameStart);
        if (frame.drawnState >= 0 && frame.drawnState < FrameTimes::kStates)
            times.perState[frame.drawnState].push_back(ms);
        showOver = frame.elapsedMs >= Timeline::kEndMs;
        return true;
    }
    bool done() const override { return showOver; }
    int lastMs() const override { return Timeline::kEndMs; }
    bool finish(std::string&) override {
        std::fputs(frameTimesTable(times, width, height, outputWidth, outputHeight).c_str(), stdout);
        std::fflush(stdout);
        return true;
    }
};

std::string row(const std::string& name, const FrameTimeFigures& f, double fillMs) {
    auto fps = [](double ms) { return ms > 0 ? 1000.0 / ms : 0.0; };
    char line[200];
    std::snprintf(line, sizeof line, "%-9s %6d %8.2f %8.2f %8.2f %8.0f %8.0f %8.0f %8.2f %7.2f\n",
                  name.c_str(), f.frames, f.medianMs, f.p95Ms, f.worstMs, fps(f.medianMs), fps(f.p95Ms),
                  fps(f.worstMs), fillMs, fillMs > 0 ? f.medianMs / fillMs : 0.0);
    return line;
}

}  // namespace

FrameTimeFigures frameTimeFigures(std::vector<double> ms) {
    FrameTimeFigures f;
    f.frames = static_cast<int>(ms.size());
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    f.medianMs = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    f.p95Ms = ms[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];
    f.worstMs = ms.back();
    return f;
}

std::string frameTimesTable(const FrameTimes& times, int width, int height, int outputWidth,
                            int outputHeight) {
    std::vector<double> allBaseline;
    for (const auto& samples : times.baseline) allBaseline.insert(allBaseline.end(), samples.begin(), samples.end());
    const FrameTimeFigures fill = frameTimeFigures(allBaseline);
    auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
    const bool placedElsewhere = outputWidth > 0 && (outputWidth != width || outputHeight != height);
    std::string table = "frame times at " + size(width, height) +
                        (placedElsewhere ? " placed in " + size(outputWidth, outputHeight) : "") +
                        (times.renderer.empty() ? "" : " on " + times.renderer) + "\n";
    table += "state     frames   median      p95    worst   median      p95    worst     fill  median\n";
    table += "                       ms       ms       ms      fps      fps      fps       ms   /fill\n";
    table += row("fill", fill, fill.medianMs);
    if (!times.placing.empty()) table += row("place", frameTimeFigures(times.placing), fill.medianMs);
    for (int state = 0; state < FrameTimes::kStates; ++state) {
        if (times.perState[state].empty()) continue;
        // Against the baseline measured during the same state; the whole run's without one.
        const std::vector<double>& local = times.baseline[state];
        const double fillMs = local.empty() ? fill.medianMs : frameTimeFigures(local).medianMs;
        table += row("state " + std::to_string(state), frameTimeFigures(times.perState[state]), fillMs);
    }
    table += "fill: " + std::to_string(kBaselineQuads) +
             " blended full-screen textured quads a frame, measured before every " +
             std::to_string(kBaselineEvery) + "th frame of the show\n";
    if (!times.placing.empty())
        table += "place: the picture put into the frame with its bars (scaled, or moved from the corner), "
                 "measured alone; each state's frames include it\n";
    return table;
}

std::unique_ptr<FrameSink> makeFrameTimesSink(const CaptureOptions& options) {
    auto sink = std::make_unique<FrameTimesSink>();
    sink->width = options.pictureWidth;
    sink->height = options.pictureHeight;
    sink->outputWidth = options.width;
    sink->outputHeight = options.height;
    return sink;
}
