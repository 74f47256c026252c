// The video sink: read-back on the GL thread, conversion, encoding and sound on its own.
#include "tools/capture/video_sink.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "shell/driver.h"
#include "shell/frame_readback.h"
#include "tools/capture/audio_capture.h"
#include "shell/frame_rate.h"
#include "shell/start_time.h"
#include "tools/capture/video_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBuffers = 4;  // frames read back and waiting for the encoder, at most

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One drawn frame for the encoder thread: its picture (when it is in the part) and what
// its span of sound needs.
struct Job {
    std::int64_t frame = 0;
    int elapsedMs = 0;
    int volume = 100;
    int buffer = -1;  // the picture's buffer; -1 for a frame before the part
};

struct VideoSink : FrameSink {
    CaptureOptions options;
    StartTime from;               // --from: the frames before it are drawn unseen
    std::int64_t firstFrame = 0;  // the part: frames firstFrame .. endFrame - 1
    std::int64_t endFrame = 0;
    VideoFile* file = nullptr;
    ShowMusic music;
    int musicRate = kVideoSoundRate;
    std::int64_t framesTaken = 0;

    std::vector<std::vector<std::uint8_t>> buffers;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> jobs;          // guarded by lock
    std::vector<int> freeBuffers;  // guarded by lock
    bool closing = false;          // guarded by lock: no more jobs will come
    bool stopped = false;          // guarded by lock: the encoder thread takes no more
    bool diskFull = false;         // guarded by lock
    std::string encoderError;      // guarded by lock
    std::thread encoder;

    // Where the time goes: the GL thread's reading back and waiting for a free buffer,
    // the encoder thread's work, and the whole run from the first frame to the file's end
    // (without frames drawn after the part for other sinks).
    Clock::time_point started, drawnUntil;
    double readBackSeconds = 0, waitSeconds = 0, encodeSeconds = 0, renderSeconds = 0, runSeconds = 0;
    std::int64_t pictures = 0, bytes = 0;
    bool finished = false;

    ~VideoSink() override {
        stopEncoder();
        discardVideoFile(file);
    }

    bool prepare(std::string& error) override {
        file = openVideoFile(videoFileSettings(options, firstFrame), error);
        return file != nullptr;
    }

    bool begin(std::string& error) override {
        std::string warning;
        musicRate = musicRenderRate(show().musicFileName, kVideoSoundRate);
        openShowMusic(music, show().musicFileName, musicRate, warning);
        if (!warning.empty()) std::fprintf(stderr, "vantle-capture: %s\n", warning.c_str());
        if (!setVideoMusicRate(file, musicRate, error)) return false;
        const std::size_t size = static_cast<std::size_t>(options.width) * options.height * 4;
        buffers.assign(kBuffers, std::vector<std::uint8_t>(size));
        for (int i = 0; i < kBuffers; ++i) freeBuffers.push_back(i);
        started = Clock::now();
        encoder = std::thread([this] { encodeJobs(); });
        return true;
    }

    // False once the encoder thread has stopped (a full disk, a failed write); finish
    // says why. A frame drawn between two of the frame rate's, for a still at a chosen
    // time, is not the video's: its picture is left out, and the sound keeps following
    // the frame rate's frames.
    bool takeFrame(const CapturedFrame& frame, std::string&) override {
        if (frame.elapsedMs != frameTimeMs(options.fps, framesTaken)) return true;
        Job job;
        job.frame = framesTaken++;
        job.elapsedMs = frame.elapsedMs;
        job.volume = frame.volume;
        if (job.frame >= firstFrame) {
            std::unique_lock<std::mutex> held(lock);
            const Clock::time_point waiting = Clock::now();
            changed.wait(held, [this] { return !freeBuffers.empty() || stopped; });
            waitSeconds += secondsSince(waiting);
            if (stopped) return false;  // finish says why
            job.buffer = freeBuffers.back();
            freeBuffers.pop_back();
            held.unlock();
            const Clock::time_point reading = Clock::now();
            readFrameBgra(options.width, options.height, buffers[job.buffer].data());
            readBackSeconds += secondsSince(reading);
        }
        std::lock_guard<std::mutex> held(lock);
        if (stopped) {
            if (job.buffer >= 0) freeBuffers.push_back(job.buffer);
            return false;
        }
        jobs.push_back(job);
        changed.notify_all();
        if (done()) drawnUntil = Clock::now();
        return true;
    }

    bool done() const override { return framesTaken >= endFrame; }
    bool wantsPicture(int elapsedMs) const override { return !beforeStart(from, elapsedMs) && !done(); }
    int lastMs() const override { return static_cast<int>(frameTimeMs(options.fps, endFrame - 1)); }

    bool finish(std::string& error) override {
        const Clock::time_point ending = Clock::now();
        const double drawingSeconds = std::chrono::duration<double>((done() ? drawnUntil : ending) - started).count();
        stopEncoder();
        const Clock::time_point encoded = Clock::now();
        pictures = videoFilePictures(file);
        bytes = videoFileBytes(file);
        closeShowMusic(music);
        std::string endError;
        const bool ended = finishVideoFile(file, endError);
        file = nullptr;
        std::uint64_t written = 0;
        if (ended && platform::fileSize(options.videoPath, written))  // with the encoders' last frames and the index
            bytes = static_cast<std::int64_t>(written);
        encodeSeconds += secondsSince(encoded);
        runSeconds = drawingSeconds + secondsSince(ending);
        renderSeconds = drawingSeconds - readBackSeconds - waitSeconds;
        finished = true;
        if (diskFull)
            error = "the disk holding " + options.videoPath + " is full: the video ends after " +
                    std::to_string(pictures) + " frames" + (ended ? ", complete" : "");
        else
            error = encoderError;
        if (!ended) error += (error.empty() ? "" : "; ") + endError;
        return error.empty();
    }

    std::string summary() const override {
        if (!finished) return {};
        if (pictures == 0) return options.videoPath + ": no frame of the part was drawn; no file written";
        const double showSeconds = static_cast<double>(pictures) * options.fps.den / options.fps.num;
        char line[512];
        std::snprintf(line, sizeof line,
                      "%s: %lld frames (%.3f s) at %s fps, %dx%d, %s, %.1f MB in %.1f s (%.2f x real "
                      "time); rendering %.1f s, read-back %.1f s, waiting for the encoder %.1f s, "
                      "encoding %.1f s on its own thread",
                      options.videoPath.c_str(), static_cast<long long>(pictures), showSeconds,
                      frameRateText(options.fps).c_str(), options.width, options.height,
                      presetName(options.video.preset), static_cast<double>(bytes) / 1e6, runSeconds,
                      showSeconds / runSeconds, renderSeconds, readBackSeconds, waitSeconds, encodeSeconds);
        return line;
    }

private:
    void stopEncoder() {
        if (!encoder.joinable()) return;
        {
            std::lock_guard<std::mutex> held(lock);
            closing = true;
        }
        changed.notify_all();
        encoder.join();
    }

    // The encoder thread: each frame's picture, then its span of sound, until no more
    // frames come or the file can take no more.
    void encodeJobs() {
        for (;;) {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [this] { return !jobs.empty() || closing; });
            if (jobs.empty()) return;
            const Job job = jobs.front();
            jobs.pop_front();
            const bool skip = stopped;
            held.unlock();
            std::string error;
            bool ok = true;
            bool full = false;
            const Clock::time_point working = Clock::now();
            if (!skip) {
                if (job.buffer >= 0) ok = addVideoPicture(file, buffers[job.buffer].data(), error);
                ok = ok && addFrameSound(file, music, options.fps, job.frame, job.elapsedMs, job.volume, error);
                full = videoFileFull(file);
            }
            const double spent = secondsSince(working);
            held.lock();
            encodeSeconds += spent;
            if (job.buffer >= 0) freeBuffers.push_back(job.buffer);
            if (!ok && encoderError.empty()) encoderError = error;
            if (full) diskFull = true;
            if (!ok || full) stopped = true;
            changed.notify_all();
        }
    }
};

}  // namespace

VideoFileSettings videoFileSettings(const CaptureOptions& options, std::int64_t firstFrame) {
    VideoFileSettings settings;
    settings.path = options.videoPath;
    settings.format = options.video;
    settings.width = options.width;
    settings.height = options.height;
    settings.rate = options.fps;
    settings.firstFrame = firstFrame;
    settings.soundRate = kVideoSoundRate;
    return settings;
}

bool addFrameSound(VideoFile* file, ShowMusic& music, const FrameRate& rate, std::int64_t frame, int elapsedMs,
                   int volume, std::string& error) {
    followFrame(music, elapsedMs, volume);
    const std::int64_t count =
        samplesBefore(rate, frame + 1, music.frequency) - samplesBefore(rate, frame, music.frequency);
    return renderShowMusic(music, count, [&](const std::int16_t* samples, std::size_t frames) {
        return addVideoSound(file, samples, frames, error);
    });
}

std::unique_ptr<FrameSink> makeVideoSink(const CaptureOptions& options) {
    auto sink = std::make_unique<VideoSink>();
    sink->options = options;
    sink->from = StartTime{options.fromMs, options.fps};
    sink->firstFrame = firstFrameOf(sink->from);
    sink->endFrame = firstFrameFrom(options.fps, options.toMs);
    return sink;
}
