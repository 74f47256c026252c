// The synthesised instruments: loops that join without a step, levels below full scale,
// one-shots that end in silence, and pitched voices that play in tune through the audio
// layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/platform/audio_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/music_measure.h"
#include "tools/datagen/music/instruments.h"
#include "tools/datagen/music/synth.h"

namespace {

using namespace music_measure;

// Builds the instruments on the first call and keeps them in a function-local static, so every
// test in the file shares one set.
const std::vector<XmInstrument>& instruments() {
    static const std::vector<XmInstrument> all = makeShowInstruments();
    return all;
}

// A loop's seam counts as smooth when the jump from its last sample back to its first is no larger
// than the largest step inside the loop, plus 2. For example, with a largest inner step of 500, a
// seam step of up to 502 passes.
TEST(MusicInstruments, LoopsJoinWithoutAStep) {
    int looped = 0;
    for (const XmInstrument& instrument : instruments()) {
        const XmSample& sample = instrument.samples.at(0);
        if (sample.loop == XmLoop::None) continue;
        ++looped;
        std::size_t first = sample.loopStart, last = sample.loopStart + sample.loopLength - 1;
        // The loop's end index must lie inside the data before any sample is read.
        ASSERT_LT(last, sample.data.size()) << instrument.name;
        int largestStep = 0;
        for (std::size_t i = first + 1; i <= last; ++i)
            largestStep = std::max(largestStep, std::abs(sample.data[i] - sample.data[i - 1]));
        int joinStep = std::abs(sample.data[first] - sample.data[last]);
        EXPECT_LE(joinStep, largestStep + 2) << instrument.name;
        // The frame before the loop leads into it as smoothly as the loop's own end does.
        if (first > 0) {
            EXPECT_LE(std::abs(sample.data[first] - sample.data[first - 1]), largestStep + 2) << instrument.name;
            // The sample just before the loop must also nearly equal the loop's last sample, so
            // entering the loop the first time and wrapping round feed the player almost the same
            // step.
            EXPECT_LE(std::abs(sample.data[first - 1] - sample.data[last]), 2) << instrument.name;
        }
    }
    // Adding or dropping a loop on any instrument changes this count.
    EXPECT_EQ(looped, 4);  // bass, pad, lead, bell
}

TEST(MusicInstruments, SamplesStayBelowFullScaleAndOneShotsEndInSilence) {
    ASSERT_EQ(instruments().size(), std::size_t(kShowInstrumentCount));
    for (const XmInstrument& instrument : instruments()) {
        const XmSample& sample = instrument.samples.at(0);
        ASSERT_FALSE(sample.data.empty()) << instrument.name;
        // A peak between 16000 and 32000 keeps each voice between about 6 dB below full scale and
        // just under it.
        int peak = audio_fixtures::peak(sample.data);
        EXPECT_GT(peak, 16000) << instrument.name;
        EXPECT_LT(peak, 32000) << instrument.name;
        if (sample.loop == XmLoop::None) {
            // A one-shot's final sample must lie within 100 of zero, so that it stops without a
            // click.
            EXPECT_LT(std::abs(sample.data.back()), 100) << instrument.name;
        } else {
            // A looped voice needs an envelope, or a key release would cut it dead.
            EXPECT_TRUE(instrument.volumeEnvelope.enabled) << instrument.name;
        }
    }
}

TEST(MusicInstruments, PitchedVoicesPlayInTune) {
    struct Case { ShowInstrument id; int midi; };
    const Case cases[] = {{kBass, 33}, {kBass, 45}, {kPad, 60}, {kPad, 69}, {kPluck, 69},
                          {kPluck, 76}, {kLead, 69}, {kLead, 79}, {kBell, 81}};
    TempFolder folder("instruments");
    for (const Case& c : cases) {
        // The ShowInstrument ids index the vector from 1.
        const XmInstrument& instrument = instruments()[c.id - 1];
        std::string path = folder.path() + "/" + instrument.name + ".xm";
        // The XM note is the MIDI note minus 11, so MIDI 69 (440 Hz) is written as note 58. The
        // twelve rows last 1.44 s.
        ASSERT_TRUE(writeFileBytes(path, xmBytes(singleNoteModule(instrument, std::uint8_t(c.midi - 11), 12))));
        std::vector<std::int16_t> pcm = audio_fixtures::renderFile(path, false, 100);
        // The PCM is interleaved stereo, so 2 × kRate samples make one second.
        ASSERT_GT(pcm.size(), 2u * kRate) << instrument.name;
        double expected = midiHz(c.midi);
        // Skips the first 4410 frames (0.1 s) of attack and measures one second. The search runs
        // from 0.94 to 1.06 of the target, about a semitone either way, and the result must then
        // fall within 10 cents.
        double hz = strongestFrequency(monoOf(pcm, 4410, kRate), expected * 0.94, expected * 1.06);
        EXPECT_NEAR(centsBetween(hz, expected), 0.0, 10.0) << instrument.name << " at MIDI " << c.midi;
    }
}

TEST(MusicSynth, LoopedToneRepeatsExactlyAfterItsAttack) {
    std::vector<Partial> partials = harmonicSeries(7, 400, 30, 1.0f, 4.0f, false, 1.0f);
    // Gives each partial an attack three times its steady level, so the loop only matches if the
    // attack has died away by frame 100.
    for (Partial& p : partials) p.attackLevel = 3.0f * p.level;
    Signal tone = loopedTone(100, 400, partials);
    ASSERT_EQ(tone.size(), 500u);
    // Components stop below the loop's Nyquist limit: 7 × 28 = 196 cycles < 200.
    EXPECT_EQ(partials.back().cycles, 196);
    Signal again = loopedTone(0, 400, partials);
    // After the 100-frame attack, the tone must equal the attack-free loop shifted by 100 frames.
    // This shows that each partial's phase runs on unbroken through the attack into the loop.
    for (std::size_t i = 0; i < 400; ++i) EXPECT_NEAR(tone[100 + i], again[(100 + i) % 400], 1e-4f) << i;
}

}  // namespace
