// The show on a copy of the generated DATA whose pictures claim far more pixels than their
// files hold: a texture and the mask picture in the archive with rewritten frame headers,
// and a 17 kB PCX file whose header claims 65535 x 16384 pixels. Loading refuses them as
// unreadable pictures, with bounded memory, and the show draws its frames to the end.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/texture_archive.h"
#include "assets/texture_bank.h"
#include "tests/support/damaged_pictures.h"
#include "tests/support/offline_show.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/zip_writer.h"

namespace {

// Copies the build's DATA into `folder` (which becomes the working folder) and damages
// "noise.jpg", "woman4_a.jpg" and "fahrrad.pcx".
bool writeDamagedData(const std::string& folder) {
    std::error_code error;
    std::filesystem::copy(std::string(VANTLE_BINARY_DIR) + "/DATA", folder + "/DATA",
                          std::filesystem::copy_options::recursive, error);
    if (error || chdir(folder.c_str()) != 0) return false;

    TextureArchive archive;
    if (!archive.open("tex.zip")) return false;
    ZipWriter zip;
    for (int i = 0; i < archive.count; ++i) {
        const std::string name = archive.entries[i].name;
        ByteBuffer bytes;
        const std::size_t length = archive.extract(name, bytes);
        std::vector<std::uint8_t> member(bytes.get(), bytes.get() + length);
        if (name == "noise.jpg") member = withJpegFrameSize(member, 60000, 60000);
        if (name == "woman4_a.jpg") member = withJpegFrameSize(member, 512, 16385);
        if (member.empty() || !zip.addDeflated(name, member)) return false;
    }
    archive.close();
    return writeFileBytes("DATA/tex.zip", zip.finish()) &&
           writeFileBytes("DATA/fahrrad.pcx", pcxClaiming(1, 65535, 16384, 16000));
}

// The texture lines of the copied script.
std::size_t textureLines() {
    std::ifstream script("DATA/demo.script");
    std::size_t count = 0;
    for (std::string line; std::getline(script, line);)
        if (line.find("AS TEXTURE") != std::string::npos) ++count;
    return count;
}

TEST(DamagedPictures, AreRefusedWhileLoadingAndTheShowIsDrawnToItsEnd) {
    TempFolder folder("vantle-damaged");
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(writeDamagedData(folder.path()));

    OfflineShow show;
    bool started = false;
    ::testing::internal::CaptureStderr();
    const long growthKb = peakMemoryGrowthKb(
        [&] { started = show.start(160, 120, 1, folder.path().c_str()); });
    const std::string messages = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << "no GL window or no DATA in the build folder\n" << messages;
    EXPECT_LT(growthKb, 512 * 1024) << "the PCX header alone claims 4 GB";
    EXPECT_NE(messages.find("JPEG picture of 60000 x 60000 pixels is too large"),
              std::string::npos) << messages;
    EXPECT_NE(messages.find("JPEG picture of 512 x 16385 pixels is too large"),
              std::string::npos) << messages;

    TextureBank& bank = textureBank();
    EXPECT_EQ(bank.find("NOISE"), nullptr);
    EXPECT_EQ(bank.find("FAHRRAD"), nullptr);
    EXPECT_NE(bank.find("FAHRRAD1"), nullptr) << "the other pictures are all there";
    EXPECT_EQ(bank.entries.size(), textureLines() - 2);
    const NamedTexture* woman = bank.find("WOMAN");
    ASSERT_NE(woman, nullptr);
    for (std::size_t i = 3; i < woman->pixels.size(); i += 4)
        ASSERT_EQ(woman->pixels[i], 255) << "no alpha from a refused mask picture";

    // Every frame to the end of the show; a GL error in any of them stays flagged.
    show.runTo(Timeline::kEndMs - 1, 20);
    EXPECT_EQ(timeline().state, 7);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
