// Offline rendering of modules and MP3 streams: length, level, the master volume, and
// files that must be refused rather than crash.
#include "platform/audio.h"

#include "tests/platform/audio_fixtures.h"
#include "tools/writers/byte_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>

namespace {

namespace audio = platform::audio;
using audio_fixtures::peak;

// Output rate for every offline render opened here; rendered lengths are turned back into seconds
// by dividing the interleaved stereo sample count by two and then by this rate.
constexpr int kRate = 44100;

// Deleter for Music, so each handle is closed through closeOffline when it leaves scope, including
// when an ASSERT returns early from a test.
struct OfflineCloser {
    void operator()(audio::OfflineMusic* music) const { audio::closeOffline(music); }
};
using Music = std::unique_ptr<audio::OfflineMusic, OfflineCloser>;

// A failed openOffline yields an empty Music, which the tests compare with nullptr. The tests pass
// stream as true for MP3 files and false for modules.
Music openMusic(const std::string& path, bool stream) {
    return Music(audio::openOffline(path, stream, kRate));
}

// Renders everything at `volume`, in blocks of odd size so block edges are exercised.
std::vector<std::int16_t> renderAll(audio::OfflineMusic* music, int volume) {
    return audio_fixtures::renderRest(music, volume, 1237);
}

class AudioOffline : public audio_fixtures::InOwnFolder {
protected:
    // Writes all fixtures into a folder inside the one InOwnFolder provides, and aborts the test
    // if any write fails.
    void SetUp() override {
        InOwnFolder::SetUp();
        mkdir("audio_offline", 0755);
        ASSERT_TRUE(audio_fixtures::writeToneModule("audio_offline/tone.xm", 16));  // 1.92 s
        // The three MP3s differ only in sample rate and channel count, so direct output, mono, and
        // resampling up and down are each covered.
        ASSERT_TRUE(audio_fixtures::writeToneMp3("audio_offline/tone44.mp3", 1.5, 44100, 2));
        ASSERT_TRUE(audio_fixtures::writeToneMp3("audio_offline/tone22.mp3", 1.5, 22050, 1));
        ASSERT_TRUE(audio_fixtures::writeToneMp3("audio_offline/tone48.mp3", 1.5, 48000, 2));
    }
};

struct MusicCase {
    const char* path;
    bool stream;
    // Expected length as reported by durationSeconds; the rendered length may exceed it by tail.
    double seconds;
    double tolerance;  // seconds; MP3 frames leave some slack
    double tail;       // seconds libopenmpt renders past a module's last row
};

TEST_F(AudioOffline, RendersWholeMusicAtTheOutputRate) {
    const MusicCase cases[] = {
        {"audio_offline/tone.xm", false, 1.92, 0.001, 0.1},
        {"audio_offline/tone44.mp3", true, 1.5, 0.03, 0},
        {"audio_offline/tone22.mp3", true, 1.5, 0.06, 0},  // mono, resampled
        {"audio_offline/tone48.mp3", true, 1.5, 0.03, 0},  // resampled
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.path);
        Music music = openMusic(c.path, c.stream);
        ASSERT_NE(music, nullptr);
        // The reported duration is checked against seconds alone, without tail.
        EXPECT_NEAR(audio::durationSeconds(music.get()), c.seconds, c.tolerance);
        const std::vector<std::int16_t> all = renderAll(music.get(), 100);
        // Frames are interleaved stereo pairs. For the module, 1.92 + 0.1 = 2.02 s is about 89082
        // frames, or 178164 samples, and the 0.001 s tolerance allows about 44 frames either way.
        EXPECT_NEAR(all.size() / 2.0 / kRate, c.seconds + c.tail, c.tolerance);
        // A peak above 1000 rules out a render that is silent or nearly so.
        EXPECT_GT(peak(all), 1000);
        // Both channels carry the tone, mono files included.
        int left = 0, right = 0;
        // Even indices are left samples and odd indices are right; the i + 1 bound ignores a
        // trailing unpaired sample.
        for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
            left = std::max(left, std::abs(int(all[i])));
            right = std::max(right, std::abs(int(all[i + 1])));
        }
        // The right peak must reach at least half the left peak, so a mono file copied to one side
        // only would fail.
        EXPECT_GT(right, left / 2);
        // Once at the end, it stays there.
        std::int16_t more[8];
        // After the end, a further request for 4 frames (8 samples in more) must render nothing.
        EXPECT_EQ(audio::renderOffline(music.get(), more, 4, 100), 0u);
    }
}

TEST_F(AudioOffline, MasterVolumeScalesEverySample) {
    for (bool stream : {false, true}) {
        const char* path = stream ? "audio_offline/tone44.mp3" : "audio_offline/tone.xm";
        SCOPED_TRACE(path);
        // Each temporary Music lives until renderAll returns and is then closed, so every volume
        // renders from a freshly opened file.
        const std::vector<std::int16_t> full = renderAll(openMusic(path, stream).get(), 100);
        const std::vector<std::int16_t> half = renderAll(openMusic(path, stream).get(), 50);
        const std::vector<std::int16_t> none = renderAll(openMusic(path, stream).get(), 0);
        // Volume must not change how many samples are rendered.
        ASSERT_EQ(half.size(), full.size());
        ASSERT_EQ(none.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            // The expectation truncates toward zero in int arithmetic. For example, a full sample
            // of -3 gives -150 / 100 = -1, so the renderer must scale the same way to match
            // exactly.
            ASSERT_EQ(half[i], full[i] * 50 / 100) << "sample " << i;
            ASSERT_EQ(none[i], 0) << "sample " << i;
        }
        // Out-of-range volumes are clamped, not wrapped or amplified.
        const std::vector<std::int16_t> loud = renderAll(openMusic(path, stream).get(), 250);
        const std::vector<std::int16_t> negative = renderAll(openMusic(path, stream).get(), -5);
        // 250 must behave exactly like 100.
        EXPECT_EQ(loud, full);
        // -5 must behave like 0: all silence.
        EXPECT_EQ(peak(negative), 0);
    }
}

// The files were written in lower case with forward slashes, so these opens succeed only if
// backslashes and case are resolved against the disk.
TEST_F(AudioOffline, FindsUpperCaseWindowsNames) {
    Music module = openMusic("AUDIO_OFFLINE\\TONE.XM", false);
    Music stream = openMusic("AUDIO_OFFLINE\\TONE44.MP3", true);
    EXPECT_NE(module, nullptr);
    EXPECT_NE(stream, nullptr);
}

TEST_F(AudioOffline, RefusesWhatCannotBePlayed) {
    // Folders whose names end like music files.
    mkdir("audio_offline/folder.xm", 0755);
    mkdir("audio_offline/folder.mp3", 0755);
    ByteWriter text;
    text.text("this is not music\n", false);
    ASSERT_TRUE(writeFileBytes("audio_offline/text.xm", text.bytes));
    ASSERT_TRUE(writeFileBytes("audio_offline/text.mp3", text.bytes));
    ASSERT_TRUE(writeFileBytes("audio_offline/empty.xm", {}));
    ASSERT_TRUE(writeFileBytes("audio_offline/empty.mp3", {}));
    // A module cut off inside its header.
    std::vector<std::uint8_t> module = xmBytes(audio_fixtures::toneModule(16));
    module.resize(40);
    ASSERT_TRUE(writeFileBytes("audio_offline/cut.xm", module));

    const struct {
        const char* path;
        bool stream;
    } cases[] = {
        {"audio_offline/missing.xm", false}, {"audio_offline/missing.mp3", true},
        {"audio_offline/folder.xm", false},  {"audio_offline/folder.mp3", true},
        {"audio_offline/text.xm", false},    {"audio_offline/text.mp3", true},
        {"audio_offline/empty.xm", false},   {"audio_offline/empty.mp3", true},
        {"audio_offline/cut.xm", false},     {"audio_offline", false},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(openMusic(c.path, c.stream), nullptr);
    }
    // A rate of 0 is refused even for a file that opens at kRate.
    EXPECT_EQ(audio::openOffline("audio_offline/tone.xm", false, 0), nullptr);
}

// No fixture or folder is needed, because nothing here touches a file.
TEST(AudioOfflineNull, NullMusicIsHarmless) {
    std::int16_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(audio::renderOffline(nullptr, out, 2, 100), 0u);
    EXPECT_EQ(audio::durationSeconds(nullptr), 0.0);
    audio::closeOffline(nullptr);
}

}  // namespace
