// The texture archive: member lookup, the name check, stored and deflated members, damaged
// archives; fixtures are archives of our own JPEG pictures written at test time.
#include "assets/texture_archive.h"

#include <gtest/gtest.h>

#include "assets/jpeg_decoder.h"
#include "tests/assets/asset_fixtures.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/zip_writer.h"

namespace {

// The -1 fields show whether loadArchiveImage wrote anything; result 1 is a load, 0 a failure.
struct Loaded {
    int result = -1;
    std::vector<unsigned char> rgb;
    int width = -1;
    int height = -1;
};

Loaded load(const std::string& member) {
    Loaded out;
    // Always asks for tex.zip, which writeArchive stores as DATA/tex.zip.
    out.result = loadArchiveImage("tex.zip", member, out.rgb, out.width, out.height);
    return out;
}

class ArchiveTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // The three pictures are encoded anew for each test when the fixture is built.
    const std::vector<std::uint8_t> ramp = encodeJpeg(rampRgb(32, 16), 32, 16, 95);
    const std::vector<std::uint8_t> red = encodeJpeg(solidRgb(8, 8, 250, 0, 0), 8, 8, 95);
    const std::vector<std::uint8_t> blue = encodeJpeg(solidRgb(8, 8, 0, 0, 250), 8, 8, 95);

    void writeArchive(std::vector<std::uint8_t> bytes) {
        // An ASSERT in a void helper ends only the helper; the test goes on without an archive.
        ASSERT_FALSE(bytes.empty());
        folder.write("DATA/tex.zip", bytes);
    }
    // The reference pixels: the same JPEG decoded directly, width * height * 3 bytes.
    static std::vector<unsigned char> decoded(const std::vector<std::uint8_t>& jpeg) {
        DecodedImage image;
        decodeJpegFromMemory(jpeg.data(), jpeg.size(), image);
        return {image.pixels.get(), image.pixels.get() + image.width * image.height * 3};
    }
};

TEST_F(ArchiveTest, StoredAndDeflatedMembersGiveTheSamePixels) {
    ZipWriter zip;
    zip.addStored("stored.jpg", ramp);
    zip.addDeflated("deflated.jpg", ramp, 9);
    writeArchive(zip.finish());

    Loaded stored = load("stored.jpg");
    Loaded deflated = load("deflated.jpg");
    ASSERT_EQ(stored.result, 1);
    ASSERT_EQ(deflated.result, 1);
    EXPECT_EQ(stored.width, 32);
    EXPECT_EQ(stored.height, 16);
    EXPECT_EQ(stored.rgb, decoded(ramp));
    EXPECT_EQ(deflated.rgb, stored.rgb);
}

TEST_F(ArchiveTest, NamesMatchWithoutCaseAndTheFirstInTheDirectoryWins) {
    ZipWriter zip;
    zip.addStored("Pic.JPG", red);
    zip.addStored("pic.jpg", blue);
    // A directory entry, listed between the members, must not disturb the lookup.
    zip.addStored("images/", {});
    zip.addDeflated("images/sky.jpg", blue);
    writeArchive(zip.finish());

    Loaded first = load("pic.jpg");
    ASSERT_EQ(first.result, 1);
    // Pic.JPG comes first in the directory, so asking for pic.jpg gets the red picture.
    EXPECT_GT(first.rgb[0], 200) << "the red picture, listed first";
    EXPECT_EQ(load("images/sky.jpg").result, 1) << "folder parts are part of the name";
}

TEST_F(ArchiveTest, TheTypeCheckStartsAtTheFirstDot) {
    ZipWriter zip;
    for (const char* name : {"a.b.jpg", "plain", "pic.jpeg", "pic.jpg.bak", "caps.jpg"})
        zip.addStored(name, red);
    writeArchive(zip.finish());

    struct NameCase {
        const char* asked;
        int result;
    };
    // Only names whose part from the first dot is exactly .jpg in lower case load. a.b.jpg fails
    // because that part is .b.jpg, and CAPS.JPG fails although the member lookup ignores case.
    for (const NameCase& c : {NameCase{"a.b.jpg", 0}, NameCase{"plain", 0},
                              NameCase{"pic.jpeg", 0}, NameCase{"pic.jpg.bak", 0},
                              NameCase{"caps.jpg", 1}, NameCase{"CAPS.JPG", 0}}) {
        SCOPED_TRACE(c.asked);
        Loaded out = load(c.asked);
        EXPECT_EQ(out.result, c.result);
        if (c.result == 0) {
            EXPECT_EQ(out.width, -1) << "a failed load writes no output";
            EXPECT_TRUE(out.rgb.empty());
        }
    }
}

TEST_F(ArchiveTest, AWrongCrcIsNotEnforced) {
    ZipWriter zip;
    // The stored CRC does not match the data, yet the member still loads.
    zip.addStoredWithCrc("bad.jpg", red, 0x12345678);
    writeArchive(zip.finish());
    EXPECT_EQ(load("bad.jpg").result, 1);
}

TEST_F(ArchiveTest, MissingUnreadableOrDamagedArchivesFailEveryLoad) {
    EXPECT_EQ(load("a.jpg").result, 0) << "no archive";
    // A second load must fail the same way, so no earlier failure is remembered.
    EXPECT_EQ(load("a.jpg").result, 0) << "and again: every load opens it anew";

    // A local header signature with no real archive behind it.
    folder.write("DATA/tex.zip", std::string("PK\x03\x04 this is not an archive"));
    EXPECT_EQ(load("a.jpg").result, 0);

    ZipWriter zip;
    zip.addStored("a.jpg", red);
    std::vector<std::uint8_t> bytes = zip.finish();
    // The 22-byte end record is cut, so the directory can't be found.
    bytes.resize(bytes.size() - 10);  // the end record is cut
    writeArchive(bytes);
    EXPECT_EQ(load("a.jpg").result, 0);
}

TEST_F(ArchiveTest, AbsentEmptyAndShortMembersAreNotRead) {
    ZipWriter zip;
    zip.addStored("empty.jpg", {});
    zip.addStored("short.jpg", red);
    zip.addStored("grey.jpg", encodeJpeg(std::vector<std::uint8_t>(64, 90), 8, 8,
                                         JpegEncodeOptions{90, 1, false}));
    std::vector<std::uint8_t> bytes = zip.finish();
    // Claim ten more bytes for the second member than it has: central record size field.
    std::size_t central = 0;
    // The second central-directory signature PK\1\2 begins short.jpg's record, since records
    // follow the order of the members.
    for (std::size_t i = 0, seen = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2 &&
            ++seen == 2) {
            central = i;
            break;
        }
    ASSERT_NE(central, 0u);
    // In the ZIP central record, offset 24 holds the uncompressed size. Three low bytes are enough
    // for an 8 x 8 picture; all four are written back.
    std::uint32_t size = bytes[central + 24] | bytes[central + 25] << 8 | bytes[central + 26] << 16;
    size += 10;
    for (int i = 0; i < 4; ++i)
        bytes[central + 24 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    writeArchive(bytes);

    EXPECT_EQ(load("absent.jpg").result, 0);
    EXPECT_EQ(load("empty.jpg").result, 0);
    EXPECT_EQ(load("short.jpg").result, 0);
    // grey.jpg is a one-component picture, so the RGB-only texture path refuses it.
    EXPECT_EQ(load("grey.jpg").result, 0) << "the texture path takes RGB pictures only";
}

TEST_F(ArchiveTest, OverlongNamesAndInflatedEntryCountsStayInBounds) {
    ZipWriter zip;
    const std::string longName = std::string(300, 'n') + ".jpg";
    zip.addStored(longName, blue);
    zip.addStored("after.jpg", red);
    std::vector<std::uint8_t> bytes = zip.finish();
    // The end record claims 60000 entries (both of its counts).
    const std::size_t end = bytes.size() - 22;
    ASSERT_EQ(bytes[end], 'P');
    for (std::size_t at : {end + 8, end + 10}) {
        bytes[at] = 60000 & 0xff;
        bytes[at + 1] = 60000 >> 8;
    }
    writeArchive(bytes);

    TextureArchive archive;
    ASSERT_TRUE(archive.open("tex.zip"));
    // A central record is at least 46 bytes, so no more than bytes / 46 entries can really be
    // present.
    EXPECT_LE(archive.count, static_cast<int>(bytes.size() / 46));
    // Stored names are cut to 255 characters.
    EXPECT_EQ(std::string(archive.entries[0].name), longName.substr(0, 255));
    ByteBuffer member;
    // extract returns the member's size, which here is its full length.
    EXPECT_EQ(archive.extract("after.jpg", member), red.size());
    EXPECT_EQ(std::vector<std::uint8_t>(member.get(), member.get() + red.size()), red);
    // The truncated stored name no longer matches the full name, so the lookup fails.
    EXPECT_EQ(archive.extract(longName, member), 0u);
}

TEST_F(ArchiveTest, TheArchiveIsFoundWhateverTheCaseOfItsFileName) {
    ZipWriter zip;
    zip.addDeflated("a.jpg", red);
    // The archive is written as data/TEX.ZIP yet found as tex.zip.
    folder.write("data/TEX.ZIP", zip.finish());
    EXPECT_EQ(load("a.jpg").result, 1);
}

}  // namespace
