// The capture run: the show's own start-up, frames and shutdown with a fixed clock, a
// fixed seed, scripted boxes and a hidden window; every drawn frame goes to the sinks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"

// What a sink learns about each frame, read after it is drawn and before it is swapped.
struct CapturedFrame {
    long index = 0;
    int elapsedMs = 0;      // show time of the frame
    int deltaMs = 0;        // the frame's delta
    int drawnState = 0;     // the scene state the frame was drawn in
    int volume = 100;       // the timeline's master volume after the frame
    bool musicStarted = false;
    int width = 0;
    int height = 0;
};

// Something that takes the drawn frames: PNG stills, a contact sheet, the WAV sound track,
// frame timings, the video.
struct FrameSink {
    virtual ~FrameSink() = default;
    // Before the show loads: checks what it was asked and opens its files, so that a
    // mistake ends the run before any frame is drawn.
    virtual bool prepare(std::string& error) { return true; }
    // Before the first frame (start-up done, GL current).
    virtual bool begin(std::string& error) { return true; }
    // Just before each frame is drawn.
    virtual void frameBegins() {}
    virtual bool takeFrame(const CapturedFrame& frame, std::string& error) = 0;
    // Needs no more frames.
    virtual bool done() const = 0;
    // After the last frame, before shutdown; also when the run was cut short (interrupted,
    // or a sink failed), so that files end properly.
    virtual bool finish(std::string& error) { return true; }
    // Show times that must get a frame of their own.
    virtual std::vector<int> stops() const { return {}; }
    // Whether it reads the picture of the frame drawn at this show time; a frame no sink
    // reads is drawn into a single pixel.
    virtual bool wantsPicture(int elapsedMs) const { return true; }
    // Show time of the last frame it needs.
    virtual int lastMs() const = 0;
    // What it wrote, for a closing line on stderr (empty for none); after finish.
    virtual std::string summary() const { return {}; }
};

// Writes the frames drawn at chosen show times as DIR/<ms>.png.
std::unique_ptr<FrameSink> makePngStillsSink(const std::string& outDir, std::vector<int> times);
// One small labelled tile every `everyMs` of show time, from 0 to the end, on one PNG:
// each the first frame at `rate` at or after its time.
std::unique_ptr<FrameSink> makeContactSheetSink(const std::string& path, int everyMs, const FrameRate& rate);

// Runs the whole capture; the program's exit code (0 when every sink got what it wanted).
int runCapture(const CaptureOptions& options, std::vector<std::unique_ptr<FrameSink>> sinks);
// The sinks the options ask for.
std::vector<std::unique_ptr<FrameSink>> sinksForOptions(const CaptureOptions& options);
