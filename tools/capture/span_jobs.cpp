// Spans rendered side by side and joined.
#include "tools/capture/span_jobs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "assets/demo_script.h"
#include "shell/data_folder.h"
#include "shell/frame_clock.h"
#include "shell/timeline.h"
#include "tools/capture/audio_capture.h"
#include "shell/frame_rate.h"
#include "shell/frame_schedule.h"
#include "tools/capture/output_path.h"
#include "tools/capture/video_file.h"
#include "tools/capture/video_sink.h"

extern "C" {
#include <libavformat/avformat.h>
}

// The parent's environment, handed unchanged to each span's process.
extern char** environ;

namespace {

// Holds the signal number that SIGINT or SIGTERM brought, or 0, so the run can exit with 128 plus
// that number; only a sig_atomic_t is written from the handler.
volatile std::sig_atomic_t interruptedBy = 0;

void noteInterrupt(int signal) { interruptedBy = signal; }

// One span's process: its frames, its file, and its pid until waitpid reports it, after which pid
// is -1 and exitCode holds the result.
struct SpanRun {
    FrameSpan frames;
    std::string path;
    pid_t pid = -1;
    int exitCode = -1;  // -1: did not start or did not exit normally
};

int fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "vantle-capture: %s\n", message.c_str());
    return status;
}

// "show.mp4" -> "show.mp4.span2.mp4": beside the video, in its container.
std::string spanPath(const std::string& path, std::size_t index) {
    // Takes the extension from the last dot, so the path is expected to contain one; for example,
    // index 1 of "out/show.mkv" gives "out/show.mkv.span2.mkv".
    return path + ".span" + std::to_string(index + 1) + path.substr(path.rfind('.'));
}

// Rebuilds the command line for one span: the same size, picture, rate, seed and preset as this
// run, with --from and --to set to the span's first frame and its exclusive end turned back into
// ms. It passes a single job so the child renders alone, and --quiet so that only the parent
// reports.
std::vector<std::string> spanArguments(const CaptureOptions& o, const SpanRun& span) {
    std::vector<std::string> args = {
        "vantle-capture", "--video", span.path, "--preset", presetName(o.preset), "--size",
        std::to_string(o.width) + "x" + std::to_string(o.height), "--picture",
        std::to_string(o.pictureWidth) + "x" + std::to_string(o.pictureHeight), "--fps",
        std::to_string(o.fps.num) + "/" + std::to_string(o.fps.den), "--seed", std::to_string(o.seed), "--from",
        std::to_string(frameTimeMs(o.fps, span.frames.first)), "--to",
        std::to_string(frameTimeMs(o.fps, span.frames.end)), "--jobs", "1", "--quiet"};
    // A negative crf means none was given, so none is passed on.
    if (o.crf >= 0) args.insert(args.end(), {"--crf", std::to_string(o.crf)});
    return args;
}

// This program again, in a process group of its own: Ctrl-C reaches the parent, which
// hands it on once.
bool startSpan(const CaptureOptions& options, SpanRun& span) {
    // args must outlive argv, since argv points into the strings' own buffers.
    std::vector<std::string> args = spanArguments(options, span);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 means the child's own pid, so a Ctrl-C sent to the terminal's foreground
    // group does not reach the children directly.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // On Linux, /proc/self/exe names this program's binary, so each child runs the same build.
    const int started = posix_spawn(&span.pid, "/proc/self/exe", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // A failed spawn leaves pid -1, which the interrupt hand-off and the wait loop both skip.
    if (started != 0) span.pid = -1;
    return started == 0;
}

// Reaps any child until every span is counted. After an interrupt, SIGINT goes once to each span
// still running; since the handler is installed without SA_RESTART, a signal during waitpid makes
// it fail with EINTR and loops back to that check.
void waitForSpans(std::vector<SpanRun>& spans, bool quiet) {
    bool handedOn = false;
    for (std::size_t done = 0; done < spans.size();) {
        if (interruptedBy && !handedOn) {
            for (const SpanRun& span : spans)
                if (span.pid > 0) kill(span.pid, SIGINT);
            handedOn = true;
        }
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR) continue;
            // Any other failure ends the wait; for example, when some spans never started, ECHILD
            // comes once the started ones are reaped.
            break;
        }
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (spans[i].pid != ended) continue;
            spans[i].pid = -1;
            // A child ended by a signal counts as -1, the same as one that never started.
            spans[i].exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ++done;
            if (!quiet && spans[i].exitCode == 0)
                std::fprintf(stderr, "vantle-capture: span %zu of %zu done (frames %lld to %lld)\n", i + 1,
                             spans.size(), static_cast<long long>(spans[i].frames.first),
                             static_cast<long long>(spans[i].frames.end - 1));
        }
    }
}

// The run's sound, frame by frame, as the capture's frames leave the timeline: the clock
// steps by the schedule, and the fade gathers the clock's frame steps.
struct SoundOfFrames {
    FrameSchedule schedule;
    FrameClock clock;
    Timeline line;
    ShowMusic music;
    std::int64_t frames = 0;  // frames whose sound is in the file

    // Appends the sound of the frames from `frames` up to `end` - 1, one clock step per frame, so
    // each call carries on where the last stopped, and a smaller `end` adds nothing.
    bool until(VideoFile* file, std::int64_t end, std::string& error) {
        for (; frames < end; ++frames) {
            clock.advanceManual(schedule.nextFrameMs());
            clock.tick();
            // The fade reads the clock after its tick, with the step just taken.
            line.fade(clock.elapsedMs(), clock.frameStep());
            if (!addFrameSound(file, music, schedule.rate, frames, clock.elapsedMs(), line.volume, error))
                return false;
        }
        return true;
    }
};

struct SpanInput {
    AVFormatContext* input = nullptr;
    int stream = -1;
    ~SpanInput() { avformat_close_input(&input); }
    bool open(const std::string& path) {
        if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(input, nullptr) < 0)
            return false;
        stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        return stream >= 0;
    }
};

// Copies the pictures of one span into the file, its times moved to the span's place,
// with the sound of the frames up to each picture before it. Matroska keeps no decoding
// times: the first pictures of a reordered stream come without one until the reader can
// tell; they get the frames just before the first it tells.
bool joinSpan(VideoFile* file, SpanInput& span, std::int64_t offset, std::int64_t firstFrame, SoundOfFrames& sound,
              std::string& error) {
    // One tick per frame: the time base is the inverse of the rate; for example, 30000/1001 fps
    // gives 1001/30000 s.
    const AVRational frames{static_cast<int>(sound.schedule.rate.den), static_cast<int>(sound.schedule.rate.num)};
    const AVRational base = span.input->streams[span.stream]->time_base;
    // Rescales a span's time into frames, rounding to the nearest, and shifts it to the span's
    // place in the joined file; a missing time stays missing.
    auto moved = [&](std::int64_t time) {
        return time == AV_NOPTS_VALUE ? time : av_rescale_q_rnd(time, base, frames, AV_ROUND_NEAR_INF) + offset;
    };
    std::vector<AVPacket*> waiting;  // read, with no decoding time yet
    // Each picture lasts one frame, and pos -1 drops the span file's byte offset. Sound up to the
    // picture's decoding frame is added first, with a negative dts counted as 0.
    auto write = [&](AVPacket* packet) {
        packet->duration = 1;
        packet->pos = -1;
        return sound.until(file, firstFrame + std::max<std::int64_t>(packet->dts, 0), error) &&
               addEncodedPicture(file, packet, error);
    };
    auto writeWaiting = [&](std::int64_t nextDts) {
        bool ok = true;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            // The waiting pictures take the frames just before nextDts, in read order; for
            // example, three waiting before dts 10 get 7, 8 and 9.
            waiting[i]->dts = nextDts - static_cast<std::int64_t>(waiting.size() - i);
            ok = ok && write(waiting[i]);
            av_packet_free(&waiting[i]);
        }
        waiting.clear();
        return ok;
    };
    AVPacket* packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok && av_read_frame(span.input, packet) >= 0) {
        // Packets of any other stream in the span's file are dropped.
        if (packet->stream_index != span.stream) {
            av_packet_unref(packet);
            continue;
        }
        packet->pts = moved(packet->pts);
        packet->dts = moved(packet->dts);
        if (packet->dts == AV_NOPTS_VALUE) {
            waiting.push_back(av_packet_clone(packet));
        } else {
            ok = writeWaiting(packet->dts) && write(packet);
        }
        av_packet_unref(packet);
    }
    // Pictures still waiting at the end start at offset: with n waiting, nextDts is offset + n, so
    // picture i gets offset + i.
    ok = writeWaiting(offset + static_cast<std::int64_t>(waiting.size())) && ok;
    av_packet_free(&packet);
    return ok;
}

// Joins the spans that were rendered, in order, up to the first that did not end well.
bool joinSpans(const CaptureOptions& o, const std::vector<SpanRun>& spans, std::int64_t& pictures, std::string& error) {
    // The first span's file is opened before the joined file, whose picture stream copies that
    // file's stream parameters.
    SpanInput first;
    if (!first.open(spans.front().path)) {
        error = "cannot read " + spans.front().path;
        return false;
    }
    // The joined file starts at the first span's first frame, so each span's offset is counted
    // from there.
    const VideoFileSettings settings = videoFileSettings(o, spans.front().frames.first);
    VideoFile* file = openJoinedVideoFile(settings, first.input->streams[first.stream]->codecpar, error);
    if (!file) return false;

    SoundOfFrames sound;
    sound.schedule.rate = o.fps;
    sound.clock.startManual();
    std::string musicName, warning;
    useShowDataFolder();
    DemoScript::readMusicName(musicName);
    const int musicRate = musicRenderRate(musicName, kVideoSoundRate);
    openShowMusic(sound.music, musicName, musicRate, warning);
    // A warning from opening the music is printed, but it does not stop the join.
    if (!warning.empty()) std::fprintf(stderr, "vantle-capture: %s\n", warning.c_str());
    // The resampler is set up from the music's rate before any sound is added.
    bool ok = setVideoMusicRate(file, musicRate, error);
    for (std::size_t i = 0; ok && i < spans.size(); ++i) {
        SpanInput other;
        SpanInput& span = i == 0 ? first : other;
        if (i > 0 && !span.open(spans[i].path)) break;  // its process ended before it wrote a frame
        ok = joinSpan(file, span, spans[i].frames.first - settings.firstFrame, settings.firstFrame, sound, error);
        // Only spans stopped by SIGINT or SIGTERM reach here with a non-zero code; their pictures
        // are joined, and the video ends with them.
        if (spans[i].exitCode != 0) break;
    }
    // The sound is carried on to the last picture joined, so it ends with the pictures even when a
    // span stopped short.
    pictures = videoFilePictures(file);
    ok = ok && sound.until(file, settings.firstFrame + pictures, error);
    closeShowMusic(sound.music);
    std::string endError;
    const bool ended = finishVideoFile(file, endError);
    // An error from the join is kept over one from ending the file; the file is ended either way,
    // so its resources are freed.
    if (ok && !ended) error = endError;
    return ok && ended;
}

}  // namespace

bool buildRunsSpans() { return true; }

// Each cut is first + (end - first) * k / jobs, rounded down; for example, frames 0 to 10 in 3
// jobs give 0-3, 3-6 and 6-10. The spans are contiguous and cover the range, and their lengths
// differ by at most one.
std::vector<FrameSpan> cutIntoSpans(std::int64_t first, std::int64_t end, int jobs) {
    std::vector<FrameSpan> spans;
    for (int k = 0; k < jobs; ++k)
        spans.push_back({first + (end - first) * k / jobs, first + (end - first) * (k + 1) / jobs});
    return spans;
}

int runCaptureInSpans(const CaptureOptions& options) {
    std::string error;
    // The path is checked before any process starts, so a path that cannot be written costs no
    // rendering.
    if (!checkOutputPath(options.videoPath, error)) return fail(error);
    interruptedBy = 0;
    // sa_flags stays 0, without SA_RESTART, so a signal breaks waitpid off and the loop sees it at
    // once.
    struct sigaction interrupt {};
    interrupt.sa_handler = noteInterrupt;
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &interrupt, nullptr);

    const auto started = std::chrono::steady_clock::now();
    std::vector<SpanRun> spans;
    for (const FrameSpan& frames :
         cutIntoSpans(firstFrameFrom(options.fps, options.fromMs), firstFrameFrom(options.fps, options.toMs),
                      options.jobs)) {
        SpanRun span;
        span.frames = frames;
        span.path = spanPath(options.videoPath, spans.size());
        spans.push_back(span);
    }
    bool allStarted = true;
    for (SpanRun& span : spans) allStarted = allStarted && startSpan(options, span);
    if (!allStarted) interruptedBy = SIGTERM;  // ends those that did start
    waitForSpans(spans, options.quiet);

    bool failed = !allStarted;
    // Exit codes 128+SIGINT and 128+SIGTERM are spans stopped by the handed-on interrupt, not
    // failures.
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].exitCode != 0 && spans[i].exitCode != 128 + SIGINT && spans[i].exitCode != 128 + SIGTERM) {
            failed = true;
            if (allStarted) fail("span " + std::to_string(i + 1) + " of " + std::to_string(spans.size()) +
                                 " failed (status " + std::to_string(spans[i].exitCode) + ")");
        }
    if (!allStarted) fail("cannot start the processes for --jobs");
    std::int64_t pictures = 0;
    // The first span's file exists only if its process wrote something, and the join needs it for
    // the stream parameters.
    const bool anyWritten = access(spans.front().path.c_str(), F_OK) == 0;
    const bool joined = !failed && anyWritten && joinSpans(options, spans, pictures, error);
    // Every span's file is removed, whether the join happened or not.
    for (const SpanRun& span : spans) unlink(span.path.c_str());
    if (failed) return 1;
    if (!anyWritten && interruptedBy)
        return fail("interrupted before the first frame; nothing written", 128 + interruptedBy);
    if (!anyWritten) error = "no span was written";
    if (!joined) return fail(error);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    struct stat written {};
    stat(options.videoPath.c_str(), &written);
    // Show length from the pictures joined; for example, 900 pictures at 30000/1001 fps are 30.03
    // s.
    const double showSeconds = static_cast<double>(pictures) * options.fps.den / options.fps.num;
    if (!options.quiet)
        std::fprintf(stderr,
                     "vantle-capture: %s: %lld frames (%.3f s) at %s fps, %dx%d, %s, %.1f MB in %.1f s (%.2f x real "
                     "time) by %d processes\n",
                     options.videoPath.c_str(), static_cast<long long>(pictures), showSeconds,
                     frameRateText(options.fps).c_str(), options.width,
                     options.height, presetName(options.preset), static_cast<double>(written.st_size) / 1e6, seconds,
                     showSeconds / seconds, options.jobs);
    // An interrupted run still leaves its video, but exits as the signal would, with 128 plus its
    // number.
    if (interruptedBy) return fail("interrupted; the video holds the frames drawn until then", 128 + interruptedBy);
    return 0;
}
