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

namespace {

// The data folder: where the program looks for it, and how paths resolve once it is in
// use. Each case starts with no folder in use and VANTLE_DATA unset.
class DataFolder : public ResolvePath {
protected:
    void SetUp() override {
        ResolvePath::SetUp();
        unsetenv("VANTLE_DATA");
        mkdir("elsewhere", 0777);
        mkdir("elsewhere/MyData", 0777);
        for (const char* file : {"elsewhere/MyData/DEMO.SCRIPT", "elsewhere/MyData/tex.zip",
                                 "elsewhere/Song.XM"})
            std::ofstream(file) << "x";
    }
    void TearDown() override {
        platform::useDataFolder("");
        unsetenv("VANTLE_DATA");
        ResolvePath::TearDown();
    }
};

TEST_F(DataFolder, LooksInTheWorkingDirectoryThenBesideTheProgram) {
    platform::DataFolderChoice choice = platform::findDataFolder();
    EXPECT_TRUE(choice.found);
    EXPECT_EQ(choice.folder, "DATA");
    ASSERT_EQ(choice.tried.size(), 2u);
    EXPECT_EQ(choice.tried[0], "DATA");
    // The installed folder of a program in <prefix>/bin, here the test's own folder.
    char program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    std::string prefix = program;
    prefix = prefix.substr(0, prefix.rfind('/'));
    prefix = prefix.substr(0, prefix.rfind('/'));
    EXPECT_EQ(choice.tried[1], prefix + "/share/vantle/DATA");

    // Only a readable regular file counts as the script.
    ASSERT_EQ(std::rename("DATA/Demo.Script", "DATA/gone"), 0);
    mkdir("DATA/demo.script", 0777);
    choice = platform::findDataFolder();
    EXPECT_FALSE(choice.found);
    EXPECT_EQ(choice.folder, "DATA");  // the first place looked at, where the reader will fail
}

TEST_F(DataFolder, FindsTheWorkingDirectorysFolderInAnyCase) {
    ASSERT_EQ(std::rename("DATA", "data"), 0);
    const platform::DataFolderChoice choice = platform::findDataFolder();
    EXPECT_TRUE(choice.found);
    EXPECT_EQ(choice.folder, "data");
}

TEST_F(DataFolder, VantleDataNamesTheOnlyFolderLookedAt) {
    const struct {
        const char* named;
        bool found;
    } table[] = {
        {"elsewhere/MyData", true},
        {"elsewhere/MyData/", true},
        {"elsewhere", false},  // a folder without the script: the working directory's does not step in
        {"no/such/folder", false},
    };
    for (const auto& row : table) {
        setenv("VANTLE_DATA", row.named, 1);
        const platform::DataFolderChoice choice = platform::findDataFolder();
        EXPECT_EQ(choice.found, row.found) << row.named;
        ASSERT_EQ(choice.tried.size(), 1u) << row.named;
        EXPECT_EQ(choice.folder, choice.tried[0]);
    }
    setenv("VANTLE_DATA", "elsewhere/MyData", 1);
    EXPECT_EQ(platform::findDataFolder().folder, folder + "/elsewhere/MyData");  // made absolute
    setenv("VANTLE_DATA", "", 1);  // empty counts as unset
    EXPECT_EQ(platform::findDataFolder().folder, "DATA");
}

TEST_F(DataFolder, PathsResolveAgainstTheFolderInUse) {
    const std::string data = folder + "/elsewhere/MyData";
    platform::useDataFolder(data + "/");
    const struct {
        std::string asked;
        std::string found;
    } table[] = {
        {"DATA\\TEX.ZIP", data + "/tex.zip"},
        {"data\\demo.script", data + "/DEMO.SCRIPT"},
        {"DATA\\MISSING.ZIP", data + "/MISSING.ZIP"},
        {"DATA", data},
        {"SONG.XM", folder + "/elsewhere/Song.XM"},  // other names: from the folder that holds it
        {folder + "\\data\\TEX.ZIP", folder + "/DATA/tex.zip"},  // absolute: where it is
    };
    for (const auto& row : table) EXPECT_EQ(platform::resolvePath(row.asked), row.found) << row.asked;

    platform::useDataFolder("DATA");  // the working directory's, as found there
    EXPECT_EQ(platform::resolvePath("DATA\\TEX.ZIP"), "DATA/tex.zip");
    EXPECT_EQ(platform::resolvePath("MUSIC\\SONG.XM"), "Music/Song.XM");
}

}  // namespace
