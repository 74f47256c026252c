// The capture's sound track: the frame-by-frame arithmetic of AudioTrack (music start,
// carried sample remainders, the volume of each span), and a whole run of the real
// vantle-capture whose WAV fades after 149.5 s as the timeline steps the volume.
#include "tools/capture/audio_capture.h"

#include "shell/timeline.h"
#include "tests/platform/audio_fixtures.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/wav_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int kRate = 44100;

std::int64_t framesAt(int ms, int rate = kRate) { return std::int64_t(rate) * ms / 1000; }

class AudioTrackTest : public audio_fixtures::InOwnFolder {
protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        mkdir("audio_track", 0755);
        ASSERT_TRUE(audio_fixtures::writeToneModule("audio_track/tone.xm", 50));  // 6 s
    }
    // Feeds frames at `fps` (show time floor(n × 1000 / fps), as the capture's schedule
    // does) up to `untilMs`, with the volume `volumeAt` gives for each frame's time, into a
    // track at `rate`.
    static WavData run(const std::string& music, int fps, int untilMs, int (*volumeAt)(int), int rate = kRate) {
        AudioTrack track;
        std::string error, warning;
        EXPECT_TRUE(openAudioTrack(track, "audio_track/out.wav", music, rate, error, warning)) << error;
        for (long n = 0;; ++n) {
            const int elapsed = static_cast<int>(n * 1000 / fps);
            if (elapsed > untilMs) break;
            EXPECT_TRUE(advanceAudioTrack(track, elapsed, volumeAt(elapsed)));
        }
        EXPECT_TRUE(closeAudioTrack(track, error)) << error;
        WavData wav;
        EXPECT_TRUE(readWavFile("audio_track/out.wav", wav));
        return wav;
    }
};

int fullVolume(int) { return 100; }

TEST_F(AudioTrackTest, MusicStartsOnTheFrameThatStartsItWithExactSampleCounts) {
    // At 7 fps the frames fall on 3571 and 3714 ms: the music starts at 3714 ms. At any
    // sample rate the module is rendered at that rate, never resampled.
    for (int rate : {kRate, 48000}) {
        SCOPED_TRACE(rate);
        const WavData wav = run("AUDIO_TRACK\\TONE.XM", 7, 5000, fullVolume, rate);
        const std::vector<std::int16_t> music = audio_fixtures::renderFile("audio_track/tone.xm", false, 100, rate);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.frequency, rate);
        ASSERT_EQ(static_cast<std::int64_t>(wav.frames()), framesAt(5000, rate));  // the last frame is at 5000 ms
        const std::size_t start = static_cast<std::size_t>(framesAt(3714, rate)) * 2;
        for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(wav.samples[i], 0) << "sample " << i;
        for (std::size_t i = start; i < wav.samples.size(); ++i)
            ASSERT_EQ(wav.samples[i], music[i - start]) << "sample " << i;
    }
}

TEST_F(AudioTrackTest, EachSpanSoundsAtTheVolumeThePreviousFrameLeft) {
    // At 10 fps: frames every 100 ms; the volume drops by 10 on each frame from 4000 ms.
    auto steps = [](int ms) { return ms < 4000 ? 100 : std::max(0, 100 - (ms - 3900) / 10); };
    static int (*volumeAt)(int) = +steps;
    const WavData wav = run("audio_track/tone.xm", 10, 5500, volumeAt);
    const std::vector<std::int16_t> music = audio_fixtures::renderFile("audio_track/tone.xm", false, 100);
    ASSERT_EQ(static_cast<std::int64_t>(wav.frames()), framesAt(5500));
    const std::int64_t start = framesAt(3600);
    for (int frameMs = 3600; frameMs < 5500; frameMs += 100) {
        const int volume = volumeAt(frameMs);  // set after the frame at frameMs
        for (std::int64_t f = framesAt(frameMs); f < framesAt(frameMs + 100); ++f)
            for (int c = 0; c < 2; ++c) {
                const std::size_t i = static_cast<std::size_t>(2 * f + c);
                ASSERT_EQ(wav.samples[i], music[i - 2 * start] * volume / 100)
                    << "frame at " << frameMs << " ms, sample " << i;
            }
    }
}

TEST_F(AudioTrackTest, MissingMusicGivesASilentTrackOfFullLength) {
    for (const char* name : {"AUDIO_TRACK\\MISSING.XM", "AUDIO_TRACK\\MISSING.MP3", "AUDIO_TRACK"}) {
        SCOPED_TRACE(name);
        AudioTrack track;
        std::string error, warning;
        ASSERT_TRUE(openAudioTrack(track, "audio_track/silent.wav", name, kRate, error, warning));
        EXPECT_NE(warning.find(name), std::string::npos) << warning;
        for (int ms = 0; ms <= 4000; ms += 50) ASSERT_TRUE(advanceAudioTrack(track, ms, 100));
        ASSERT_TRUE(closeAudioTrack(track, error));
        WavData wav;
        ASSERT_TRUE(readWavFile("audio_track/silent.wav", wav));
        EXPECT_EQ(static_cast<std::int64_t>(wav.frames()), framesAt(4000));
        EXPECT_EQ(audio_fixtures::peak(wav.samples), 0);
    }
}

TEST_F(AudioTrackTest, UnwritableWavFileIsAnError) {
    AudioTrack track;
    std::string error, warning;
    EXPECT_FALSE(openAudioTrack(track, "audio_track/no/such/folder.wav", "audio_track/tone.xm", kRate,
                                error, warning));
    EXPECT_NE(error.find("no/such/folder.wav"), std::string::npos) << error;
}

// The volume the timeline hands over after each frame of a run at 20 fps (50 ms frames,
// 4.0 frame steps each): one step at once after 149500 ms, then one whenever more than
// 8.0 steps have gathered, never below 0.
std::vector<int> expectedVolumes(int frames) {
    std::vector<int> volumes;
    float gathered = 0.0f;
    int volume = 100;
    for (int n = 0; n < frames; ++n) {
        gathered += n == 0 ? 0.0f : 50 * 0.08f;
        if (n * 50 > 149500 && gathered > 8.0f) {
            volume = std::max(0, volume - 1);
            gathered = 0.0f;
        }
        volumes.push_back(volume);
    }
    return volumes;
}

// A DATA folder whose script names only the music: a tone module of 174 s.
void writeMusicOnlyData() {
    mkdir("capture_audio", 0755);
    mkdir("capture_audio/DATA", 0755);
    ASSERT_TRUE(audio_fixtures::writeToneModule("capture_audio/DATA/tone.xm", 1450));
    ByteWriter script;
    script.text("SETUP START\nLOAD 'DATA\\TONE.XM' AS MUSIC\nLOAD END\nSETUP END\n", false);
    ASSERT_TRUE(writeFileBytes("capture_audio/DATA/demo.script", script.bytes));
}

// Runs vantle-capture in capture_audio/ with `environment` (VAR=value ...) and
// `arguments`; what it printed on stderr goes to `errors`. `timeout` keeps a stuck run
// from hanging the suite.
int runCapture(const std::string& environment, const std::string& arguments, std::string& errors) {
    const std::string command = "cd capture_audio && " + environment + " timeout 240 " VANTLE_BINARY_DIR
                                "/vantle-capture " + arguments + " 2> capture.err";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream("capture_audio/capture.err").rdbuf();
    errors = text.str();
    return status;
}

using CaptureAudio = audio_fixtures::InOwnFolder;

TEST_F(CaptureAudio, WholeShowSoundFadesAsTheTimelineStepsTheVolume) {
    writeMusicOnlyData();
    std::remove("capture_audio/show.wav");
    std::string errors;
    ASSERT_EQ(runCapture("SDL_AUDIODRIVER=dummy", "--fps 20 --size 160x120 --audio show.wav", errors), 0)
        << errors;

    WavData wav;
    ASSERT_TRUE(readWavFile("capture_audio/show.wav", wav));
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.frequency, kRate);
    const int frames = Timeline::kEndMs / 50 + 1;  // 0, 50, ..., 166500 ms
    ASSERT_EQ(static_cast<std::int64_t>(wav.frames()), framesAt(Timeline::kEndMs));

    // Silent until the music starts at 3600 ms, then a steady tone until the fade.
    auto spanPeak = [&](int frameMs) {
        const std::size_t from = static_cast<std::size_t>(framesAt(frameMs)) * 2;
        const std::size_t to = static_cast<std::size_t>(framesAt(frameMs + 50)) * 2;
        return audio_fixtures::peak(wav.samples.data() + from, to - from);
    };
    EXPECT_EQ(audio_fixtures::peak(wav.samples.data(), static_cast<std::size_t>(framesAt(3600)) * 2), 0);
    const int full = spanPeak(100000);
    ASSERT_GT(full, 1000);
    const std::vector<int> volumes = expectedVolumes(frames);
    for (int n = 72; n + 1 < frames; ++n) {  // the span after the frame at n × 50 ms
        const int expected = full * volumes[n] / 100;
        ASSERT_NEAR(spanPeak(n * 50), expected, full / 200 + 2)
            << "span from " << n * 50 << " ms, volume " << volumes[n];
    }
    EXPECT_EQ(volumes[2991], 99);  // the first frame after 149500 ms steps at once
    EXPECT_EQ(volumes.back(), 0);
}

// The driver's music steps with the real audio layer: with sound the player is opened,
// played and closed, and SDL's disk driver records the music; without sound no device is
// ever opened.
TEST_F(CaptureAudio, LiveMusicIsPlayedOnlyWithSound) {
    writeMusicOnlyData();
    const std::vector<std::int16_t> music = audio_fixtures::renderFile("capture_audio/DATA/tone.xm", false, 100);
    const std::size_t musicStart = audio_fixtures::firstSound(music);
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound" : "no sound");
        std::remove("capture_audio/live.raw");
        std::string errors;
        // A 1 ms pause per device buffer lets the recording run ahead of the wall clock.
        ASSERT_EQ(runCapture("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=live.raw SDL_DISKAUDIODELAY=1",
                             std::string("--fps 20 --size 160x120 --at 10000 --out frames") +
                                 (sound ? " --sound" : ""),
                             errors),
                  0)
            << errors;
        std::ifstream file("capture_audio/live.raw", std::ios::binary);
        if (!sound) {
            EXPECT_FALSE(file.is_open());
            continue;
        }
        ASSERT_TRUE(file.is_open());
        std::vector<std::int16_t> live;
        std::int16_t value;
        while (file.read(reinterpret_cast<char*>(&value), sizeof value)) live.push_back(value);
        // Silence while the output waits for the music, then the music itself.
        const std::size_t liveStart = audio_fixtures::firstSound(live);
        ASSERT_LT(liveStart, live.size()) << "the recording is silent";
        ASSERT_EQ(liveStart % 2, musicStart % 2);
        const std::size_t compared = std::min(live.size() - liveStart, std::size_t(2 * kRate));
        for (std::size_t i = 0; i < compared; ++i)
            ASSERT_EQ(live[liveStart + i], music[musicStart + i]) << "sample " << i;
    }
}

}  // namespace
