// The XM writer: the header layout, pattern packing and delta-coded sample data as bytes,
// the modules it refuses, and modules played back through the audio layer (tempo
// changes, pitch of 8- and 16-bit samples, envelopes and note release).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "tests/platform/audio_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/music_measure.h"
#include "tools/writers/xm_writer.h"

namespace {

using namespace music_measure;

// The header-size field stored at offset 60 (276) counts from offset 60 itself, so the song header
// ends and the first pattern header starts at byte 336.
constexpr std::size_t kSongHeaderEnd = 60 + 276;

// Reads little-endian; the top byte is widened to 32 bits before the shift by 24 so a byte of 0x80
// or more cannot overflow a signed int.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}
std::uint16_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Amplitude 20000 stays inside the 16-bit range, and the loop spans every frame, so the loop joins
// without a jump when `frames` is a whole number of periods (500 frames of period 50 is 10
// cycles).
XmSample sineSample(int period, int frames, bool sixteenBit) {
    XmSample sample;
    for (int i = 0; i < frames; ++i)
        sample.data.push_back(static_cast<std::int16_t>(std::lround(20000.0 * std::sin(2.0 * 3.141592653589793 * i / period))));
    sample.sixteenBit = sixteenBit;
    sample.loop = XmLoop::Forward;
    sample.loopStart = 0;
    sample.loopLength = static_cast<std::uint32_t>(frames);
    return sample;
}

XmInstrument sineInstrument(bool sixteenBit) {
    XmInstrument instrument;
    instrument.name = "sine";
    XmSample sample = sineSample(50, 500, sixteenBit);  // 441 Hz at 22050 Hz
    tuneXmSample(sample, 22050.0, 441.0);
    instrument.samples.push_back(sample);
    return instrument;
}

// Offset of the first instrument: after the song header and every pattern.
std::size_t instrumentOffset(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = kSongHeaderEnd;
    // The pattern count is the 16-bit field at 70; each pattern is skipped by its header length
    // (the u32 at its start, 9) plus its packed data size (the u16 at +7), so with one pattern of
    // packed size 3 the instrument starts at 336 + 9 + 3 = 348.
    for (int p = 0; p < u16At(bytes, 70); ++p) at += u32At(bytes, at) + u16At(bytes, at + 7);
    return at;
}

// Returns an empty vector when the writer refuses the module or the file cannot be written, so
// callers fail on their size assertions instead of rendering nothing.
std::vector<std::int16_t> renderModule(const XmModule& module) {
    TempFolder folder("xm");
    std::string path = folder.path() + "/module.xm";
    std::vector<std::uint8_t> bytes = xmBytes(module);
    if (bytes.empty() || !writeFileBytes(path, bytes)) return {};
    return audio_fixtures::renderFile(path, false, 100);
}

TEST(XmWriter, SongHeaderHoldsTheModulesFields) {
    XmModule module = singleNoteModule(sineInstrument(true), 58, 16);
    module.name = "header test";
    module.trackerName = "tracker name";
    module.channels = 4;
    module.patterns[0] = makeXmPattern(16, 4);
    module.patterns.push_back(makeXmPattern(8, 4));
    // Order {1, 0, 1} gives song length 3, and restart 2 points at its last entry.
    module.order = {1, 0, 1};
    module.restartPosition = 2;
    module.speed = 5;
    module.bpm = 140;
    const std::vector<std::uint8_t> bytes = xmBytes(module);
    ASSERT_GT(bytes.size(), kSongHeaderEnd);
    // The 17-byte "Extended Module: " ID is followed by the 11-character name, which ends at byte
    // 28.
    EXPECT_EQ(std::memcmp(bytes.data(), "Extended Module: header test", 28), 0);
    EXPECT_EQ(bytes[28], 0);  // name padded with zeros to 20 bytes
    // 0x1a sits right after the 20-byte name field (17 + 20 = 37), and the 20-byte tracker name
    // follows from 38, so the version lands at 58.
    EXPECT_EQ(bytes[37], 0x1a);
    EXPECT_EQ(std::memcmp(bytes.data() + 38, "tracker name", 12), 0);
    struct Field { std::size_t at; std::uint32_t expected; const char* what; };
    const Field fields[] = {
        {58, 0x0104, "version"},   {60, 276, "header size"}, {64, 3, "song length"},
        {66, 2, "restart"},        {68, 4, "channels"},      {70, 2, "patterns"},
        {72, 1, "instruments"},    {74, 1, "linear flag"},   {76, 5, "speed"},
        {78, 140, "bpm"},          {80, 1, "order 0"},       {82, 1, "order 2"},
    };
    for (const Field& f : fields) {
        // Only the header size at 60 is four bytes wide, order entries from 80 are single bytes,
        // and every other field is 16-bit.
        std::uint32_t value = f.at == 60 ? u32At(bytes, f.at) : f.at >= 80 ? bytes[f.at] : u16At(bytes, f.at);
        EXPECT_EQ(value, f.expected) << f.what;
    }
    EXPECT_EQ(bytes[81], 0);                  // order 1
    // The order table fills bytes 80 to 335, so its last byte is an unused entry.
    EXPECT_EQ(bytes[kSongHeaderEnd - 1], 0);  // unused order entries are zero
    // Patterns are stored in index order, not in the order of the order list, so the first pattern
    // header is pattern 0 with its 16 rows.
    EXPECT_EQ(u32At(bytes, kSongHeaderEnd), 9u);  // pattern header size
    EXPECT_EQ(u16At(bytes, kSongHeaderEnd + 5), 16u);  // rows
}

TEST(XmWriter, CellsArePackedWithAFlagByteUnlessEveryFieldIsPresent) {
    struct Case { XmCell cell; std::vector<std::uint8_t> packed; };
    // A packed cell starts with 0x80 plus one bit per present field (1 note, 2 instrument, 4
    // volume, 8 effect, 16 param): instrument and volume give 0x86, and everything but volume
    // gives 0x9b; a cell with all five fields is written as five raw bytes.
    const Case cases[] = {
        {{}, {0x80}},
        {{49, 0, 0, 0, 0}, {0x81, 49}},
        {{kXmNoteOff, 0, 0, 0, 0}, {0x81, 97}},
        {{0, 2, 0x50, 0, 0}, {0x86, 2, 0x50}},
        {{0, 0, 0, 0x0f, 0x7d}, {0x98, 0x0f, 0x7d}},
        {{49, 1, 0x50, 0x0f, 0x7d}, {49, 1, 0x50, 0x0f, 0x7d}},
        {{49, 1, 0, 0x0f, 0x7d}, {0x9b, 49, 1, 0x0f, 0x7d}},
    };
    for (const Case& c : cases) {
        XmModule module = singleNoteModule(sineInstrument(true), 58, 1);
        // A second instrument makes instrument number 2 valid, since the writer refuses cells that
        // name a missing instrument.
        module.instruments.push_back(sineInstrument(true));
        module.patterns[0].at(0, 0) = c.cell;
        const std::vector<std::uint8_t> bytes = xmBytes(module);
        ASSERT_FALSE(bytes.empty());
        // With one row and one channel, the pattern's packed size is exactly this cell's packed
        // length.
        ASSERT_EQ(u16At(bytes, kSongHeaderEnd + 7), c.packed.size());
        // Cell data starts right after the 9-byte pattern header.
        std::vector<std::uint8_t> packed(bytes.begin() + kSongHeaderEnd + 9,
                                         bytes.begin() + kSongHeaderEnd + 9 + c.packed.size());
        EXPECT_EQ(packed, c.packed) << "note " << int(c.cell.note);
    }
}

TEST(XmWriter, SampleDataIsDeltaCodedAndLoopsAreCountedInBytes) {
    for (bool sixteenBit : {true, false}) {
        XmInstrument instrument;
        XmSample sample;
        sample.data = {0, 1000, -1000, 32767, -32768, 256, -256, 5};
        sample.sixteenBit = sixteenBit;
        sample.loop = XmLoop::PingPong;
        sample.loopStart = 2;
        sample.loopLength = 5;
        instrument.samples.push_back(sample);
        const std::vector<std::uint8_t> bytes = xmBytes(singleNoteModule(instrument, 49, 1));
        ASSERT_FALSE(bytes.empty());
        std::size_t at = instrumentOffset(bytes);
        // An instrument header with samples is 263 bytes, and its sample count is the 16-bit field
        // at +27.
        ASSERT_EQ(u32At(bytes, at), 263u);
        ASSERT_EQ(u16At(bytes, at + 27), 1u);
        // The single 40-byte sample header follows the instrument header, and the sample data
        // follows that header.
        std::size_t header = at + 263, data = header + 40;
        std::uint32_t unit = sixteenBit ? 2 : 1;
        // Length, loop start and loop length are counted in bytes, so a 16-bit sample doubles
        // them: 8 frames become 16 bytes.
        EXPECT_EQ(u32At(bytes, header), 8 * unit);
        EXPECT_EQ(u32At(bytes, header + 4), 2 * unit);
        EXPECT_EQ(u32At(bytes, header + 8), 5 * unit);
        // The low bits hold the loop type (2, ping-pong) and 0x10 marks 16-bit data.
        EXPECT_EQ(bytes[header + 14], sixteenBit ? 0x12 : 0x02);
        // The sample data must end the file.
        ASSERT_EQ(bytes.size(), data + 8 * unit);
        std::int32_t value = 0;
        for (std::size_t i = 0; i < sample.data.size(); ++i) {
            if (sixteenBit) {
                // Each stored word is the difference from the previous sample, and the running sum
                // wraps at 16 bits: from -32768, 256 is stored as 32768 + 256 = 33024, which wraps
                // to -32512, and adding it back wraps to 256.
                value = static_cast<std::int16_t>(value + u16At(bytes, data + 2 * i));
                EXPECT_EQ(value, sample.data[i]) << i;
            } else {
                value = static_cast<std::int8_t>(value + bytes[data + i]);
                // 8-bit data keeps the high byte with an arithmetic shift: 1000 becomes 3, -1000
                // becomes -4, and 5 becomes 0.
                EXPECT_EQ(value, sample.data[i] >> 8) << i;
            }
        }
    }
}

TEST(XmWriter, RefusesModulesItCannotExpress) {
    struct Case { const char* what; std::function<void(XmModule&)> spoil; };
    const Case cases[] = {
        {"no channels", [](XmModule& m) { m.channels = 0; }},
        {"33 channels", [](XmModule& m) { m.channels = 33; }},
        {"empty order", [](XmModule& m) { m.order.clear(); }},
        {"order past the patterns", [](XmModule& m) { m.order.push_back(1); }},
        {"no rows", [](XmModule& m) { m.patterns[0] = makeXmPattern(0, 1); }},
        {"257 rows", [](XmModule& m) { m.patterns[0] = makeXmPattern(257, 1); }},
        {"pattern of other width", [](XmModule& m) { m.patterns[0] = makeXmPattern(4, 2); }},
        {"note above key off", [](XmModule& m) { m.patterns[0].at(0, 0).note = 98; }},
        {"missing instrument", [](XmModule& m) { m.patterns[0].at(0, 0).instrument = 2; }},
        {"loop past the end", [](XmModule& m) { m.instruments[0].samples[0].loopLength = 501; }},
        {"empty loop", [](XmModule& m) { m.instruments[0].samples[0].loopLength = 0; }},
        {"13 envelope points", [](XmModule& m) { m.instruments[0].volumeEnvelope.points.resize(13); }},
        {"envelope going back", [](XmModule& m) { m.instruments[0].volumeEnvelope.points = {{4, 64}, {2, 0}}; }},
        {"sustain past the points", [](XmModule& m) { m.instruments[0].volumeEnvelope.sustainPoint = 0; }},
        {"keymap past the samples", [](XmModule& m) { m.instruments[0].keymap[10] = 1; }},
        {"restart past the order", [](XmModule& m) { m.restartPosition = 1; }},
        {"tempo too slow", [](XmModule& m) { m.bpm = 31; }},
    };
    // The untouched module must write, so each empty result below comes from that case's single
    // change.
    ASSERT_FALSE(xmBytes(singleNoteModule(sineInstrument(true), 58, 4)).empty());
    for (const Case& c : cases) {
        XmModule module = singleNoteModule(sineInstrument(true), 58, 4);
        c.spoil(module);
        EXPECT_TRUE(xmBytes(module).empty()) << c.what;
    }
}

TEST(XmWriter, PlaysAtTheTempoOfItsSpeedBpmAndTempoEffects) {
    XmModule module = singleNoteModule(sineInstrument(true), 58, 64);
    module.patterns.push_back(makeXmPattern(32, 1));
    module.patterns[1].at(0, 0).effect = 0x0f;
    // Effect 0x0f with a parameter of 32 or more sets the BPM.
    module.patterns[1].at(0, 0).param = 100;  // from here a row lasts 6 × 2.5 / 100 s
    module.order = {0, 1};
    TempFolder folder("xm");
    std::string path = folder.path() + "/tempo.xm";
    ASSERT_TRUE(writeFileBytes(path, xmBytes(module)));
    platform::audio::OfflineMusic* music = platform::audio::openOffline(path, false, kRate);
    ASSERT_NE(music, nullptr);
    // At speed 6 and 125 BPM a row lasts 6 × 2.5 / 125 = 0.12 s, so 64 rows take 7.68 s and the 32
    // rows at 100 BPM add 4.8 s, 12.48 s in all.
    EXPECT_NEAR(platform::audio::durationSeconds(music), 64 * 0.12 + 32 * 0.15, 0.01);
    platform::audio::closeOffline(music);
}

TEST(XmWriter, TunedSamplesPlayEveryNoteAtItsPitch) {
    // A sine of `period` frames recorded at `rate` Hz, played as XM note `note`.
    struct Case { bool sixteenBit; double rate; int period; std::uint8_t note; int midi; };
    // XM note 58 is MIDI 69 (A at 440 Hz); each case keeps that offset of 11, so XM note 49 is
    // MIDI 60. The sample rates 16000/37 and 8000/23 are not whole numbers of hertz.
    const Case cases[] = {{true, 22050, 50, 58, 69},  {true, 22050, 50, 61, 72}, {true, 22050, 50, 34, 45},
                          {true, 16000, 37, 58, 69},  {true, 44100, 100, 49, 60}, {false, 8000, 23, 58, 69},
                          {false, 22050, 50, 70, 81}};
    for (const Case& c : cases) {
        XmInstrument instrument;
        // Ten whole periods make the forward loop seamless.
        XmSample sample = sineSample(c.period, 10 * c.period, c.sixteenBit);
        tuneXmSample(sample, c.rate, c.rate / c.period);
        instrument.samples.push_back(sample);
        std::vector<std::int16_t> pcm = renderModule(singleNoteModule(instrument, c.note, 16));
        ASSERT_GT(pcm.size(), 2u * kRate);
        double expected = midiHz(c.midi);
        // The search covers ±5 % around the expected pitch, about ±85 cents, which is far wider
        // than the 3.5-cent tolerance.
        double hz = strongestFrequency(monoOf(pcm, 2000, kRate), expected * 0.95, expected * 1.05);
        EXPECT_NEAR(centsBetween(hz, expected), 0.0, 3.5)
            << c.rate << " Hz sample, note " << int(c.note) << (c.sixteenBit ? " 16-bit" : " 8-bit");
    }
}

TEST(XmWriter, VolumeEnvelopeHoldsAtItsSustainPointUntilTheKeyIsReleased) {
    XmInstrument instrument = sineInstrument(true);
    // The sustain point's level of 32 is half of 64, about -6 dB; after release the envelope
    // continues to 0 at tick 20.
    instrument.volumeEnvelope.points = {{0, 64}, {10, 32}, {20, 0}};
    instrument.volumeEnvelope.enabled = true;
    instrument.volumeEnvelope.sustainPoint = 1;
    instrument.fadeout = 4000;
    XmModule module = singleNoteModule(instrument, 58, 48);
    module.patterns[0].at(24, 0).note = kXmNoteOff;  // released at 2.88 s
    std::vector<std::int16_t> pcm = renderModule(module);
    ASSERT_GT(pcm.size(), 2u * 5 * kRate);
    double start = rmsDb(pcm, kRate / 100, kRate / 100);
    // Taken at 2 s, well before the release at 2.88 s, while the envelope holds at its sustain
    // point.
    double held = rmsDb(pcm, 2 * kRate, kRate / 2);
    // Taken 0.72 s after the release, by which time the envelope's last point (0) and the fadeout
    // have silenced the note.
    double released = rmsDb(pcm, static_cast<std::size_t>(3.6 * kRate), kRate / 2);
    EXPECT_NEAR(held - start, -6.0, 1.5);  // the sustain point's level is half the first
    EXPECT_LT(released, -80.0);
}

}  // namespace
