// The PCX reader: run-length decoding, header arithmetic, and files that are short, end
// early or overrun their picture. Files are built with our PCX writer's pieces.
#include "assets/pcx_reader.h"

#include <gtest/gtest.h>

#include "tests/assets/asset_fixtures.h"
#include "tests/support/damaged_pictures.h"
#include "tools/writers/pcx_writer.h"

namespace {

// Palette entry i is (i, 255 - i, i / 2), so a pixel's colour names its index.
std::vector<std::uint8_t> testPalette() {
    // 256 entries of three bytes each, 768 in all.
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {static_cast<std::uint8_t>(i),
                                       static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i / 2)});
    return palette;
}

// The palette index a decoded pixel came from; -1 for black (never written).
int indexAt(const PcxImage& image, int pixel) {
    // Decoded pixels are four bytes each. The red byte equals the palette index, because entry i
    // has red i.
    const unsigned char* p = image.pixels.get() + pixel * 4;
    // No palette entry is black: entry 0 is (0, 255, 0). So black marks a pixel that was never
    // written.
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) return -1;
    return p[0];
}

std::vector<int> indices(const PcxImage& image) {
    std::vector<int> out;
    // In row-major order, width times height pixels.
    for (int i = 0; i < image.width * image.height; ++i) out.push_back(indexAt(image, i));
    return out;
}

// Header + raw pixel bytes + palette.
std::vector<std::uint8_t> file(const PcxHeaderFields& fields,
                               const std::vector<std::uint8_t>& data, bool withPalette = true) {
    // Layout: the header, the raw bytes given as-is (already run-length coded), then optionally
    // the 768-byte palette section.
    ByteWriter out;
    writePcxHeader(out, fields);
    out.raw(data.data(), data.size());
    if (withPalette) writePcxPalette(out, testPalette());
    return out.bytes;
}

// Ymax is inclusive: ymin 300 with height 2 gives ymax 301. Width comes from bytesPerLine and the
// plane count.
PcxHeaderFields header(int bytesPerLine, int height, int ymin = 0) {
    PcxHeaderFields fields;
    fields.bytesPerLine = bytesPerLine;
    fields.ymin = ymin;
    fields.ymax = ymin + height - 1;
    return fields;
}

struct PcxCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool read;
    int width;
    int height;
    std::vector<int> pixels;  // palette indices, -1 for black
};

// A byte of 0xC0 or more is a run: its low six bits count copies of the following index. So 0xC2,
// 200 gives two pixels of 200; 0xC0 gives none; 0xFF asks for 63 copies, which are cut to the 2
// pixels left; 0xC3, 9 spills into the next row. In the cases without a palette section, the last
// 768 bytes are all 5, so every colour is (5, 5, 5) and indexAt still reads 5. The lone trailing
// 0xC9 has no index byte and writes nothing.
const std::vector<PcxCase> pcxCases = {
    {"single indices and runs", file(header(4, 2), {1, 2, 0xC2, 200, 0xC4, 7}), true, 4, 2,
     {1, 2, 200, 200, 7, 7, 7, 7}},
    {"a run of 0xC0 takes its index and writes nothing",
     file(header(2, 1), {0xC0, 99, 5, 6}), true, 2, 1, {5, 6}},
    {"Ymin other than 0", file(header(2, 2, 300), {1, 2, 3, 4}), true, 2, 2, {1, 2, 3, 4}},
    {"a run past the end of a row runs into the next row",
     file(header(2, 2), {0xC3, 9, 4}), true, 2, 2, {9, 9, 9, 4}},
    {"a run past the last pixel is cut", file(header(2, 1), {0xFF, 8}), true, 2, 1, {8, 8}},
    // Without a palette section the last 768 bytes, all index 5, are the palette.
    {"a file that ends inside the pixels leaves the rest black",
     file(header(30, 30), std::vector<std::uint8_t>(800, 5), false), true, 30, 30,
     [] { std::vector<int> v(800, 5); v.resize(900, -1); return v; }()},
    {"a run cut by the end of the file writes nothing",
     file(header(30, 30),
          [] { std::vector<std::uint8_t> v(799, 5); v.push_back(0xC9); return v; }(), false),
     true, 30, 30, [] { std::vector<int> v(799, 5); v.resize(900, -1); return v; }()},
    {"three colour planes make the width three times the line",
     [] { PcxHeaderFields f = header(1, 1); f.planes = 3; return file(f, {1, 2, 3}); }(), true,
     3, 1, {1, 2, 3}},
    {"a non-zero reserved byte is refused",
     [] { PcxHeaderFields f = header(2, 1); f.reserved = 1; return file(f, {1, 2}); }(), false,
     0, 0, {}},
    {"Ymax below Ymin is refused",
     [] { PcxHeaderFields f = header(2, 1, 10); f.ymax = 5; return file(f, {1, 2}); }(), false,
     0, 0, {}},
    {"a file shorter than its header is refused", {0x0A, 5, 1, 8}, false, 0, 0, {}},
};

class PcxDecoding : public ::testing::TestWithParam<PcxCase> {};

TEST_P(PcxDecoding, GivesTheRightPixelsOrRefuses) {
    const PcxCase& c = GetParam();
    SCOPED_TRACE(c.what);
    PcxImage image;
    // decodePcx returns whether the file was read. A refusal must leave the pixels null.
    ASSERT_EQ(decodePcx(c.bytes.data(), c.bytes.size(), image), c.read);
    if (!c.read) {
        EXPECT_EQ(image.pixels, nullptr);
        return;
    }
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(indices(image), c.pixels);
}

// Test names are built from the index, since the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(Files, PcxDecoding, ::testing::ValuesIn(pcxCases),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

TEST(PcxWriterAndReader, OddWidthsComeOutOneColumnWider) {
    const std::vector<std::uint8_t> picture = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                               200, 201, 202, 203, 204};
    // A 5 x 3 picture; a stored line gets an even byte count, so each line is 6 bytes.
    const std::vector<std::uint8_t> bytes = encodePcx(picture, testPalette(), 5, 3);
    PcxImage image;
    ASSERT_TRUE(decodePcx(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 3);
    // The stored line is padded with index 0.
    EXPECT_EQ(indices(image), (std::vector<int>{10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 0,
                                                200, 201, 202, 203, 204, 0}));
    // Byte 3 is the first pixel's fourth byte, which the reader leaves at 0.
    EXPECT_EQ(image.pixels[3], 0) << "the fourth byte is the caller's";
    // Entry 200's green is 255 - 200 = 55.
    EXPECT_EQ(image.palette[3 * 200 + 1], 55);
}

TEST(PcxWriterAndReader, AFileShorterThanAPaletteGetsABlackOne) {
    // Two pixel bytes and no palette section: the file is shorter than 768 bytes, so the palette
    // is all black and every pixel reads as -1.
    const std::vector<std::uint8_t> bytes = file(header(2, 1), {1, 2}, false);
    PcxImage image;
    ASSERT_TRUE(decodePcx(bytes.data(), bytes.size(), image));
    EXPECT_EQ(indices(image), (std::vector<int>{-1, -1}));
}

// Headers alone decide: at the picture limits a file is read (its missing pixels black),
// beyond them it is refused before any pixel memory is taken.
TEST(PcxWriterAndReader, HeadersBeyondThePictureLimitsAreRefused) {
    struct LimitCase {
        const char* what;
        int planes;
        int bytesPerLine;
        int rows;
        bool read;
    };
    // Width is planes times bytesPerLine, so two planes of 8193 is 16386, over 16384. The last
    // case claims 65535 x 16384 in a 17 kB file.
    for (const LimitCase& c : {LimitCase{"16384 wide", 1, 16384, 2, true},
                               LimitCase{"16384 high", 1, 2, 16384, true},
                               LimitCase{"16385 wide", 1, 16385, 2, false},
                               LimitCase{"16385 high", 1, 2, 16385, false},
                               LimitCase{"two planes of 8193", 2, 8193, 1, false},
                               LimitCase{"4096 x 4097", 1, 4096, 4097, false},
                               LimitCase{"65535 x 16384 in 17 kB", 1, 65535, 16384, false}}) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes =
            pcxClaiming(c.planes, c.bytesPerLine, c.rows, 16000);
        PcxImage image;
        bool read = false;
        const long growthKb =
            peakMemoryGrowthKb([&] { read = decodePcx(bytes.data(), bytes.size(), image); });
        ASSERT_EQ(read, c.read);
        if (c.read) {
            EXPECT_EQ(image.width, c.planes * c.bytesPerLine);
            EXPECT_EQ(image.height, c.rows);
            continue;
        }
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_LT(growthKb, 4096) << "no pixel memory for a refused picture";
    }
}

TEST(PcxFiles, AreFoundThroughTheDataFolderAndReleased) {
    ScratchFolder folder;
    // The file is written as data/Sky.PCX and read as DATA\sky.pcx, so the lookup has to settle
    // the separator and the case differences.
    folder.write("data/Sky.PCX", encodePcx({1, 2, 3, 4}, testPalette(), 2, 2));
    PcxImage image;
    ASSERT_TRUE(readPcx("DATA\\sky.pcx", image));
    EXPECT_EQ(indices(image), (std::vector<int>{1, 2, 3, 4}));
    // Frees both the pixels and the palette and nulls them.
    image.release();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.palette, nullptr);

    // A missing file fails and leaves the pixels null.
    EXPECT_FALSE(readPcx("DATA\\missing.pcx", image));
    EXPECT_EQ(image.pixels, nullptr);
}

}  // namespace
