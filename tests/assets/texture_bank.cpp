// The texture bank on a real GL context: entries from the archive and from PCX files,
// uploads read back with glGetTexImage, alpha edits, the multitexture unit choice, the
// scene preparation and the script wired to the bank.
#include "assets/texture_bank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "assets/ascii_case.h"
#include "assets/colour_maps.h"
#include "assets/demo_script.h"
#include "assets/texture_archive.h"
#include "shell/gl_extensions.h"
#include "tests/assets/asset_fixtures.h"
#include "tests/support/damaged_pictures.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/pcx_writer.h"
#include "tools/writers/zip_writer.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// A PCX picture whose pixel i has colour colours[i % colours.size()] (at most 256 colours).
std::vector<std::uint8_t> pcxPicture(int width, int height, const std::vector<Rgb>& colours) {
    // The colours become the palette in order, and pixel i takes index i % colours.size().
    std::vector<std::uint8_t> palette;
    for (const Rgb& c : colours) palette.insert(palette.end(), c.begin(), c.end());
    std::vector<std::uint8_t> indices;
    for (int i = 0; i < width * height; ++i)
        indices.push_back(static_cast<std::uint8_t>(i % colours.size()));
    return encodePcx(indices, palette, width, height);
}

// Expands each colour to RGBA, with one alpha for all of them.
std::vector<std::uint8_t> rgbaOf(const std::vector<Rgb>& colours, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> rgba;
    for (const Rgb& c : colours) rgba.insert(rgba.end(), {c[0], c[1], c[2], alpha});
    return rgba;
}

class BankTest : public GlTest {
protected:
    ScratchFolder folder;
    TextureBank bank;

    void SetUp() override {
        GlTest::SetUp();
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        // Multitexture is off by default, so uploads select no unit;
        // UnitsAreSelectedOnlyWithMultitexture turns it on with its recorder.
        glExtensions().multitexture = false;
        glExtensions().glActiveTextureARB = nullptr;
    }
    void writeArchive(ZipWriter& zip) { folder.write("DATA/tex.zip", zip.finish()); }
};

TEST_F(BankTest, LoadsArchiveAndPcxPicturesAsOpaqueRgba) {
    ZipWriter zip;
    zip.addDeflated("stone.jpg", encodeJpeg(rampRgb(16, 8), 16, 8));
    writeArchive(zip);
    folder.write("DATA/tiles.pcx", pcxPicture(2, 2, {{1, 2, 3}, {40, 50, 60}}));

    // The key is kept as given, while the file name is lowercased to stone.jpg for the archive.
    EXPECT_EQ(bank.load("STONE.jpg", "STONE"), 1) << "the name is lowercased for the archive";
    EXPECT_EQ(bank.load("tiles.pcx", "TILES"), 1);
    // A file type the bank doesn't know is refused and adds no entry.
    EXPECT_EQ(bank.load("notes.txt", "NOTES"), 0);
    ASSERT_EQ(bank.entries.size(), 2u);

    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    ASSERT_EQ(loadArchiveImage("tex.zip", "stone.jpg", rgb, width, height), 1);
    const NamedTexture& stone = bank.entries[0];
    EXPECT_EQ(stone.key, "STONE");
    EXPECT_EQ(stone.width, 16);
    EXPECT_EQ(stone.height, 8);
    // Each pixel's RGB equals the archive decode, with alpha 255.
    for (int i = 0; i < 16 * 8; ++i) {
        ASSERT_EQ(std::memcmp(&stone.pixels[i * 4], &rgb[i * 3], 3), 0) << i;
        ASSERT_EQ(stone.pixels[i * 4 + 3], 255);
    }
    EXPECT_EQ(bank.entries[1].pixels, rgbaOf({{1, 2, 3}, {40, 50, 60}, {1, 2, 3}, {40, 50, 60}}));
    // Each loaded entry gets its own GL texture name.
    EXPECT_NE(stone.glName, bank.entries[1].glName);

    // The arguments are the key, the unit and the mipmap flag.
    bank.upload("TILES", 0, 0);
    EXPECT_EQ(textureImage(bank.entries[1].glName), bank.entries[1].pixels);
}

TEST_F(BankTest, FailedLoadsAddNothingAndAbsentKeysAreReportedOnce) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(bank.load("missing.jpg", "GONE"), 0);
    EXPECT_EQ(bank.load("missing.pcx", "GONE"), 0);
    bank.upload("GONE", 0, 0);
    bank.bind("GONE");
    bank.alphaFromBrightness("GONE");
    EXPECT_EQ(bank.pixels("GONE"), nullptr);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bank.entries.empty());
    // One box line for the missing JPEG, none for the missing PCX, and one report for GONE,
    // although four calls asked for it: each absent key is reported once.
    EXPECT_EQ(messages,
              "[wot da hell ?] error loading textures !\n"
              "texture bank: no texture \"GONE\"\n")
        << "one box for the JPEG, none for the PCX, one report for the key";
}

// Pictures whose headers claim more than the picture limits take the path of a picture
// that cannot be read: the box for a JPEG texture or alpha picture, silence for a PCX.
TEST_F(BankTest, PicturesBeyondThePictureLimitsAreLoadedAsUnreadable) {
    const std::vector<std::uint8_t> jpeg = encodeJpeg(rampRgb(16, 16), 16, 16);
    ZipWriter zip;
    zip.addDeflated("huge.jpg", withJpegFrameSize(jpeg, 60000, 60000));
    zip.addDeflated("wide_a.jpg", withJpegFrameSize(jpeg, 16385, 16));
    writeArchive(zip);
    // A PCX header claiming 65535 x 16384 in a small file.
    folder.write("DATA/huge.pcx", pcxClaiming(1, 65535, 16384, 16000));
    folder.write("DATA/pic.pcx", pcxPicture(4, 4, {{255, 255, 255}}));
    ASSERT_EQ(bank.load("pic.pcx", "PIC"), 1);

    int jpegLoad = -1;
    int pcxLoad = -1;
    ::testing::internal::CaptureStderr();
    const long growthKb = peakMemoryGrowthKb([&] {
        jpegLoad = bank.load("huge.jpg", "HUGE");
        pcxLoad = bank.load("huge.pcx", "HUGEPCX");
        // The alpha picture is 16385 wide, so it is refused and PIC's alpha stays as it was.
        bank.alphaFromImage("PIC", "wide_a.jpg");
    });
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(jpegLoad, 0);
    EXPECT_EQ(pcxLoad, 0);
    EXPECT_EQ(bank.entries.size(), 1u);
    EXPECT_EQ(bank.pixels("PIC")[15 * 4 + 3], 255) << "alpha unchanged";
    const std::string box = "[wot da hell ?] error loading textures !\n";
    // Each refused JPEG prints its size line, followed by the box. The limits in the text are
    // 16384 a side and 16777216 pixels in all.
    EXPECT_EQ(messages,
              "JPEG picture of 60000 x 60000 pixels is too large (at most 16384 a side, "
              "16777216 in all)\n" + box +
              "JPEG picture of 16385 x 16 pixels is too large (at most 16384 a side, "
              "16777216 in all)\n" + box);
    // All three refusals together must add less than 8192 kB.
    EXPECT_LT(growthKb, 8192);
}

TEST_F(BankTest, AKeyLoadedTwiceIsFoundAtItsFirstEntry) {
    folder.write("DATA/red.pcx", pcxPicture(2, 1, {{200, 0, 0}}));
    folder.write("DATA/blue.pcx", pcxPicture(2, 1, {{0, 0, 200}}));
    bank.load("red.pcx", "TWICE");
    bank.load("blue.pcx", "TWICE");
    ASSERT_EQ(bank.entries.size(), 2u);
    bank.upload("TWICE", 0, 0);
    bank.upload("TWICE", 0, 0);
    // Both uploads find the first TWICE entry, so only its texture gets an image.
    EXPECT_EQ(textureImage(bank.entries[0].glName), rgbaOf({{200, 0, 0}, {200, 0, 0}}));
    EXPECT_TRUE(textureImage(bank.entries[1].glName).empty()) << "the second is never filled";
    EXPECT_EQ(bank.pixels("TWICE"), bank.entries[0].pixels.data());
}

TEST_F(BankTest, UploadFiltersFollowTheMipmapFlag) {
    folder.write("DATA/pic.pcx", pcxPicture(8, 4, {{10, 20, 30}, {90, 80, 70}}));
    struct FlagCase {
        unsigned char mipmaps;
        GLint minFilter;
        bool levelZero;
        bool levelOne;
    };
    // Flag 0: GL_LINEAR, level 0 only. Flag 1: GL_LINEAR_MIPMAP_NEAREST, with level 1 present.
    // Flag 2: no image, and the minifying filter stays at GL's initial GL_NEAREST_MIPMAP_LINEAR.
    for (const FlagCase& c : {FlagCase{0, GL_LINEAR, true, false},
                              FlagCase{1, GL_LINEAR_MIPMAP_NEAREST, true, true},
                              FlagCase{2, GL_NEAREST_MIPMAP_LINEAR, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mipmaps));
        // A fresh bank for each case gives each case a new texture object.
        TextureBank fresh;
        fresh.load("pic.pcx", "PIC");
        const unsigned name = fresh.entries[0].glName;
        fresh.upload("PIC", 0, c.mipmaps);
        GLint bound = 0;
        // An upload leaves the entry's texture bound on the active unit.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), name);
        EXPECT_EQ(textureParameter(name, GL_TEXTURE_MIN_FILTER), c.minFilter);
        if (c.levelZero) {
            EXPECT_EQ(textureParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
            EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
            EXPECT_EQ(textureImage(name), fresh.entries[0].pixels);
        }
        // Level 1 of an 8 x 4 picture is 4 x 2, so 4 * 2 * 4 = 32 bytes.
        EXPECT_EQ(textureImage(name, 1).size(), c.levelOne ? 4u * 2 * 4 : 0u);
    }
}

// After a lost GL context every entry gets a new texture object holding its pixels as they
// are now, handed as its last upload handed them: mipmapped, plain (also after a mipmapped
// one, as the scene preparation does), or not at all.
TEST_F(BankTest, UploadAgainHandsEveryEntryAsItsLastUpload) {
    folder.write("DATA/pic.pcx", pcxPicture(8, 4, {{10, 20, 30}, {90, 80, 70}}));
    // Three entries from one picture, each with its own texture name.
    for (const char* key : {"MIPMAPPED", "PLAIN_AFTER_MIPMAPS", "NEVER"}) bank.load("pic.pcx", key);
    bank.upload("MIPMAPPED", 0, 1);
    bank.upload("PLAIN_AFTER_MIPMAPS", 0, 1);
    // The alpha edit happens between the two uploads, so uploadAgain must hand the edited pixels,
    // not the pixels first uploaded.
    bank.alphaFromBrightness("PLAIN_AFTER_MIPMAPS");
    bank.upload("PLAIN_AFTER_MIPMAPS", 0, 0);
    std::vector<unsigned> before;
    for (const NamedTexture& entry : bank.entries) before.push_back(entry.glName);

    bank.uploadAgain();
    const struct {
        GLint minFilter;
        bool levelZero, levelOne;
    } expected[] = {{GL_LINEAR_MIPMAP_NEAREST, true, true}, {GL_LINEAR, true, false}, {0, false, false}};
    for (std::size_t i = 0; i < bank.entries.size(); ++i) {
        const NamedTexture& entry = bank.entries[i];
        SCOPED_TRACE(entry.key);
        // Every entry gets a new texture name, even the one that was never uploaded.
        EXPECT_NE(entry.glName, before[i]);
        EXPECT_EQ(textureImage(entry.glName).size(), expected[i].levelZero ? entry.pixels.size() : 0u);
        if (expected[i].levelZero) {
            EXPECT_EQ(textureParameter(entry.glName, GL_TEXTURE_MIN_FILTER), expected[i].minFilter);
            EXPECT_EQ(textureImage(entry.glName), entry.pixels);
        }
        EXPECT_EQ(textureImage(entry.glName, 1).size(), expected[i].levelOne ? 4u * 2 * 4 : 0u);
    }
}

TEST_F(BankTest, AlphaFromBrightnessIsTheIntegerMeanOfTheColours) {
    const std::vector<Rgb> colours = {{255, 255, 255}, {0, 0, 0}, {1, 1, 0}, {10, 20, 32}};
    folder.write("DATA/four.pcx", pcxPicture(4, 1, colours));
    bank.load("four.pcx", "FOUR");
    bank.alphaFromBrightness("FOUR");
    const unsigned char* p = bank.pixels("FOUR");
    // Alpha is (r + g + b) / 3 in integers: (1 + 1 + 0) / 3 = 0, and (10 + 20 + 32) / 3 = 62 / 3 =
    // 20.
    const int alphas[] = {255, 0, 0, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i * 4 + 3], alphas[i]) << i;
        EXPECT_EQ(std::memcmp(p + i * 4, colours[i].data(), 3), 0) << "colours stay";
    }
}

TEST_F(BankTest, AlphaFromAnotherPictureGoesAsFarAsBothGo) {
    ZipWriter zip;
    zip.addStored("mask_a.jpg", encodeJpeg(solidRgb(2, 2, 90, 120, 150), 2, 2, 100));
    writeArchive(zip);
    folder.write("DATA/pic.pcx", pcxPicture(4, 4, {{255, 255, 255}}));
    bank.load("pic.pcx", "PIC");

    std::vector<unsigned char> mask;
    int width = 0, height = 0;
    ASSERT_EQ(loadArchiveImage("tex.zip", "mask_a.jpg", mask, width, height), 1);
    // Asked in upper case, yet found: the bank lowercases the name before asking the archive,
    // which takes only lowercase .jpg.
    bank.alphaFromImage("PIC", "MASK_A.JPG");
    const unsigned char* p = bank.pixels("PIC");
    for (int i = 0; i < 16; ++i) {
        // The 2 x 2 mask's four pixels are taken in order onto PIC's first four pixels, its first
        // row, without scaling. The other twelve keep 255.
        const int expected = i < 4 ? (mask[i * 3] + mask[i * 3 + 1] + mask[i * 3 + 2]) / 3 : 255;
        EXPECT_EQ(p[i * 4 + 3], expected) << i;
    }

    ::testing::internal::CaptureStderr();
    bank.alphaFromImage("PIC", "absent_a.jpg");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[wot da hell ?] error loading textures !\n");
    // A failed alpha load prints the box and leaves the alpha unchanged.
    EXPECT_EQ(p[15 * 4 + 3], 255) << "unchanged after a failed load";
}

TEST_F(BankTest, GammaMapsChangeUploadedColours) {
    std::vector<Rgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back({static_cast<std::uint8_t>(i * 17),
                           static_cast<std::uint8_t>(255 - i * 17), 64});
    folder.write("DATA/ramp.pcx", pcxPicture(16, 1, colours));
    bank.load("ramp.pcx", "RAMP");

    float gamma[256], ramp[256];
    for (int i = 0; i < 256; ++i) {
        // The identity ramp; gamma is x to the power 1 / 2.2.
        ramp[i] = i / 255.0f;
        gamma[i] = std::pow(ramp[i], 1.0f / 2.2f);
    }
    // The expectation below applies gamma to the three colours. Alpha comes out as it went in,
    // which matches the identity ramp.
    installColourMaps(gamma, ramp);
    bank.upload("RAMP", 0, 0);
    // Pixel transfer also applies to glGetTexImage, so the colour maps are turned off to read back
    // what was stored.
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);  // read back unmapped

    const std::vector<std::uint8_t> uploaded = textureImage(bank.entries[0].glName);
    ASSERT_EQ(uploaded.size(), 16u * 4);
    for (int i = 0; i < 16 * 4; ++i) {
        const int source = bank.entries[0].pixels[i];
        const int expected =
            i % 4 == 3 ? source : static_cast<int>(std::lround(gamma[source] * 255));
        EXPECT_NEAR(uploaded[i], expected, 1) << i;
    }
}

// The units handed to the bank's extension pointer, in call order; recordActiveTexture forwards
// each one to the real function.
std::vector<unsigned> selectedUnits;
void (*realActiveTexture)(unsigned) = nullptr;
void recordActiveTexture(unsigned unit) {
    selectedUnits.push_back(unit);
    realActiveTexture(unit);
}

TEST_F(BankTest, UnitsAreSelectedOnlyWithMultitexture) {
    // The real entry point is fetched through SDL, so boundOn and the recorder can call it
    // directly.
    realActiveTexture =
        reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glActiveTextureARB"));
    ASSERT_NE(realActiveTexture, nullptr);
    folder.write("DATA/pic.pcx", pcxPicture(2, 2, {{50, 60, 70}}));
    bank.load("pic.pcx", "PIC");
    // Selects the unit with the real function and reads which texture is bound there.
    auto boundOn = [](GLenum unit) {
        realActiveTexture(unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return static_cast<unsigned>(bound);
    };

    glExtensions().multitexture = true;
    glExtensions().glActiveTextureARB = recordActiveTexture;
    selectedUnits.clear();
    for (int unit : {0, 1, 2}) bank.upload("PIC", unit, 0);
    // 0x84C0 is GL_TEXTURE0, so unit n is passed as GL_TEXTURE0 + n.
    EXPECT_EQ(selectedUnits, (std::vector<unsigned>{0x84C0, 0x84C1, 0x84C2}));
    EXPECT_EQ(boundOn(GL_TEXTURE2), bank.entries[0].glName);

    // Unbinding on unit 0 first lets the next check show that the upload bound the texture there.
    realActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glExtensions().multitexture = false;
    selectedUnits.clear();
    // Without multitexture, asking for unit 2 selects nothing and binds on whichever unit is
    // active.
    bank.upload("PIC", 2, 0);
    EXPECT_TRUE(selectedUnits.empty());
    EXPECT_EQ(boundOn(GL_TEXTURE0), bank.entries[0].glName) << "the only unit there is";
    EXPECT_EQ(textureImage(bank.entries[0].glName), bank.entries[0].pixels);
}

// The show's own path: the script loads every texture into the process's bank, then the
// preparation edits and re-uploads the scenes' keys.
class PreparedBankTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        // textureBank() is shared by the whole process. Its entries and its record of reported
        // keys are cleared, so earlier tests affect neither the contents nor the once-only
        // reports.
        textureBank().entries.clear();
        textureBank().reportedMissing.clear();
    }
};

TEST_F(PreparedBankTest, TheScriptFillsTheBankAndThePreparationEditsIt) {
    const Rgb white = {255, 255, 255};
    const Rgb dusk = {30, 60, 90};
    std::string script = "SETUP START\nLOAD 'show.xm' AS MUSIC\n";
    for (const char* key : {"NOISE", "FEUER", "SCROLL1", "FLARE", "ZEL", "NOTEN", "TALVA",
                            "CREDITS", "BAUM", "ENDTEXT", "GREETS"}) {
        std::string name = std::string(key) + ".pcx";
        lowerInPlace(name);
        // File names are lowercase while the script names them .PCX in capitals. Colour (30, 60,
        // 91) has brightness 181 / 3 = 60, and white has 255.
        folder.write("DATA/" + name, pcxPicture(4, 2, {{30, 60, 91}, white}));
        script += "LOAD '" + std::string(key) + ".PCX' '" + key + "' AS TEXTURE\n";
    }
    folder.write("DATA/kanten.pcx", pcxPicture(256, 256, {white}));
    folder.write("DATA/poem.pcx", pcxPicture(256, 256, {white, dusk}));
    // The key kanten is later found as KANTEN. With 11 plus these 3 loads, the bank holds 14
    // entries.
    script += "LOAD 'Kanten.pcx' 'kanten' AS TEXTURE AUTO MIPMAP\n"
              "LOAD 'poem.pcx' 'POEM' AS TEXTURE\n"
              "LOAD 'woman.jpg' 'WOMAN' AS TEXTURE AUTO MIPMAP\n"
              "LOAD END\nSETUP END\n";
    folder.write("DATA/demo.script", script);
    ZipWriter zip;
    zip.addDeflated("woman.jpg", encodeJpeg(solidRgb(8, 8, 200, 180, 160), 8, 8));
    zip.addDeflated("woman4_a.jpg", encodeJpeg(rampRgb(8, 8), 8, 8, 100));
    writeArchive(zip);

    std::string music;
    ASSERT_TRUE(DemoScript::read(music));
    // The music name comes back in capitals.
    EXPECT_EQ(music, "SHOW.XM");
    TextureBank& shown = textureBank();
    ASSERT_EQ(shown.entries.size(), 14u);
    NamedTexture* kanten = shown.find("KANTEN");
    ASSERT_NE(kanten, nullptr);
    EXPECT_EQ(textureParameter(kanten->glName, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);

    // Set to 1 first, so reading 0 afterwards shows the preparation turned it off.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);  // the preparation must turn it off
    ::testing::internal::CaptureStderr();
    prepareSceneTextures();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "every key is there";

    GLint colourControl = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &colourControl);
    EXPECT_EQ(colourControl, GL_SEPARATE_SPECULAR_COLOR);
    GLint localViewer = -1;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    EXPECT_EQ(localViewer, 0);

    // Alpha from brightness, uploaded again without mipmaps.
    NamedTexture* noise = shown.find("NOISE");
    // Pixel 0 is (30, 60, 91), giving alpha 60; pixel 1 is white, giving 255.
    EXPECT_EQ(noise->pixels[3], 60);
    EXPECT_EQ(noise->pixels[7], 255);
    EXPECT_EQ(textureImage(noise->glName), noise->pixels);

    // KANTEN: the first 32768 pixels (128 rows) black with their alpha, the rest white.
    EXPECT_EQ(textureParameter(kanten->glName, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    const std::vector<std::uint8_t> edges = textureImage(kanten->glName);
    ASSERT_EQ(edges.size(), 256u * 256 * 4);
    // 32768 pixels are 128 rows of 256. Pixel 32767 is the last black one, with alpha 255, and
    // pixel 32768 is the first white one.
    EXPECT_EQ(rgbaOf({{0, 0, 0}}), std::vector<std::uint8_t>(&edges[32767 * 4], &edges[32768 * 4]));
    EXPECT_EQ(rgbaOf({white}), std::vector<std::uint8_t>(&edges[32768 * 4], &edges[32769 * 4]));

    // POEM: inverted colours keeping the alpha of the colours before.
    const std::vector<std::uint8_t> poem = textureImage(shown.find("POEM")->glName);
    // White inverts to black, keeping its brightness alpha of 255. Dusk (30, 60, 90) inverts to
    // (225, 195, 165), keeping (30 + 60 + 90) / 3 = 60.
    EXPECT_EQ(rgbaOf({{0, 0, 0}}, 255), std::vector<std::uint8_t>(&poem[0], &poem[4]));
    EXPECT_EQ(rgbaOf({{225, 195, 165}}, 60), std::vector<std::uint8_t>(&poem[4], &poem[8]));

    // WOMAN: alpha from woman4_a.jpg, mipmaps dropped.
    std::vector<unsigned char> mask;
    int width = 0, height = 0;
    ASSERT_EQ(loadArchiveImage("tex.zip", "woman4_a.jpg", mask, width, height), 1);
    NamedTexture* woman = shown.find("WOMAN");
    // woman4_a.jpg is not named in the script, yet its brightness mean becomes WOMAN's alpha; here
    // pixel 63, the last of 8 x 8, is checked.
    EXPECT_EQ(woman->pixels[63 * 4 + 3], (mask[63 * 3] + mask[63 * 3 + 1] + mask[63 * 3 + 2]) / 3);
    EXPECT_EQ(textureParameter(woman->glName, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(PreparedBankTest, SmallPicturesAreEditedAsFarAsTheyGoAndAbsentKeysSkipped) {
    folder.write("DATA/kanten.pcx", pcxPicture(16, 16, {{255, 255, 255}}));
    folder.write("DATA/poem.pcx", pcxPicture(8, 8, {{255, 255, 255}}));
    textureBank().load("kanten.pcx", "KANTEN");
    textureBank().load("poem.pcx", "POEM");

    ::testing::internal::CaptureStderr();
    prepareSceneTextures();
    const std::string messages = ::testing::internal::GetCapturedStderr();

    // KANTEN has only 256 pixels, all within the first 32768, so the whole picture comes out
    // black. POEM is white, inverted to black, with alpha 255.
    EXPECT_EQ(textureImage(textureBank().find("KANTEN")->glName),
              rgbaOf(std::vector<Rgb>(256, Rgb{0, 0, 0})));
    EXPECT_EQ(textureImage(textureBank().find("POEM")->glName),
              rgbaOf(std::vector<Rgb>(64, Rgb{0, 0, 0})));
    for (const char* key : {"NOISE", "FEUER", "SCROLL1", "FLARE", "ZEL", "NOTEN", "TALVA",
                            "CREDITS", "BAUM", "ENDTEXT", "GREETS"}) {
        const std::string report = std::string("no texture \"") + key + "\"";
        // find equal to rfind means the report appears at most once; the next check makes sure it
        // appears at all.
        EXPECT_EQ(messages.find(report), messages.rfind(report)) << key << " reported once";
        EXPECT_NE(messages.find(report), std::string::npos) << key;
    }
    // No archive was written, so loading WOMAN's alpha picture prints the box.
    EXPECT_NE(messages.find("[wot da hell ?] error loading textures !"), std::string::npos)
        << "the alpha picture of WOMAN is not in an archive";
}

}  // namespace
