// JPEG decoding from memory: the memory source's chunks and skips, truncated and corrupt
// files, and what a fatal error does under each policy.
#include "assets/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <algorithm>
#include <cstring>

#include "assets/memory_jpeg_source.h"
#include "tests/assets/asset_fixtures.h"
#include "tests/support/damaged_pictures.h"
#include "tools/writers/jpeg_writer.h"

namespace {

// A decompressor with the memory source over `data`, for driving fill and skip directly.
class SourceTest : public ::testing::Test {
protected:
    // libjpeg's decompressor; each start() creates it, and it is destroyed either inside the case
    // loops or by TearDown, never by both.
    jpeg_decompress_struct cinfo;
    // The standard error manager, with emit_message replaced in start() so that warnings are
    // counted in num_warnings instead of printed.
    jpeg_error_mgr errors;
    // The bytes the memory source reads. start() resizes the vector and only then points
    // memoryJpegInput() at it, so a reallocation can't leave the source holding the old storage.
    std::vector<unsigned char> data;

    // Fills data with i % 251, so bytes at chunk boundaries differ from the first byte:
    // data[65536] is 65536 - 251 * 261 = 25, while data[0] is 0. The error manager is installed
    // before jpeg_create_decompress, as libjpeg requires, and the source is installed before its
    // input is set.
    void start(std::size_t length) {
        data.resize(length);
        for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<unsigned char>(i % 251);
        cinfo.err = jpeg_std_error(&errors);
        // libjpeg passes level -1 for warnings and 0 or more for trace messages, so only warnings
        // are counted.
        errors.emit_message = [](j_common_ptr common, int level) {  // count warnings quietly
            if (level < 0) common->err->num_warnings++;
        };
        jpeg_create_decompress(&cinfo);
        installMemoryJpegSource(&cinfo);
        memoryJpegInput() = MemoryJpegInput{data.data(), data.size(), 0};
    }
    // Clearing the process-wide input keeps later tests from seeing a pointer into this fixture's
    // freed vector.
    void TearDown() override {
        jpeg_destroy_decompress(&cinfo);
        memoryJpegInput() = MemoryJpegInput{};
    }
    // Fills until the source's position reaches the end, recording each chunk's length. For 131077
    // bytes this gives 65536, 65536, 5.
    std::vector<std::size_t> chunksUntilEnd() {
        std::vector<std::size_t> chunks;
        while (memoryJpegInput().position < data.size()) {
            memoryJpegFill(&cinfo);
            chunks.push_back(cinfo.src->bytes_in_buffer);
        }
        return chunks;
    }
    int nextByte() const { return *cinfo.src->next_input_byte; }
};

TEST_F(SourceTest, FeedsChunksOf65536Bytes) {
    struct ChunkCase {
        std::size_t length;
        std::vector<std::size_t> chunks;
    };
    // Lengths at and just past multiples of 65536. The last chunk starts at length minus its size,
    // for example 131077 - 5 = 131072, which is what nextByte is checked against.
    for (const ChunkCase& c : {ChunkCase{100, {100}}, ChunkCase{65536, {65536}},
                               ChunkCase{131072, {65536, 65536}},
                               ChunkCase{131077, {65536, 65536, 5}}}) {
        SCOPED_TRACE(c.length);
        start(c.length);
        EXPECT_EQ(chunksUntilEnd(), c.chunks);
        EXPECT_EQ(nextByte(), data[c.length - c.chunks.back()]);
        EXPECT_EQ(errors.num_warnings, 0);
        // Destroyed here because start() creates a new decompressor. The start(1) after the loop
        // leaves exactly one for TearDown to destroy.
        jpeg_destroy_decompress(&cinfo);
    }
    start(1);  // TearDown destroys this one
}

// Once the data is used up, a fill hands out the two-byte end-of-image marker and raises the
// JWRN_JPEG_EOF warning, so the decoder ends its input instead of stalling.
TEST_F(SourceTest, PastTheEndItHandsOutAnEndMarkerWithAWarning) {
    start(10);
    chunksUntilEnd();
    memoryJpegFill(&cinfo);
    // ASSERT rather than EXPECT, because the next two lines index two bytes of the buffer.
    ASSERT_EQ(cinfo.src->bytes_in_buffer, 2u);
    EXPECT_EQ(cinfo.src->next_input_byte[0], 0xFF);
    EXPECT_EQ(cinfo.src->next_input_byte[1], JPEG_EOI);
    EXPECT_EQ(errors.num_warnings, 1);
    EXPECT_EQ(errors.msg_code, JWRN_JPEG_EOF);
}

TEST_F(SourceTest, SkipsRefillAsOftenAsNeededAndLandOnTheRightByte) {
    struct SkipCase {
        long firstSkip;
        long secondSkip;
        std::size_t landsOn;
    };
    // Cases: a skip inside the first chunk; 10 + 100000, which needs refills across chunk
    // boundaries; a single skip of 140000; 65535 + 1, which ends exactly on a boundary; and -5
    // followed by 65536, where the expected landing at 65536 shows that a negative skip moves
    // nothing.
    for (const SkipCase& c : {SkipCase{10, 20, 30}, SkipCase{10, 100000, 100010},
                              SkipCase{0, 140000, 140000}, SkipCase{65535, 1, 65536},
                              SkipCase{-5, 65536, 65536}}) {
        SCOPED_TRACE(c.landsOn);
        start(200000);
        memoryJpegFill(&cinfo);
        memoryJpegSkip(&cinfo, c.firstSkip);
        memoryJpegSkip(&cinfo, c.secondSkip);
        // A skip that ends exactly at a chunk's end leaves the buffer empty. For 65535 + 1 the
        // first 65536-byte chunk is used up, and one more fill brings data[65536].
        if (cinfo.src->bytes_in_buffer == 0) memoryJpegFill(&cinfo);
        EXPECT_EQ(nextByte(), data[c.landsOn]);
        jpeg_destroy_decompress(&cinfo);
    }
    start(1);
}

TEST_F(SourceTest, ASkipPastTheEndLeavesOnlyTheEndMarker) {
    start(1000);
    memoryJpegFill(&cinfo);
    // Skipping 5000 within 1000 bytes empties the buffer, and the next fill gives only the end
    // marker.
    memoryJpegSkip(&cinfo, 5000);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 0u);
    memoryJpegFill(&cinfo);
    EXPECT_EQ(cinfo.src->next_input_byte[1], JPEG_EOI);
}

// The JPEG file with application segments after its start marker that pad it to exactly
// `total` bytes; the decoder skips them through the source's skip.
std::vector<std::uint8_t> paddedTo(const std::vector<std::uint8_t>& jpeg, std::size_t total) {
    // Keeps the two-byte start-of-image marker first, so the padding segments come right after it.
    std::vector<std::uint8_t> padded(jpeg.begin(), jpeg.begin() + 2);
    // total must be at least jpeg.size(), and the difference must be 0 or at least 4, the size of
    // the smallest segment (marker plus length field).
    std::size_t missing = total - jpeg.size();
    while (missing > 0) {
        // A segment is the 2 marker bytes plus its length field's value, which counts the field
        // itself. The field is at most 65535, so a segment is at most 65537 bytes.
        std::size_t segment = std::min<std::size_t>(missing, 65535 + 2);
        // If 1 to 3 bytes would remain, they can't form a segment, so this one gives up 4. For
        // example, missing 65540 gives a segment of 65533 and leaves 7.
        if (missing - segment > 0 && missing - segment < 4) segment -= 4;  // room for one more
        std::size_t length = segment - 2;
        padded.insert(padded.end(), {0xFF, 0xEF, static_cast<std::uint8_t>(length >> 8),
                                     static_cast<std::uint8_t>(length & 0xff)});
        // Payload bytes: length minus the two bytes of the length field.
        padded.insert(padded.end(), length - 2, 0x5A);
        missing -= segment;
    }
    // The rest of the file after its start-of-image marker.
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    return padded;
}

TEST(JpegDecoding, DecodesIntoOnePackedBufferAndResetsTheInput) {
    const std::vector<std::uint8_t> jpeg = encodeJpeg(solidRgb(33, 17, 20, 200, 90), 33, 17, 95);
    DecodedImage image;
    // 0 is the success result here.
    EXPECT_EQ(decodeJpegFromMemory(jpeg.data(), jpeg.size(), image), 0);
    ASSERT_EQ(image.width, 33);
    ASSERT_EQ(image.height, 17);
    ASSERT_EQ(image.components, 3);
    const std::vector<std::uint8_t> expected = solidRgb(33, 17, 20, 200, 90);
    // A tolerance of 3 per byte allows for lossy coding at quality 95.
    EXPECT_TRUE(nearlyEqual(image.pixels.get(), expected.data(), expected.size(), 3));
    // After decoding, the global input is reset, so it holds no pointer into the caller's bytes.
    EXPECT_EQ(memoryJpegInput().data, nullptr);
    EXPECT_EQ(memoryJpegInput().length, 0u);
    EXPECT_EQ(memoryJpegInput().position, 0u);
}

TEST(JpegDecoding, FilesOfWholeChunksAndLongSkipsDecodeAsTheirCore) {
    const std::vector<std::uint8_t> jpeg = encodeJpeg(rampRgb(64, 48), 64, 48, 90);
    DecodedImage plain;
    decodeJpegFromMemory(jpeg.data(), jpeg.size(), plain);
    // Two totals that are exact multiples of 65536 and one with a 7-byte last chunk. The padding
    // segments make the decoder ask for skips longer than a chunk.
    for (std::size_t total : {std::size_t{65536}, std::size_t{131072}, std::size_t{196608 + 7}}) {
        SCOPED_TRACE(total);
        const std::vector<std::uint8_t> padded = paddedTo(jpeg, total);
        ASSERT_EQ(padded.size(), total);
        DecodedImage image;
        ASSERT_EQ(decodeJpegFromMemory(padded.data(), padded.size(), image), 0);
        ASSERT_EQ(image.width, 64);
        // The padding carries no image data, so the pixels must match the unpadded decode byte for
        // byte.
        EXPECT_EQ(std::memcmp(image.pixels.get(), plain.pixels.get(), 64 * 48 * 3), 0);
    }
}

TEST(JpegDecoding, ATruncatedFileWarnsOnceAndEndsInGrey) {
    std::vector<std::uint8_t> rgb = solidRgb(64, 64, 250, 10, 10);
    const std::vector<std::uint8_t> jpeg = encodeJpeg(rgb, 64, 64, 95);
    // Cut halfway through the entropy-coded data after the start-of-scan marker.
    std::size_t scan = 0;
    while (scan + 1 < jpeg.size() && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) ++scan;
    ASSERT_LT(scan + 1, jpeg.size());
    // Cuts at the midpoint between the scan marker and the end of the file, so some scan data
    // remains.
    const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + (scan + jpeg.size()) / 2);
    DecodedImage image;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(decodeJpegFromMemory(cut.data(), cut.size(), image), 0);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Premature end of JPEG file"), std::string::npos) << messages;
    // A single newline, at the very end, means exactly one warning line was printed.
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << "only the first warning is printed";
    ASSERT_EQ(image.height, 64);
    // The source is solid (250, 10, 10), so a red channel above 200 shows that real data was
    // decoded.
    EXPECT_GT(image.pixels[0], 200) << "the top rows are decoded";
    // The last pixel's first byte, at (64 * 64 - 1) * 3 = 12285.
    const unsigned char* last = &image.pixels[(64 * 64 - 1) * 3];
    EXPECT_TRUE(nearlyEqual(last, std::vector<std::uint8_t>{128, 128, 128}.data(), 3, 2))
        << "the missing rows are grey";
}

TEST(JpegDecoding, GreyPicturesKeepOneComponent) {
    // A one-component encoding of a flat grey 77.
    const std::vector<std::uint8_t> jpeg =
        encodeJpeg(std::vector<std::uint8_t>(16 * 8, 77), 16, 8, JpegEncodeOptions{90, 1, false});
    DecodedImage image;
    decodeJpegFromMemory(jpeg.data(), jpeg.size(), image);
    EXPECT_EQ(image.components, 1);
    EXPECT_NEAR(image.pixels[16 * 8 - 1], 77, 2);
}

TEST(JpegDecodingDeathTest, AFatalErrorEndsTheProcessWithStatusOne) {
    const std::string notJpeg = "GIF89a and something else";
    DecodedImage image;
    // Under the default policy, a fatal libjpeg error prints its message and ends the process with
    // status 1; EXPECT_EXIT runs this in a child process.
    EXPECT_EXIT(decodeJpegFromMemory(reinterpret_cast<const unsigned char*>(notJpeg.data()),
                                     notJpeg.size(), image),
                ::testing::ExitedWithCode(1), "Not a JPEG file");
}

TEST(JpegDecoding, UnderTheFailingPolicyFatalErrorsReturnAndLeaveTheOutputAlone) {
    // Switches to the policy where fatal errors return. It is set back to a default-constructed
    // policy at the end, and only EXPECT checks run in between, so that reset is always reached.
    setJpegErrorPolicy(JpegErrorPolicy{false});
    const std::vector<std::uint8_t> jpeg = encodeJpeg(rampRgb(80, 80), 80, 80, 90);
    // The first 20 bytes of a valid file, which end before any image data.
    const std::vector<std::uint8_t> tablesOnly(jpeg.begin(), jpeg.begin() + 20);
    const std::string notJpeg = "not a picture at all";
    struct FatalCase {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    for (const FatalCase& c :
         {FatalCase{"not a JPEG", {notJpeg.begin(), notJpeg.end()}, "Not a JPEG file"},
          FatalCase{"no image before the end", tablesOnly, ""},
          FatalCase{"empty", {}, ""}}) {
        SCOPED_TRACE(c.what);
        DecodedImage image;
        // A sentinel width: a failed decode must leave the output untouched.
        image.width = -7;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(decodeJpegFromMemory(c.bytes.data(), c.bytes.size(), image), jpegFailed);
        // For the cases with an empty message, find("") is 0, so only the first case checks the
        // text.
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.message), std::string::npos);
        EXPECT_EQ(image.width, -7);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(memoryJpegInput().data, nullptr);
    }
    setJpegErrorPolicy(JpegErrorPolicy{});
}

// A small picture whose frame header claims another size. At the limits it decodes (the
// missing scan data comes out grey); beyond them it is refused once its header is read,
// before any pixel memory is taken, under the show's own policy: nothing is corrupt, so
// the process goes on.
TEST(JpegDecoding, PicturesBeyondThePictureLimitsAreRefusedAfterTheirHeader) {
    const std::vector<std::uint8_t> small = encodeJpeg(rampRgb(16, 16), 16, 16, 90);
    struct SizeCase {
        int width;
        int height;
        bool decoded;
    };
    // The sides may be at most 16384, and the whole picture at most 16777216 pixels. 4096 x 4097 =
    // 16781312 is over that limit by one row of 4096.
    for (const SizeCase& c : {SizeCase{16384, 8, true}, SizeCase{8, 16384, true},
                              SizeCase{16385, 8, false}, SizeCase{8, 16385, false},
                              SizeCase{4096, 4097, false}, SizeCase{60000, 60000, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Rewrites the frame header's size. An empty result would mean no frame header was found.
        const std::vector<std::uint8_t> bytes = withJpegFrameSize(small, c.width, c.height);
        ASSERT_FALSE(bytes.empty());
        DecodedImage image;
        int result = -1;
        ::testing::internal::CaptureStderr();
        // Measures the peak memory growth during the decode. A 60000 x 60000 RGB picture would
        // need 10.8 GB, so the 4096 kB bound shows that no pixel buffer was allocated.
        const long growthKb = peakMemoryGrowthKb(
            [&] { result = decodeJpegFromMemory(bytes.data(), bytes.size(), image); });
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(memoryJpegInput().data, nullptr);
        // Pictures at the limits decode, with the missing scan data filled in, so the refusal
        // checks are skipped for them.
        if (c.decoded) {
            EXPECT_EQ(result, jpegDecoded);
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
            continue;
        }
        EXPECT_EQ(result, jpegTooLarge);
        EXPECT_NE(messages.find("is too large"), std::string::npos) << messages;
        EXPECT_EQ(image.pixels, nullptr);
        // A refusal sets the width to 0, unlike a fatal failure, which leaves it untouched.
        EXPECT_EQ(image.width, 0);
        EXPECT_LT(growthKb, 4096) << "no pixel memory for a refused picture";
    }
}

}  // namespace
