// The show on a copy of the generated DATA whose pictures claim far more pixels than their
// files hold: a texture and the mask picture in the archive with rewritten frame headers,
// and a 17 kB PCX file whose header claims 65535 x 16384 pixels. Loading refuses them as
// unreadable pictures, with bounded memory, and the show draws its frames to the end.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "assets/texture_bank.h"
#include "tests/support/damaged_data_folder.h"
#include "tests/support/offline_show.h"
#include "tests/support/temp_folder.h"

namespace {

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
    ASSERT_TRUE(writeDamagedData(std::string(VANTLE_BINARY_DIR) + "/DATA", folder.path()));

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
