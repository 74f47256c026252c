// The live outputs' mixer started part of the way into its music: every sample after that
// point is the sample the music played from the beginning has there.
#include "platform/audio_mixer.h"

#include "tests/platform/audio_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace audio = platform::audio;

constexpr int kRate = 44100;
constexpr std::size_t kBlock = 1024;
const char* const kModule = "tone.xm";

// `frames` stereo frames of the mixer's output, block by block.
std::vector<std::int16_t> mixFrames(audio::Mixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t at = 0; at < frames; at += kBlock) mixer.mix(out.data() + 2 * at, std::min(kBlock, frames - at));
    return out;
}

class AudioMixer : public audio_fixtures::InOwnFolder {};

TEST_F(AudioMixer, PlaysFromAPointAsFromTheBeginning) {
    // The tone (a 100-sample period) at a lower volume on each row, so a point missed by
    // whole periods shows too.
    XmModule tone = audio_fixtures::toneModule(20);
    for (int row = 1; row < 20; ++row) tone.patterns[0].at(row, 0).volume = static_cast<std::uint8_t>(kXmVolumeSet + 64 - 3 * row);
    ASSERT_TRUE(writeFileBytes(kModule, xmBytes(tone)));
    audio::Mixer mixer;
    mixer.open(kRate, kBlock);
    const std::uint32_t handle = mixer.add(audio::openChannel(audio::DecoderKind::Module, kModule, kRate));
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(mixer.play(audio::DecoderKind::Module, handle));
    const std::vector<std::int16_t> whole = mixFrames(mixer, kRate * 2);
    for (int fromMs : {0, 1, 250, 1234}) {
        ASSERT_TRUE(mixer.play(audio::DecoderKind::Module, handle, fromMs));
        const std::size_t skipped = static_cast<std::size_t>(kRate) * fromMs / 1000;
        const std::vector<std::int16_t> from = mixFrames(mixer, kRate / 2);
        const std::vector<std::int16_t> expected(whole.begin() + 2 * skipped, whole.begin() + 2 * skipped + from.size());
        EXPECT_EQ(from, expected) << fromMs;
    }
    mixer.closeAll();
}

}  // namespace
