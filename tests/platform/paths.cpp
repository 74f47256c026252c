// Windows-style relative paths resolved on a case-sensitive file system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

class ResolvePath : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.ok());
        folder = temp.path();
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        mkdir("DATA", 0777);
        mkdir("Music", 0777);
        mkdir("twin", 0777);
        for (const char* file : {"DATA/tex.zip", "DATA/Demo.Script", "Music/Song.XM",
                                 "twin/a.txt", "twin/A.TXT"})
            std::ofstream(file) << "x";
    }
    void TearDown() override { EXPECT_EQ(chdir(previous), 0); }
    TempFolder temp{"vantle-paths"};
    std::string folder;
    char previous[4096] = {};
};

TEST_F(ResolvePath, FindsEachComponentIgnoringCase) {
    const struct {
        const char* asked;
        const char* found;
    } table[] = {
        {"DATA\\TEX.ZIP", "DATA/tex.zip"},
        {"data\\Tex.Zip", "DATA/tex.zip"},
        {"DATA/tex.zip", "DATA/tex.zip"},
        {"DATA\\demo.script", "DATA/Demo.Script"},
        {"MUSIC\\SONG.XM", "Music/Song.XM"},
        {"DATA\\MISSING.ZIP", "DATA/MISSING.ZIP"},  // kept as written: names a missing file
        {"NOPE\\TEX.ZIP", "NOPE/TEX.ZIP"},          // nothing after a missing folder is matched
        {"twin\\a.txt", "twin/a.txt"},              // an exact name wins
        {"twin\\A.TXT", "twin/A.TXT"},
        {"twin\\a.TXT", "twin/A.TXT"},              // else the first in sorted order
        {"DATA", "DATA"},
        {".\\DATA\\TEX.ZIP", "./DATA/tex.zip"},
    };
    for (const auto& row : table) EXPECT_EQ(platform::resolvePath(row.asked), row.found) << row.asked;
}

TEST_F(ResolvePath, AbsolutePathsAreResolvedFromTheRoot) {
    EXPECT_EQ(platform::resolvePath(folder + "\\data\\TEX.ZIP"), folder + "/DATA/tex.zip");
}

}  // namespace
