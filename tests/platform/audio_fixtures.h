// Music fixtures made at test time: a tone module written with the project's XM writer
// and a tone MP3 encoded by ffmpeg. Shared by the audio, music player and capture tests.
#pragma once

#include "platform/audio.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/xm_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace audio_fixtures {

// A test that works in a folder of its own, named after it: CTest runs the cases of one
// program side by side, and they must not write the same fixture files.
class InOwnFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home = here;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = std::string(test->test_suite_name()) + "." + test->name();
        mkdir(folder.c_str(), 0755);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(home.c_str()), 0); }
    std::string home;
};

// One pattern row at speed 6 and 125 BPM lasts 6 × 2.5 / 125 = 0.12 s.
constexpr double kRowSeconds = 0.12;

// A one-channel module of `rows` rows (split into 64-row patterns) that holds one
// looped sine note from its first row, so it sounds at an even level throughout.
inline XmModule toneModule(int rows) {
    XmModule module;
    module.name = "tone";
    module.channels = 1;
    module.speed = 6;
    module.bpm = 125;

    XmSample sample;
    sample.name = "sine";
    const int period = 100;  // 441 Hz at 44100 Hz
    for (int i = 0; i < period; ++i)
        sample.data.push_back(static_cast<std::int16_t>(20000 * std::sin(2 * 3.14159265358979 * i / period)));
    sample.loop = XmLoop::Forward;
    sample.loopStart = 0;
    sample.loopLength = period;
    tuneXmSample(sample, 44100.0, 441.0);
    XmInstrument instrument;
    instrument.name = "sine";
    instrument.samples.push_back(sample);
    module.instruments.push_back(instrument);

    XmPattern first = makeXmPattern(std::min(rows, 64), 1);
    first.at(0, 0).note = 58;
    first.at(0, 0).instrument = 1;
    first.at(0, 0).volume = kXmVolumeSet + 64;
    module.patterns.push_back(first);
    module.order.push_back(0);
    int left = rows - first.rows;
    if (left > 0) module.patterns.push_back(makeXmPattern(64, 1));
    while (left > 0) {
        if (left < 64) {  // a shorter last pattern
            module.patterns.push_back(makeXmPattern(left, 1));
            module.order.push_back(static_cast<std::uint8_t>(module.patterns.size() - 1));
            break;
        }
        module.order.push_back(1);
        left -= 64;
    }
    return module;
}

// Writes a tone module lasting `rows` × 0.12 s; false when it cannot be written.
inline bool writeToneModule(const std::string& path, int rows) {
    const std::vector<std::uint8_t> bytes = xmBytes(toneModule(rows));
    return !bytes.empty() && writeFileBytes(path, bytes);
}

// Encodes a 441 Hz sine of `seconds` at `rate` Hz with `channels` channels as MP3.
inline bool writeToneMp3(const std::string& path, double seconds, int rate, int channels) {
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=441:sample_rate=" +
                                std::to_string(rate) + ":duration=" + std::to_string(seconds) +
                                " -ac " + std::to_string(channels) + " -c:a libmp3lame -b:a 128k '" +
                                path + "'";
    return std::system(command.c_str()) == 0;
}

// The largest absolute sample value.
inline int peak(const std::int16_t* samples, std::size_t count) {
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, std::abs(int(samples[i])));
    return largest;
}

inline int peak(const std::vector<std::int16_t>& samples) { return peak(samples.data(), samples.size()); }

// The index of the first sample that is not 0; the size when all are.
inline std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0) ++i;
    return i;
}

// Everything the music has left, rendered offline at `volume` in blocks of `blockFrames`.
inline std::vector<std::int16_t> renderRest(platform::audio::OfflineMusic* music, int volume,
                                            std::size_t blockFrames = 4096) {
    std::vector<std::int16_t> all, block(2 * blockFrames);
    while (std::size_t got = platform::audio::renderOffline(music, block.data(), blockFrames, volume))
        all.insert(all.end(), block.begin(), block.begin() + 2 * got);
    return all;
}

// A whole music file rendered offline at 44100 Hz; empty when it cannot be opened.
inline std::vector<std::int16_t> renderFile(const std::string& path, bool stream, int volume, int rate = 44100) {
    platform::audio::OfflineMusic* music = platform::audio::openOffline(path, stream, rate);
    std::vector<std::int16_t> all = renderRest(music, volume);
    platform::audio::closeOffline(music);
    return all;
}

}  // namespace audio_fixtures
