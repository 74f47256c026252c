// vantle-capture --video: frame rates as fractions and the frame and sample positions
// they give, the options, the file that keeps disk space for its end, the progress
// lines, and short runs of the real program on the build's DATA folder, read back
// through libavformat: streams, codecs, sizes, exact frame and sample counts, the
// lossless picture against the PNG still and the lossless sound against the music, an
// interrupted run, a full disk and arguments that are refused.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/platform/audio_fixtures.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/capture_fixture.h"
#include "tests/tools/video_probe.h"
#include "tools/capture/audio_capture.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_progress.h"
#include "shell/frame_rate.h"
#include "tools/capture/png_file.h"
#include "tools/capture/reserved_file.h"
#include "tools/capture/span_jobs.h"

namespace {

// Every video's sound is checked at this rate, and the sample counts below are worked out with it.
constexpr int kSoundRate = 48000;

TEST(CaptureVideoOptions, ChoosesTheEncodersFromThePresetAndTheExtension) {
    const struct {
        std::vector<const char*> args;
        const char *video, *audio;
        bool lossless;
        int crf;
    } table[] = {
        {{"--video", "show.mp4"}, "libx264", "aac", false, 16},
        {{"--video", "show.MOV", "--crf", "23"}, "libx264", "aac", false, 23},
        {{"--video", "show.mkv", "--preset", "archive"}, "libx264rgb", "flac", true, -1},
        {{"--video", "show.mp4", "--preset", "archive", "--size", "801x601"}, "libx264rgb", "alac", true, -1},
        {{"--video", "show.webm", "--preset", "small", "--crf", "40"}, "libvpx-vp9", "libopus", false, 40},
    };
    for (const auto& row : table) {
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(parse(row.args, options, error)) << error;
        EXPECT_STREQ(options.video.videoEncoder, row.video);
        EXPECT_STREQ(options.video.audioEncoder, row.audio);
        EXPECT_EQ(options.video.lossless, row.lossless);
        EXPECT_EQ(options.video.crf, row.crf);
        EXPECT_EQ(options.fromMs, 0);
        EXPECT_EQ(options.toMs, 166500);
    }
    CaptureOptions named;
    std::string error;
    ASSERT_TRUE(parse({"--video", "v.mp4", "--size", "1080p", "--fps", "59.94", "--from", "1000", "--to",
                       "2000", "--quiet"},
                      named, error))
        << error;
    // 1080p names a 4:3 frame of 1440x1080, and 59.94 is read as the exact fraction 60000/1001.
    EXPECT_EQ(named.width, 1440);
    EXPECT_EQ(named.height, 1080);
    EXPECT_EQ(named.fps.num, 60000);
    EXPECT_EQ(named.fps.den, 1001);
    EXPECT_EQ(named.fromMs, 1000);
    EXPECT_EQ(named.toMs, 2000);
    EXPECT_TRUE(named.quiet);
    // Each named size must appear in the usage text.
    for (const char* name : {"480p", "600p", "720p", "1080p", "1440x1080"})
        EXPECT_NE(captureUsage().find(name), std::string::npos) << name;
}

// Two processes where they measurably help (a long video alone on two cores or more), one
// otherwise; --jobs always decides.
TEST(CaptureVideoOptions, ChoosesTwoProcessesForALongVideoAloneOnTwoCores) {
    // automaticJobs gives two only for a video with no other output, on at least two cores. The
    // two --from/--to rows set the length: 100000 to 160001 is 60001 ms and gets two, while
    // exactly 60000 ms gets one. A still, sheet, audio file, frame-time table, sound or window
    // each drops the count to one.
    const struct {
        std::vector<const char*> args;
        unsigned cores;
        int jobs;
    } table[] = {
        {{"--video", "v.mp4"}, 2, 2},
        {{"--video", "v.mp4"}, 1, 1},
        {{"--video", "v.mkv", "--from", "100000", "--to", "160001"}, 4, 2},
        {{"--video", "v.mkv", "--from", "100000", "--to", "160000"}, 4, 1},
        {{"--video", "v.mp4", "--at", "1000", "--out", "o"}, 2, 1},
        {{"--video", "v.mp4", "--sheet", "s.png"}, 2, 1},
        {{"--video", "v.mp4", "--audio", "a.wav"}, 2, 1},
        {{"--video", "v.mp4", "--frame-times"}, 2, 1},
        {{"--video", "v.mp4", "--sound"}, 2, 1},
        {{"--video", "v.mp4", "--show-window"}, 2, 1},
        {{"--at", "1000", "--out", "o"}, 2, 1},
    };
    for (const auto& row : table) {
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(parse(row.args, options, error)) << error;
        EXPECT_EQ(automaticJobs(options, row.cores), row.jobs) << row.args.size() << " arguments, " << row.cores;
    }
    // A given --jobs is stored as given, whether 1 or 3.
    for (const char* given : {"1", "3"}) {
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(parse({"--video", "v.mp4", "--jobs", given}, options, error)) << error;
        EXPECT_EQ(options.jobs, std::atoi(given));
    }
}

// 1/0 is a fraction with a zero denominator. --from 166500 meets the default --to of 166500, so
// the part is empty. At 1 fps, frames fall at 0 and 1000 ms, so none lies inside 100 to 900. An
// odd size is refused, and the next even width is suggested: 801 becomes 802. At 10 fps to 500 ms
// the frames are at 0, 100, 200, 300 and 400, five in all, too few for six jobs. --from, --preset
// and --jobs each need --video.
TEST(CaptureVideoOptions, RefusesWhatCannotBeWrittenWithAReason) {
    const struct {
        std::vector<const char*> args;
        const char* reason;
    } table[] = {
        {{"--video", "v.mp4", "--fps", "0"}, "--fps wants frames per second above 0"},
        {{"--video", "v.mp4", "--fps", "1/0"}, "--fps wants frames per second above 0"},
        {{"--video", "v.mp4", "--from", "5000", "--to", "4000"}, "--from 5000 is not before --to 4000"},
        {{"--video", "v.mp4", "--from", "166500"}, "--from 166500 is not before --to 166500"},
        {{"--video", "v.mp4", "--to", "166501"}, "--to wants a show time in ms from 0 to 166500"},
        {{"--video", "v.mp4", "--fps", "1", "--from", "100", "--to", "900"}, "no frame at 1 fps"},
        {{"--video", "show.avi"}, "must end in .mp4, .mkv, .mov or .webm"},
        {{"--video", "show"}, "must end in .mp4, .mkv, .mov or .webm"},
        {{"--video", "show.webm"}, "a .webm file takes only --preset small"},
        {{"--video", "show.mov", "--preset", "small"}, "a .mov file takes --preset web or --preset archive"},
        {{"--video", "show.mkv", "--preset", "best"}, "--preset wants web, archive or small"},
        {{"--video", "v.mp4", "--size", "801x600"}, "both must be even; try 802x600"},
        {{"--video", "v.webm", "--preset", "small", "--size", "640x479"}, "both must be even"},
        {{"--video", "v.mkv", "--preset", "archive", "--crf", "10"}, "--preset archive is lossless"},
        {{"--video", "v.mp4", "--crf", "52"}, "--crf for libx264 goes from 0 (best) to 51"},
        {{"--from", "1000"}, "no --video given"},
        {{"--preset", "web"}, "no --video given"},
        {{"--video", "v.mp4", "--size", "4k"}, "--size wants WIDTHxHEIGHT"},
        {{"--video", "v.mp4", "--jobs", "0"}, "--jobs wants a number of processes from 1 to 64, not \"0\""},
        {{"--video", "v.mp4", "--jobs", "65"}, "--jobs wants a number of processes from 1 to 64"},
        {{"--video", "v.mp4", "--fps", "10", "--to", "500", "--jobs", "6"},
         "--jobs 6: the part has only 5 frames at 10 fps"},
        {{"--video", "v.mp4", "--jobs", "2", "--at", "100", "--out", "o"}, "--jobs renders the video alone"},
        {{"--jobs", "2"}, "no --video given"},
    };
    for (const auto& row : table) {
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(parse(row.args, options, error)) << row.reason;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

// 2500 of 10000 frames is 25%, drawn as 5 of 20 marks. 2500 frames in 50 s is 50.0 fps, and the
// 7500 frames left take 150 s at that pace, shown as 2:30. Passing true only adds the bar in front
// of the same line.
TEST(CaptureProgressLines, TerminalLineAndTenthsForLogs) {
    ProgressFigures figures;
    figures.frame = 2500;
    figures.total = 10000;
    figures.showMs = 41650;
    figures.seconds = 50;
    EXPECT_EQ(progressLine(figures, true),
              "[#####...............]  25%  frame 2500/10000  show 41.6 s  50.0 fps  2:30 left");
    EXPECT_EQ(progressLine(figures, false), " 25%  frame 2500/10000  show 41.6 s  50.0 fps  2:30 left");

    // With a stream, 95 frames log one line at each tenth, ten lines in all. The first comes at
    // frame 10, since 9 of 95 is below 10% and 10 of 95 is above it. With nullptr nothing is
    // written.
    for (bool quiet : {false, true}) {
        std::FILE* log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        CaptureProgress progress;
        startProgress(progress, quiet ? nullptr : log, false, 95);
        for (int frame = 1; frame <= 95; ++frame) showProgress(progress, frame, frame * 16);
        endProgress(progress);
        // tmpfile gives a real FILE* to write to; it is rewound and read back one byte at a time.
        std::rewind(log);
        std::string text;
        for (int c; (c = std::fgetc(log)) != EOF;) text += static_cast<char>(c);
        std::fclose(log);
        int lines = 0;
        for (char c : text) lines += c == '\n';
        EXPECT_EQ(lines, quiet ? 0 : 10) << text;
        if (!quiet) {
            EXPECT_EQ(text.rfind("vantle-capture:  10%  frame 10/95", 0), 0u) << text;
            EXPECT_NE(text.find("vantle-capture: 100%  frame 95/95"), std::string::npos) << text;
        }
    }
}

// The file holds its reserve until no more can be claimed, then writes the end into it.
TEST(CaptureReservedFile, KeepsRoomForTheEndBelowTheFileSizeLimit) {
    TempFolder temp("vantle-reserve");
    ASSERT_TRUE(temp.ok());
    const std::string path = temp.path() + "/out.bin";
    constexpr std::int64_t kMiB = 1 << 20;
    // RLIMIT_FSIZE caps files at 40 MiB for this process. With SIGXFSZ ignored, a write past the
    // cap fails with EFBIG instead of ending the process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 40 * kMiB;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    signal(SIGXFSZ, SIG_IGN);

    ReservedFile file;
    std::string error;
    // A 41 MiB reserve cannot fit under a 40 MiB cap, so the open fails.
    EXPECT_FALSE(openReservedFile(file, path, "out.bin", 41 * kMiB, error));
    EXPECT_NE(error.find("not enough room for out.bin"), std::string::npos) << error;
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "a refused file is removed";

    ASSERT_TRUE(openReservedFile(file, path, "out.bin", 8 * kMiB, error)) << error;
    const std::vector<std::uint8_t> block(kMiB, 7);
    // With an 8 MiB reserve, full turns true once size plus reserve passes the cap. 32 MiB + 8 =
    // 40 still fits, but 33 + 8 does not.
    int written = 0;
    while (!file.full) {
        ASSERT_EQ(writeReserved(file, block.data(), kMiB), kMiB);
        ++written;
    }
    EXPECT_EQ(written, 33);  // the 33rd MiB is the first to reach into the reserve below the limit
    while (file.size + kMiB <= 40 * kMiB) ASSERT_EQ(writeReserved(file, block.data(), kMiB), kMiB);
    // After full, the reserve still takes writes, seven more MiB up to the cap. One byte past the
    // cap returns the error as a negative errno.
    EXPECT_EQ(writeReserved(file, block.data(), 1), -EFBIG);
    // Seeking back and rewriting does not grow the file, so it succeeds at the cap.
    EXPECT_EQ(seekReserved(file, 0, SEEK_SET), 0);
    EXPECT_EQ(writeReserved(file, block.data(), 16), 16);  // a header rewritten in place
    EXPECT_TRUE(closeReservedFile(file));
    // The cap is lifted before stat. The file ends at exactly 40 MiB, the reserve used to the last
    // byte.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 40 * kMiB);
}

// Runs of the real program in a folder of its own that sees the build's DATA folder.
class CaptureVideoRun : public testing::Test {
protected:
    // DATA is a symbolic link to the build's folder, so every run reads the real show without a
    // copy. Tests that need other data unlink only the link.
    void SetUp() override {
        ASSERT_TRUE(temp.ok());
        folder = temp.path();
        ASSERT_EQ(symlink(VANTLE_BINARY_DIR "/DATA", (folder + "/DATA").c_str()), 0);
    }

    // The request is exposed as well as run, so a test can start it as a child it signals, or put
    // a command in front of its argv.
    ProcessRequest request(std::vector<std::string> args) const {
        return captureRequest(folder, std::move(args), 240);
    }
    ProcessResult capture(std::vector<std::string> args) const { return runProcess(request(args)); }

    std::string at(const std::string& name) const { return folder + "/" + name; }

    // Names in the folder other than DATA, sorted.
    std::vector<std::string> filesLeft() const {
        // A folder that cannot be opened yields an empty list; readdir is then never called.
        std::vector<std::string> names;
        DIR* listing = opendir(folder.c_str());
        while (const dirent* entry = listing ? readdir(listing) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != "DATA") names.push_back(name);
        }
        if (listing) closedir(listing);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder temp{"vantle-video"};
    std::string folder;
};

// A part's frames run from the first frame at or after fromMs up to, but not including, the first
// at or after toMs. At 30/1, 3000 to 4000 ms is frames 90 to 119: 30 frames.
std::int64_t framesBetween(const FrameRate& rate, int fromMs, int toMs) {
    return firstFrameFrom(rate, toMs) - firstFrameFrom(rate, fromMs);
}

// Sound is counted at frame boundaries, not at ms, matching a file whose sound is cut at frames.
// At 30/1 and 48000 Hz each frame holds 1600 samples, so 3000 to 4000 ms holds 48000.
std::int64_t samplesBetween(const FrameRate& rate, int fromMs, int toMs) {
    return samplesBefore(rate, firstFrameFrom(rate, toMs), kSoundRate) -
           samplesBefore(rate, firstFrameFrom(rate, fromMs), kSoundRate);
}

// Each preset renders one second at 30 fps. The probe must find exactly one picture stream and one
// sound stream, and the codecs and pixel format named in the row; gbrp is for the lossless archive
// presets. It must also find stereo sound at 48000 Hz and the exact frame and sample counts. The
// stderr summary names the file, the count, the duration, the rate, the size and the preset.
TEST_F(CaptureVideoRun, EachPresetWritesTheStreamsItNamesWithExactCounts) {
    const struct {
        const char* preset;
        const char* file;
        const char* container;
        const char* videoCodec;
        const char* audioCodec;
        const char* pixelFormat;
    } table[] = {
        {"web", "web.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac", "yuv420p"},
        {"archive", "archive.mkv", "matroska,webm", "h264", "flac", "gbrp"},
        {"archive", "archive.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "alac", "gbrp"},
        {"small", "small.webm", "matroska,webm", "vp9", "opus", "yuv420p"},
    };
    const FrameRate rate{30, 1};
    for (const auto& row : table) {
        SCOPED_TRACE(row.file);
        ProcessResult run = capture({"--video", row.file, "--preset", row.preset, "--size", "160x120", "--fps",
                                     "30", "--from", "3000", "--to", "4000"});
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(std::string(row.file) + ": 30 frames (1.000 s) at 30 fps, 160x120, " + row.preset),
                  std::string::npos)
            << run.err;
        const VideoProbe probe = probeVideo(at(row.file));
        ASSERT_TRUE(probe.opened);
        // Container names are libavformat's own names for the format it opened.
        EXPECT_EQ(probe.container, row.container);
        EXPECT_EQ(probe.videoStreams, 1);
        EXPECT_EQ(probe.audioStreams, 1);
        EXPECT_EQ(probe.videoCodec, row.videoCodec);
        EXPECT_EQ(probe.audioCodec, row.audioCodec);
        EXPECT_EQ(probe.pixelFormat, row.pixelFormat);
        EXPECT_EQ(probe.width, 160);
        EXPECT_EQ(probe.height, 120);
        // av_cmp_q compares the rates as exact fractions, so 30/1 must come back exactly.
        EXPECT_EQ(av_cmp_q(probe.frameRate, AVRational{30, 1}), 0);
        EXPECT_EQ(probe.pictures, framesBetween(rate, 3000, 4000));
        EXPECT_EQ(probe.sampleRate, kSoundRate);
        EXPECT_EQ(probe.channels, 2);
        EXPECT_EQ(probe.samples, samplesBetween(rate, 3000, 4000));
    }
    EXPECT_EQ(filesLeft().size(), 4u) << "no partial files are left";
}

// At 30000/1001, frame n falls at n × 1001/30 ms. Frame 599 at 19986.65 ms is inside; frame 600 at
// 20020 ms is past 20000; so there are 600 pictures. The sound must then last within one frame,
// 1001/30000 s, of the pictures' 20.02 s.
TEST_F(CaptureVideoRun, FractionalRatesKeepSoundAndPictureWithinAFrame) {
    ProcessResult run =
        capture({"--video", "ntsc.mp4", "--size", "64x48", "--fps", "30000/1001", "--to", "20000", "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "--quiet prints neither progress nor summary";
    const VideoProbe probe = probeVideo(at("ntsc.mp4"));
    const FrameRate rate{30000, 1001};
    EXPECT_EQ(av_cmp_q(probe.frameRate, AVRational{30000, 1001}), 0);
    EXPECT_EQ(probe.pictures, 600);  // 0 .. 19986.65 ms
    EXPECT_EQ(probe.samples, samplesBetween(rate, 0, 20000));
    const double pictureSeconds = 600 * 1001 / 30000.0;
    EXPECT_LT(std::abs(static_cast<double>(probe.samples) / kSoundRate - pictureSeconds), 1001 / 30000.0);
}

// Every frame of a lossless part, the last one too, is the still drawn at its time: the
// pictures are read back a frame late and must not move by one.
TEST_F(CaptureVideoRun, LosslessFramesEqualThePngStillsAtTheirTimes) {
    // At 10 fps the stills land exactly on frames 50, 51 and 52, the same frames the video from
    // 5000 to 5300 ms holds.
    ProcessResult still = capture({"--size", "160x120", "--fps", "10", "--at", "5000,5100,5200", "--out", "stills"});
    ASSERT_EQ(still.exitCode, 0) << still.err;
    std::vector<std::uint64_t> stills;
    for (const char* name : {"stills/5000.png", "stills/5100.png", "stills/5200.png"}) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(readPngRgb(at(name), width, height, png)) << name;
        // Hashes of the RGB bytes, to compare with the hashes the probe takes of each decoded
        // picture.
        stills.push_back(video_probe_detail::hashBytes(png));
    }
    // Distinct stills make a one-frame shift show up; equal ones would let it pass.
    ASSERT_NE(stills[0], stills[1]) << "the show moves between these frames";
    ASSERT_NE(stills[1], stills[2]);
    for (const char* file : {"lossless.mkv", "lossless.mp4"}) {
        SCOPED_TRACE(file);
        ProcessResult run = capture({"--video", file, "--preset", "archive", "--size", "160x120", "--fps", "10",
                                     "--from", "5000", "--to", "5300"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Both containers of the archive preset must give the same three hashes, in the same
        // order.
        EXPECT_EQ(probeVideo(at(file), false, true).pictureHashes, stills);
    }
}

// Frames before a part are drawn into a single pixel; the part's frames are still those
// of a run that drew every frame in full, in scenes of three states (1, 4 and 6).
TEST_F(CaptureVideoRun, APartStartedLateHasTheFramesOfARunFromTheStart) {
    // Every call overwrites part.mkv, so each part is probed before the next run.
    const std::vector<std::string> common = {"--preset", "archive", "--size", "64x48", "--fps", "10", "--quiet"};
    auto run = [&](const std::string& file, int fromMs, int toMs) {
        std::vector<std::string> args = {"--video", file, "--from", std::to_string(fromMs), "--to",
                                         std::to_string(toMs)};
        args.insert(args.end(), common.begin(), common.end());
        const ProcessResult result = capture(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return probeVideo(at(file), false, true).pictureHashes;
    };
    // 137500 ms at 10 fps is 1375 frames, with frame n at n × 100 ms.
    const std::vector<std::uint64_t> whole = run("whole.mkv", 0, 137500);
    ASSERT_EQ(whole.size(), 1375u);
    for (int fromMs : {12000, 95000, 137000}) {
        SCOPED_TRACE(fromMs);
        const std::vector<std::uint64_t> part = run("part.mkv", fromMs, fromMs + 500);
        // A part from 95000 ms holds whole-run frames 950 to 954. From 137000 it holds 1370 to
        // 1374, the last five of the whole run.
        const std::vector<std::uint64_t> same(whole.begin() + fromMs / 100, whole.begin() + fromMs / 100 + 5);
        EXPECT_EQ(part, same);
    }
}

// Stills at times between the frame rate's frames, a contact sheet and the frame-time
// table in the same run as a video at a fractional rate: the video keeps exactly its own
// frames and their sound, and every other output is written.
TEST_F(CaptureVideoRun, StillsSheetAndFrameTimesBesideAVideoLeaveItsFramesAlone) {
    const FrameRate rate{3000, 1001};  // frames at 0, 333, 667, 1001, ... ms
    ProcessResult run = capture({"--video", "beside.mkv", "--preset", "archive", "--size", "64x48", "--fps", "2.997",
                                 "--to", "2100", "--at", "1000,1500", "--out", "stills", "--sheet", "sheet.png",
                                 "--every", "40000", "--frame-times"});
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const VideoProbe probe = probeVideo(at("beside.mkv"));
    ASSERT_TRUE(probe.opened);
    // Frame 6 at 2002 ms is the seventh and last; frame 7 at 2335.67 ms is past 2100.
    EXPECT_EQ(probe.pictures, 7);  // 0 .. 2002 ms
    EXPECT_EQ(probe.samples, samplesBetween(rate, 0, 2100));
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // The stills at 1000 and 1500 ms fall between the video's frames, and are still written at the
    // run's 64-pixel width.
    for (const char* still : {"stills/1000.png", "stills/1500.png"}) {
        ASSERT_TRUE(readPngRgb(at(still), width, height, rgb)) << still;
        EXPECT_EQ(width, 64);
    }
    ASSERT_TRUE(readPngRgb(at("sheet.png"), width, height, rgb));
    EXPECT_EQ(width, 8 * 210 + 10);  // tiles at 0, 40.040, 80.080, 120.120 and 160.160 s: one row
    EXPECT_NE(run.out.find("state 7"), std::string::npos) << run.out;
}

// The music of the build's DATA folder at the video's rate, from its start, rendered
// frame by frame as the capture renders it (the tracker's output depends a little on how
// the rendering is cut into calls).
std::vector<std::int16_t> musicInFrames(const FrameRate& rate, std::int64_t firstFrame, std::int64_t frames) {
    ShowMusic music;
    std::string warning;
    // The warning must stay empty, so a failed open shows up here rather than as silence later.
    openShowMusic(music, VANTLE_BINARY_DIR "/DATA/vantle.xm", kSoundRate, warning);
    EXPECT_EQ(warning, "");
    music.playing = true;
    std::vector<std::int16_t> all;
    // Each frame's count is the difference of two samplesBefore values, so rounding never builds
    // up across frames; at 60/1, every frame is 800 samples. The callback receives interleaved
    // stereo, two int16 values per sample, and returns true to go on.
    for (std::int64_t frame = firstFrame; frame < firstFrame + frames; ++frame)
        renderShowMusic(music, samplesBefore(rate, frame + 1, kSoundRate) - samplesBefore(rate, frame, kSoundRate),
                        [&](const std::int16_t* samples, std::size_t count) {
                            all.insert(all.end(), samples, samples + 2 * count);
                            return true;
                        });
    closeShowMusic(music);
    return all;
}

// The lossless sound of a part is the music to the sample, starting in the frame that
// starts it; every frame's span is the music at one volume, which never rises.
void expectMusicInFrames(const VideoProbe& probe, const FrameRate& rate, int fromMs) {
    // start is the sample at the part's first frame. musicStart is the sample at the first frame
    // at or after 3600 ms. Both lie on frame boundaries, so each frame falls wholly before or
    // wholly after the music's start. The music is rendered from its own first frame through the
    // part's last frame, and is indexed from musicStart.
    const std::int64_t first = firstFrameFrom(rate, fromMs);
    const std::int64_t start = samplesBefore(rate, first, kSoundRate);
    const std::int64_t musicStart = samplesBefore(rate, firstFrameFrom(rate, 3600), kSoundRate);
    const std::int64_t end = start + probe.samples;
    const std::int64_t firstOfMusic = firstFrameFrom(rate, 3600);
    const std::vector<std::int16_t> music =
        musicInFrames(rate, firstOfMusic, firstFrameFrom(rate, fromMs) + probe.pictures - firstOfMusic);
    // The volume carries over from frame to frame and only counts down. Each frame is accepted at
    // the highest volume, at or below the previous frame's, where every sample equals the music's
    // sample × v / 100 under integer division.
    int volume = 100;
    for (std::int64_t frame = first; samplesBefore(rate, frame, kSoundRate) < end; ++frame) {
        const std::int64_t from = samplesBefore(rate, frame, kSoundRate);
        const std::int64_t to = samplesBefore(rate, frame + 1, kSoundRate);
        if (from < musicStart) {  // silent until the frame that starts the music
            // Indices count int16 values, two per sample, from the part's start.
            for (std::int64_t i = 2 * (from - start); i < 2 * (to - start); ++i)
                ASSERT_EQ(probe.sound[static_cast<std::size_t>(i)], 0) << "frame " << frame;
            continue;
        }
        // Probe indices are offset by start and music indices by musicStart, so both refer to the
        // same moment of the show.
        auto matches = [&](int v) {
            for (std::int64_t i = 2 * from; i < 2 * to; ++i)
                if (probe.sound[static_cast<std::size_t>(i - 2 * start)] !=
                    music[static_cast<std::size_t>(i - 2 * musicStart)] * v / 100)
                    return false;
            return true;
        };
        while (volume >= 0 && !matches(volume)) --volume;
        ASSERT_GE(volume, 0) << "frame " << frame << " is not the music at any volume at or below the last";
    }
    // An all-silent part would match volume 0 in every frame, so the peak must also show real
    // sound.
    ASSERT_GT(audio_fixtures::peak(probe.sound), 1000);
}

TEST_F(CaptureVideoRun, LosslessSoundIsTheMusicToTheSampleThroughItsStartAndTheFade) {
    const struct {
        const char* fps;
        FrameRate rate;
        int fromMs, toMs;
        int lastVolumeAtMost;
    } table[] = {
        {"60", {60, 1}, 3000, 5000, 100},    // the music starts at 3600 ms
        {"10", {10, 1}, 149000, 151000, 95},  // the fade from 149500 ms
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.fromMs);
        ProcessResult run = capture({"--video", "sound.mkv", "--preset", "archive", "--size", "32x24", "--fps",
                                     row.fps, "--from", std::to_string(row.fromMs), "--to",
                                     std::to_string(row.toMs)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const VideoProbe probe = probeVideo(at("sound.mkv"), true);
        ASSERT_EQ(probe.samples, samplesBetween(row.rate, row.fromMs, row.toMs));
        expectMusicInFrames(probe, row.rate, row.fromMs);
        // The last span's level against the music's, at the end of the part.
        const std::size_t tail = 2 * kSoundRate / 10;
        // tail is 9600 int16 values, the last 0.1 s of stereo sound.
        const int partPeak = audio_fixtures::peak(probe.sound.data() + probe.sound.size() - tail, tail);
        EXPECT_GT(partPeak, 0);
        // Only the fade row is checked against the music. Its part's last 0.1 s may peak at no
        // more than 96% of the unfaded music's peak, which is what partPeak × 100 ≤ musicPeak × 96
        // says.
        if (row.lastVolumeAtMost < 100) {
            const std::int64_t first = samplesBefore(row.rate, firstFrameFrom(row.rate, row.fromMs), kSoundRate);
            const std::int64_t musicStart = samplesBefore(row.rate, firstFrameFrom(row.rate, 3600), kSoundRate);
            const std::int64_t firstOfMusic = firstFrameFrom(row.rate, 3600);
            const std::vector<std::int16_t> music = musicInFrames(
                row.rate, firstOfMusic, firstFrameFrom(row.rate, row.fromMs) + probe.pictures - firstOfMusic);
            // The rendered music must end at exactly the part's last sample, so that both tails
            // cover the same moments.
            ASSERT_EQ(static_cast<std::int64_t>(music.size()), 2 * (first + probe.samples - musicStart));
            const int musicPeak = audio_fixtures::peak(music.data() + music.size() - tail, tail);
            EXPECT_LE(partPeak * 100, musicPeak * (row.lastVolumeAtMost + 1));
        }
    }
}

// MP3 music renders at the show's own 44100 Hz and is resampled: the part keeps its
// exact length, starts sounding at the frame that starts the music, and the tone keeps
// its pitch.
TEST_F(CaptureVideoRun, Mp3MusicIsResampledToTheVideosRate) {
    // unlink removes the link, not the build's DATA. A real folder takes its place, holding a 4 s
    // stereo tone at 44100 Hz and a script that loads it as music.
    ASSERT_EQ(unlink(at("DATA").c_str()), 0);
    ASSERT_EQ(mkdir(at("DATA").c_str(), 0755), 0);
    ASSERT_TRUE(audio_fixtures::writeToneMp3(at("DATA/tone.mp3"), 4.0, 44100, 2));
    std::ofstream(at("DATA/demo.script")) << "SETUP START\nLOAD 'DATA\\TONE.MP3' AS MUSIC\nLOAD END\nSETUP END\n";
    ProcessResult run = capture({"--video", "mp3.mkv", "--preset", "archive", "--size", "32x24", "--fps", "25",
                                 "--from", "3000", "--to", "5000", "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const VideoProbe probe = probeVideo(at("mp3.mkv"), true);
    // 3000 to 5000 ms at 25 fps is 50 frames of 1920 samples each: 96000 samples, two seconds at
    // 48000 Hz.
    ASSERT_EQ(probe.samples, 2 * kSoundRate);
    // musicStart is an index in int16 values: 600 ms into the part is 28800 samples, or 57600
    // values.
    const std::size_t musicStart = 2 * (600 * kSoundRate / 1000);  // 3600 ms, in the part
    const std::size_t firstSound = audio_fixtures::firstSound(probe.sound);
    // Together with the next check, this places the first nonzero value no later than musicStart
    // and no more than 64 values, 32 stereo samples, before it.
    EXPECT_LE(firstSound + 64, musicStart + 64) << "no sound before the music starts";
    EXPECT_GE(firstSound + 64, musicStart) << "the resampler's filter reaches a few samples ahead at most";
    // A 441 Hz tone changes sign twice per cycle, 882 times a second. Played at 48000 Hz without
    // resampling, the same tone would read 480 Hz, or 960 crossings.
    int crossings = 0;  // of the left channel over one second from 3700 ms
    const std::size_t from = musicStart + 2 * kSoundRate / 10;
    for (std::size_t i = from; i < from + 2 * kSoundRate; i += 2)
        crossings += (probe.sound[i] < 0) != (probe.sound[i + 2] < 0);
    EXPECT_NEAR(crossings, 882, 4);  // 441 Hz
    const int musicPeak = audio_fixtures::peak(audio_fixtures::renderFile(at("DATA/tone.mp3"), true, 100));
    EXPECT_GT(musicPeak, 1000);
    // The level must survive resampling to within 2% of the tone's own decoded peak.
    EXPECT_NEAR(audio_fixtures::peak(probe.sound), musicPeak, musicPeak / 50);
}

// Spans follow one another without gap or overlap, one per job, and each span ends where the next
// starts. The rows fit starts at first + i × (end − first) / jobs, rounded down. So 0 to 10 in
// three spans gives 0, 3 and 6, with a last span of four; 5 to 8 gives one frame each.
TEST(CaptureSpans, CutThePartIntoSpansOfWholeFramesInOrder) {
    const struct {
        std::int64_t first, end;
        int jobs;
        std::vector<std::int64_t> starts;  // and the end
    } table[] = {
        {0, 10, 1, {0, 10}},
        {0, 10, 3, {0, 3, 6, 10}},
        {90, 180, 3, {90, 120, 150, 180}},
        {5, 8, 3, {5, 6, 7, 8}},
    };
    for (const auto& row : table) {
        const std::vector<FrameSpan> spans = cutIntoSpans(row.first, row.end, row.jobs);
        ASSERT_EQ(spans.size(), static_cast<std::size_t>(row.jobs));
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].first, row.starts[i]);
            EXPECT_EQ(spans[i].end, row.starts[i + 1]);
        }
    }
}

// Spans rendered by processes of their own and joined: the lossless pictures and sound are
// a single run's, to the byte and the sample, so the sound has neither a gap nor a
// repeated sample at the joins (three spans where the music plays; two through the fade);
// the lossy preset decodes to every frame with its sound in step.
TEST_F(CaptureVideoRun, SpansJoinIntoTheFileOfASingleRun) {
    // Row one crosses the music's start in three spans, and row two crosses the fade in two. Row
    // three draws at 32x24 and scales into 64x48 frames over four frames, 12000 to 12400 ms at 10
    // fps.
    const struct {
        const char* fps;
        FrameRate rate;
        int fromMs, toMs, jobs;
        std::int64_t frames;
        const char* picture;  // drawn at this size and scaled into the frames; null: the frames' size
    } table[] = {
        {"30", {30, 1}, 3000, 6000, 3, 90, nullptr},
        {"10", {10, 1}, 149000, 151000, 2, 20, nullptr},
        {"10", {10, 1}, 12000, 12400, 2, 4, "32x24"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.fromMs);
        // Every run gets the row's size, rate and part appended, so the runs differ only in output
        // file, preset and jobs.
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.end(), {"--size", "64x48", "--fps", row.fps, "--from", std::to_string(row.fromMs), "--to",
                                     std::to_string(row.toMs)});
            if (row.picture) args.insert(args.end(), {"--picture", row.picture});
            const ProcessResult result = capture(args);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            return result;
        };
        const std::string jobs = std::to_string(row.jobs);
        // The single run is quiet. The joined run is not, so its stderr carries a "span k of N
        // done" line for each span.
        run({"--video", "single.mkv", "--preset", "archive", "--quiet"});
        const ProcessResult joinedRun = run({"--video", "joined.mkv", "--preset", "archive", "--jobs", jobs});
        for (int span = 1; span <= row.jobs; ++span)
            EXPECT_NE(joinedRun.err.find("span " + std::to_string(span) + " of " + jobs + " done"), std::string::npos)
                << joinedRun.err;
        const VideoProbe single = probeVideo(at("single.mkv"), true, true);
        const VideoProbe joined = probeVideo(at("joined.mkv"), true, true);
        ASSERT_EQ(joined.pictures, row.frames);
        EXPECT_EQ(joined.pictureHashes, single.pictureHashes);
        ASSERT_EQ(joined.samples, samplesBetween(row.rate, row.fromMs, row.toMs));
        // The whole sound vectors are compared, so a single dropped or doubled sample at a join
        // fails, and not only a wrong count.
        EXPECT_TRUE(joined.sound == single.sound) << "the joined sound differs from the single run's";
        expectMusicInFrames(joined, row.rate, row.fromMs);

        // The web preset is lossy, so only its codec and counts are checked.
        run({"--video", "joined.mp4", "--jobs", jobs, "--quiet"});
        const VideoProbe web = probeVideo(at("joined.mp4"));
        EXPECT_EQ(web.videoCodec, "h264");
        EXPECT_EQ(web.pictures, row.frames);
        EXPECT_EQ(web.samples, samplesBetween(row.rate, row.fromMs, row.toMs));
        // The names are reused for every row, so after each row exactly these three files remain.
        EXPECT_EQ(filesLeft(), (std::vector<std::string>{"joined.mkv", "joined.mp4", "single.mkv"}))
            << "no span files are left";
    }
}

// Each run asks for 60000 ms at 30 fps, 1800 frames, and gets SIGINT once stderr shows a 10%
// progress line. 130 is 128 plus SIGINT's number, 2.
TEST_F(CaptureVideoRun, InterruptedCaptureReadsBackToItsLastFrame) {
    for (const char* file : {"cut.mp4", "cut.mkv"}) {
        SCOPED_TRACE(file);
        const char* preset = std::strstr(file, ".mkv") ? "archive" : "web";
        ChildProcess child(
            request({"--video", file, "--preset", preset, "--size", "64x48", "--fps", "30", "--to", "60000"}));
        ASSERT_TRUE(child.started());
        // Spins on the child's stderr, so the signal arrives after at least a tenth of the frames
        // are done.
        while (child.running() && child.errSoFar().find("10%") == std::string::npos) {
        }
        kill(child.pid(), SIGINT);
        const ProcessResult run = child.finish(60);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 130) << run.err;
        EXPECT_NE(run.err.find("vantle-capture: interrupted at show time"), std::string::npos) << run.err;
        const std::size_t said = run.err.find(std::string(file) + ": ");
        ASSERT_NE(said, std::string::npos) << run.err;
        const long frames = std::stol(run.err.substr(said + std::strlen(file) + 2));
        EXPECT_GE(frames, 180);  // past the tenth of the way
        EXPECT_LT(frames, 1800);
        const VideoProbe probe = probeVideo(at(file));
        ASSERT_TRUE(probe.opened);
        EXPECT_EQ(probe.pictures, frames);
        EXPECT_EQ(probe.samples, samplesBefore(FrameRate{30, 1}, frames, kSoundRate));
    }
    // Both interrupted files are kept.
    EXPECT_EQ(filesLeft().size(), 2u);
}

TEST_F(CaptureVideoRun, FullDiskEndsTheFileCleanlyAndSaysSo) {
    // Under a file-size limit a little above the reserve the file fills within seconds.
    const std::int64_t reserve = (2 << 20) + 16 * 160 * 120 * 4;
    // The reserve works out as 2 MiB plus sixteen 160x120 frames at 4 bytes a pixel: 2097152 +
    // 1228800 = 3325952 bytes. The cap is set 400000 bytes above that.
    ProcessRequest limited = request({"--video", "full.mkv", "--preset", "archive", "--size", "160x120", "--fps",
                                      "30", "--from", "3000", "--to", "60000"});
    // prlimit runs the capture under that file-size cap, which applies to the child process and
    // not to the test itself.
    limited.argv.insert(limited.argv.begin(), {"/usr/bin/prlimit", "--fsize=" + std::to_string(reserve + 400000)});
    const ProcessResult run = runProcess(limited);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string said = "the disk holding full.mkv is full: the video ends after ";
    const std::size_t at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    const long frames = std::stol(run.err.substr(at + said.size()));
    EXPECT_NE(run.err.find(" frames, complete"), std::string::npos) << run.err;
    EXPECT_GT(frames, 0);
    // 3000 to 60000 ms at 30 fps is 1710 frames, so any lower count means the cap ended the run.
    // The probe must then find exactly the count that was reported.
    EXPECT_LT(frames, 1710);
    const VideoProbe probe = probeVideo(this->at("full.mkv"));
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.pictures, frames);
    EXPECT_EQ(probe.samples, samplesBefore(FrameRate{30, 1}, frames, kSoundRate));
}

// Exit 2 marks refused arguments; 1 marks paths that cannot be written. afolder.mp4 is made as a
// folder first. At the default 60 fps, 1000 to 1100 ms holds frames 60 to 65, six frames, too few
// for seven jobs. DATA as a video name is refused by its extension.
TEST_F(CaptureVideoRun, RefusedArgumentsAndPathsLeaveNoFile) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } table[] = {
        {{"--video", "v.mp4", "--fps", "0"}, 2, "--fps wants frames per second above 0"},
        {{"--video", "v.mp4", "--fps", "1/0"}, 2, "--fps wants frames per second above 0"},
        {{"--video", "v.mp4", "--from", "5000", "--to", "4000"}, 2, "--from 5000 is not before --to 4000"},
        {{"--video", "v.avi"}, 2, "must end in .mp4, .mkv, .mov or .webm"},
        {{"--video", "no/such/folder/v.mp4"}, 1, "cannot write no/such/folder/v.mp4: No such file or directory"},
        {{"--video", "/proc/v.mkv", "--preset", "archive"}, 1, "cannot write /proc/v.mkv"},
        {{"--video", "DATA"}, 2, "must end in .mp4"},
        {{"--video", "afolder.mp4"}, 1, "cannot write afolder.mp4: it is a folder"},
        {{"--video", "v.mp4", "--size", "161x120"}, 2, "both must be even"},
        {{"--video", "v.mp4", "--jobs", "0"}, 2, "--jobs wants a number of processes from 1 to 64"},
        {{"--video", "v.mkv", "--preset", "archive", "--from", "1000", "--to", "1100", "--jobs", "7"}, 2,
         "--jobs 7: the part has only 6 frames at 60 fps"},
    };
    ASSERT_EQ(mkdir(at("afolder.mp4").c_str(), 0755), 0);
    for (const auto& row : table) {
        SCOPED_TRACE(row.message);
        const ProcessResult run = capture(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        // Every error starts stderr with the program's prefix, and no progress line appears, so no
        // frame was drawn.
        EXPECT_EQ(run.err.rfind("vantle-capture: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("%  frame"), std::string::npos) << "no frame was drawn\n" << run.err;
        // After each refused row, only the folder made above remains.
        EXPECT_EQ(filesLeft(), std::vector<std::string>{"afolder.mp4"});
    }
    // A show that cannot start removes the file it had begun, and keeps one that was there.
    ASSERT_EQ(unlink(at("DATA").c_str()), 0);
    { std::ofstream(at("old.mp4")) << "old"; }
    // With the link gone there is no DATA at all. old.mp4 was written beforehand with the three
    // bytes "old", and its contents are read back after the failed start.
    const ProcessResult run = capture({"--video", "old.mp4"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("DATA/demo.script is missing"), std::string::npos) << run.err;
    std::stringstream old;
    old << std::ifstream(at("old.mp4")).rdbuf();
    EXPECT_EQ(old.str(), "old");
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"afolder.mp4", "old.mp4"}));
}

// The platform rule: FFmpeg serves the capture tool; the show itself does not link it.
TEST(CaptureVideoLinks, TheShowDoesNotLinkFfmpeg) {
    // ldd lists each binary's shared libraries. The show's list must name libSDL2 and none of the
    // five FFmpeg libraries, while the capture tool's list must name all five. std::system returns
    // 0 only when the shell command succeeds.
    TempFolder temp("vantle-ldd");
    const std::string list = temp.path() + "/ldd";
    ASSERT_EQ(std::system(("ldd " VANTLE_BINARY_DIR "/vantle > '" + list + "'").c_str()), 0);
    ASSERT_EQ(std::system(("ldd " VANTLE_BINARY_DIR "/vantle-capture >> '" + list + ".capture'").c_str()), 0);
    std::stringstream show, capture;
    show << std::ifstream(list).rdbuf();
    capture << std::ifstream(list + ".capture").rdbuf();
    EXPECT_NE(show.str().find("libSDL2"), std::string::npos) << show.str();
    for (const char* library : {"libavformat", "libavcodec", "libswscale", "libswresample", "libavutil"}) {
        EXPECT_EQ(show.str().find(library), std::string::npos) << library;
        EXPECT_NE(capture.str().find(library), std::string::npos) << library;
    }
}

}  // namespace
