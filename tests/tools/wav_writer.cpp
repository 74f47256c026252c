// WAV files: the header a player expects, streamed writing with sizes filled in at the
// end, and reading back (used by checks) that refuses what it cannot use.
#include "tools/writers/wav_writer.h"

#include "tools/writers/byte_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads four bytes as a little-endian unsigned value; the top byte is widened first so that
// shifting it by 24 stays in unsigned arithmetic rather than int.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}
// Reads two bytes as a little-endian 16-bit value.
std::uint16_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Three frames of two channels make six 16-bit samples, so the data chunk holds 12 bytes after a
// 44-byte header.
TEST(WavWriter, HeaderDescribesSixteenBitPcm) {
    const std::int16_t samples[] = {1, -1, 32767, -32768, 300, -300};
    const std::vector<std::uint8_t> bytes = wavBytes(samples, 3, 2, 44100);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size counts every byte after its own eight: 56 - 8 = 48.
    EXPECT_EQ(u32At(bytes, 4), 36u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u32At(bytes, 16), 16u);
    EXPECT_EQ(u16At(bytes, 20), 1u);         // PCM
    EXPECT_EQ(u16At(bytes, 22), 2u);         // channels
    EXPECT_EQ(u32At(bytes, 24), 44100u);     // rate
    // 44100 frames a second times 4 bytes a frame.
    EXPECT_EQ(u32At(bytes, 28), 176400u);    // bytes per second
    EXPECT_EQ(u16At(bytes, 32), 4u);         // bytes per frame
    EXPECT_EQ(u16At(bytes, 34), 16u);        // bits
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32At(bytes, 40), 12u);
    // The fourth sample, -32768, starts 6 bytes into the data and reads back as 0x8000 only if its
    // low byte comes first.
    EXPECT_EQ(u16At(bytes, 44 + 6), 0x8000u);  // little-endian samples

    ASSERT_TRUE(writeWavFile("wav_whole.wav", samples, 3, 2, 44100));
    WavData read;
    ASSERT_TRUE(readWavFile("wav_whole.wav", read));
    EXPECT_EQ(read.channels, 2);
    EXPECT_EQ(read.frequency, 44100);
    EXPECT_EQ(read.samples, std::vector<std::int16_t>(samples, samples + 6));
}

// append takes a count of frames, not samples: 2 frames give 5, 6, 7, 8; 3 frames of nullptr give
// six zeros; 1 frame gives 5, 6.
TEST(WavWriter, StreamFillsInTheSizesWhenFinished) {
    WavStream stream;
    ASSERT_TRUE(stream.open("wav_stream.wav", 2, 22050));
    const std::int16_t first[] = {5, 6, 7, 8};
    ASSERT_TRUE(stream.append(first, 2));
    ASSERT_TRUE(stream.append(nullptr, 3));  // silence
    ASSERT_TRUE(stream.append(first, 1));
    ASSERT_TRUE(stream.finish());
    WavData read;
    ASSERT_TRUE(readWavFile("wav_stream.wav", read));
    EXPECT_EQ(read.frequency, 22050);
    EXPECT_EQ(read.samples, (std::vector<std::int16_t>{5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 5, 6}));
    EXPECT_FALSE(stream.finish());  // already closed

    // A failed open leaves the stream unusable, so append and finish must report failure too.
    WavStream unwritable;
    EXPECT_FALSE(unwritable.open("no/such/folder/x.wav", 2, 44100));
    EXPECT_FALSE(unwritable.append(first, 1));
    EXPECT_FALSE(unwritable.finish());
    EXPECT_FALSE(writeWavFile("no/such/folder/x.wav", first, 2, 2, 44100));
}

TEST(WavReader, SkipsOtherChunksAndRefusesWhatItCannotUse) {
    const std::int16_t samples[] = {100, -100};
    const std::vector<std::uint8_t> good = wavBytes(samples, 1, 2, 44100);

    // A LIST chunk of odd size (padded) between "fmt " and "data" is skipped.
    std::vector<std::uint8_t> withList(good.begin(), good.begin() + 36);
    // Byte 36 of good is where the "data" chunk begins, so the LIST chunk is spliced in there: id,
    // size 3, three bytes, then one pad byte so the next chunk starts at an even offset.
    ByteWriter list;
    list.text("LIST", false);
    list.u32(3);
    list.raw("abc", 3);
    list.u8(0);  // pad byte
    withList.insert(withList.end(), list.bytes.begin(), list.bytes.end());
    withList.insert(withList.end(), good.begin() + 36, good.end());

    // A copy of good with a 16-bit little-endian value written at `at`: offset 20 is the format
    // tag, 22 the channel count, 34 the bits per sample.
    auto patched = [&](std::size_t at, std::uint16_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
        return bytes;
    };
    std::vector<std::uint8_t> hugeData = good;
    // Byte 43 is the top byte of the data size stored at 40, so the size becomes at least
    // 0x7F000000.
    hugeData[43] = 0x7f;  // data size far past the end of the file
    // Keeps the 12-byte RIFF header and goes straight on to the data chunk, leaving out the fmt
    // chunk at bytes 12-35.
    std::vector<std::uint8_t> noFormat(good.begin(), good.begin() + 12);
    noFormat.insert(noFormat.end(), good.begin() + 36, good.end());

    // Thirty bytes cut the fmt chunk short; twelve 'x' bytes lack the RIFF tag.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"with LIST chunk", withList, true},
        {"float format", patched(20, 3), false},
        {"8-bit samples", patched(34, 8), false},
        {"no channels", patched(22, 0), false},
        {"data past the end", hugeData, false},
        {"data before fmt", noFormat, false},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), false},
        {"not RIFF", std::vector<std::uint8_t>(12, 'x'), false},
        {"empty", {}, false},
    };
    // SCOPED_TRACE puts the case's name in each failure message; every case is written over the
    // same file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFileBytes("wav_case.wav", c.bytes));
        WavData read;
        EXPECT_EQ(readWavFile("wav_case.wav", read), c.accepted);
        // With the LIST chunk skipped, the two samples must come back unchanged.
        if (c.accepted) {
            EXPECT_EQ(read.samples, std::vector<std::int16_t>(samples, samples + 2));
        }
    }
    // A file that does not exist is refused.
    WavData read;
    EXPECT_FALSE(readWavFile("wav_missing.wav", read));
}

}  // namespace
