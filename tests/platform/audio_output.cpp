// The live audio output through SDL: harmless calls in every state, playback that runs
// to its end by itself, and an output stream (SDL's disk driver) that carries exactly
// the offline render at the master volume.
#include "platform/audio.h"

#include "tests/platform/audio_fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

namespace audio = platform::audio;

// Device rate passed to every init in these tests.
constexpr int kRate = 44100;
// Three rows keep the live playback short enough for waitUntilDone to finish quickly.
const char* const kModule = "audio_output/tone.xm";  // 3 rows: 0.36 s
const char* const kStream = "audio_output/tone.mp3";

// Waits until the channel has played to its end; false after a generous limit.
bool waitUntilDone(std::uint32_t handle) {
    // The deadline uses the steady clock, so wall-clock changes cannot end the wait early or
    // stretch it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 10 ms until the channel reports it is no longer playing.
    while (audio::isPlaying(handle)) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Reads the file as native-endian 16-bit samples in blocks of 4096. A missing file gives an empty
// vector, and a trailing odd byte is dropped because fread counts only whole elements.
std::vector<std::int16_t> readRaw(const std::string& path) {
    std::vector<std::int16_t> samples;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return samples;
    std::int16_t block[4096];
    std::size_t got;
    while ((got = std::fread(block, sizeof block[0], 4096, file)) > 0)
        samples.insert(samples.end(), block, block + got);
    std::fclose(file);
    return samples;
}

class AudioOutput : public audio_fixtures::InOwnFolder {
protected:
    // The dummy driver lets init find a device without sound hardware. SDL_DISKAUDIOFILE is
    // cleared so that a path set by an earlier test does not carry over.
    void SetUp() override {
        InOwnFolder::SetUp();
        mkdir("audio_output", 0755);
        ASSERT_TRUE(audio_fixtures::writeToneModule(kModule, 3));
        ASSERT_TRUE(audio_fixtures::writeToneMp3(kStream, 0.4, 44100, 2));
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // Frees audio after every test, even one stopped by a failed assertion, so the next test
    // starts uninitialised.
    void TearDown() override {
        audio::free();
        InOwnFolder::TearDown();
    }
};

TEST_F(AudioOutput, CallsBeforeInitAreHarmless) {
    // Before init, nothing loads, and 0 is the answer for no handle.
    EXPECT_EQ(audio::loadModule(kModule), 0u);
    EXPECT_EQ(audio::openStream(kStream), 0u);
    EXPECT_FALSE(audio::start());
    // Neither 0 nor a plausible first handle of 1 may play.
    EXPECT_FALSE(audio::playModule(0));
    EXPECT_FALSE(audio::playModule(1));
    EXPECT_FALSE(audio::playStream(1));
    EXPECT_FALSE(audio::isPlaying(1));
    audio::setVolume(50);
    audio::stopChannel(1);
    audio::stop();
    // free is called twice to show a repeated free is harmless.
    audio::free();
    audio::free();
}

TEST_F(AudioOutput, InitAndFreeMayBeRepeated) {
    ASSERT_TRUE(audio::init(kRate));
    // A second init while already open also reports success.
    EXPECT_TRUE(audio::init(kRate));
    const std::uint32_t first = audio::loadModule(kModule);
    EXPECT_NE(first, 0u);
    audio::free();
    audio::free();
    // free invalidates handles loaded before it.
    EXPECT_FALSE(audio::playModule(first));
    // The device can be opened again, and old handles stay dead.
    ASSERT_TRUE(audio::init(kRate));
    const std::uint32_t second = audio::loadModule(kModule);
    EXPECT_NE(second, 0u);
    // A fresh handle differs from the stale one, so the stale one cannot reach the new module.
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio::playModule(first));
    EXPECT_TRUE(audio::playModule(second));
}

TEST_F(AudioOutput, NoDeviceMeansFailedInitAndNothingLoads) {
    // An unknown driver makes init fail, and every later call then fails as if never initialised.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio::init(kRate));
    EXPECT_EQ(audio::loadModule(kModule), 0u);
    EXPECT_FALSE(audio::start());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A rate of 0 is refused even with a working driver.
    EXPECT_FALSE(audio::init(0));
}

TEST_F(AudioOutput, MusicPlaysToItsEndAndCanStartOver) {
    ASSERT_TRUE(audio::init(kRate));
    const std::uint32_t module = audio::loadModule(kModule);
    const std::uint32_t stream = audio::openStream(kStream);
    ASSERT_NE(module, 0u);
    ASSERT_NE(stream, 0u);
    // Modules and streams draw handles from one space, so the two never collide.
    EXPECT_NE(module, stream);
    EXPECT_TRUE(audio::start());
    for (std::uint32_t handle : {module, stream}) {
        const bool isModule = handle == module;
        SCOPED_TRACE(isModule ? "module" : "stream");
        // Each kind is played only by its own call.
        EXPECT_FALSE(isModule ? audio::playStream(handle) : audio::playModule(handle));
        ASSERT_TRUE(isModule ? audio::playModule(handle) : audio::playStream(handle));
        EXPECT_TRUE(audio::isPlaying(handle));
        // Playback must end on its own. waitUntilDone returns only when isPlaying turns false, or
        // gives up after 20 s.
        EXPECT_TRUE(waitUntilDone(handle));
        // Played again, it starts over from the beginning.
        ASSERT_TRUE(isModule ? audio::playModule(handle) : audio::playStream(handle));
        EXPECT_TRUE(audio::isPlaying(handle));
        // stopChannel takes effect at once, with no draining of queued audio.
        audio::stopChannel(handle);
        EXPECT_FALSE(audio::isPlaying(handle));
    }
    // A missing file and a folder both load as 0.
    EXPECT_EQ(audio::loadModule("audio_output/missing.xm"), 0u);
    EXPECT_EQ(audio::openStream("audio_output"), 0u);
}

TEST_F(AudioOutput, OutputIsTheOfflineRenderAtTheMasterVolume) {
    struct Case {
        const char* path;
        bool stream;
        int volume;
    } cases[] = {
        {kModule, false, 100}, {kModule, false, 37}, {kModule, false, 0}, {kStream, true, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at volume " + std::to_string(c.volume));
        const std::string rawPath = "audio_output/out.raw";
        // Removes the previous case's output so readRaw sees only this run.
        std::remove(rawPath.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms per buffer: well ahead of real time
        // init reads the driver variables set just above, so they must be in place before this
        // call.
        ASSERT_TRUE(audio::init(kRate));
        const std::uint32_t handle = c.stream ? audio::openStream(c.path) : audio::loadModule(c.path);
        ASSERT_NE(handle, 0u);
        // The volume is set before play, so the whole output is at that level.
        audio::setVolume(c.volume);
        ASSERT_TRUE(c.stream ? audio::playStream(handle) : audio::playModule(handle));
        ASSERT_TRUE(audio::start());
        EXPECT_TRUE(waitUntilDone(handle));
        // Closes the device before its file is read.
        audio::free();

        // SDL writes silence while the device waits, so the music starts somewhere in the
        // file; from its first sound on it must be the offline render, then silence.
        const std::vector<std::int16_t> expected = audio_fixtures::renderFile(c.path, c.stream, c.volume);
        const std::vector<std::int16_t> written = readRaw(rawPath);
        const std::size_t from = audio_fixtures::firstSound(expected);
        const std::size_t at = audio_fixtures::firstSound(written);
        // At volume 0, firstSound finds no nonzero sample, and returns the size.
        if (c.volume == 0) {
            EXPECT_EQ(at, written.size()) << "volume 0 is silence";
            continue;
        }
        ASSERT_LT(from, expected.size());
        // Samples alternate left and right, so offsets of different parity would put each channel
        // on the other side.
        ASSERT_EQ(at % 2, from % 2) << "channels swapped";
        // The written file must hold at least the whole expected tail from its first sound on.
        ASSERT_GE(written.size() - at, expected.size() - from);
        // Sample i of the render sits at i - from past the first sound in the file. With from = 4
        // and at = 1000, expected[4] is compared with written[1000].
        for (std::size_t i = from; i < expected.size(); ++i)
            ASSERT_EQ(written[at + i - from], expected[i]) << "sample " << i;
        // Everything after the music must be silence.
        for (std::size_t i = at + expected.size() - from; i < written.size(); ++i)
            ASSERT_EQ(written[i], 0) << "sample " << i;
    }
}

}  // namespace
