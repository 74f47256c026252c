// The install rules: an install into a temporary prefix holds every file and nothing
// else; the installed programs find their data from any folder; the desktop entry,
// metainfo and manual pages pass their checkers; --help and --version need no display.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

#include "tests/tools/package_fixture.h"

namespace {

using namespace package_fixture;

// Each test gets its own fresh install, and a failed install stops the test in SetUp before the
// body runs.
class Installed : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.ok());
        prefix = temp.path() + "/prefix";
        const std::string problem = installInto(prefix);
        ASSERT_EQ(problem, "");
    }
    // `temp` is declared before `prefix` and is used in SetUp to build the prefix path.
    TempFolder temp{"vantle-install"};
    std::string prefix;
};

// Width and height from a PNG file's header.
bool pngSize(const std::string& path, int& width, int& height) {
    const std::string bytes = fileText(path);
    // Bytes 1 to 3 of the PNG signature spell "PNG"; 24 bytes are needed because the IHDR width
    // and height are the big-endian words at 16 and 20.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    auto word = [&bytes](std::size_t at) {
        return (std::uint8_t(bytes[at]) << 24) | (std::uint8_t(bytes[at + 1]) << 16) |
               (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]);
    };
    width = static_cast<int>(word(16));
    height = static_cast<int>(word(20));
    return true;
}

TEST_F(Installed, HoldsEveryFileAndNothingElse) {
    std::vector<std::string> found;
    // `filesUnder` returns a sorted map, so `found` is in the same order as the sorted
    // `expectedInstall`.
    for (const auto& [name, size] : filesUnder(prefix)) found.push_back(name);
    EXPECT_EQ(found, expectedInstall());

    for (const char* program : kPrograms) {
        EXPECT_EQ(access((prefix + "/bin/" + program).c_str(), X_OK), 0) << program;
    }
    // Every installed data file must be a byte-for-byte copy of the build's file.
    for (const auto& [name, size] : filesUnder(kBuild + "/DATA"))
        EXPECT_EQ(fileText(prefix + "/share/vantle/DATA/" + name), fileText(kBuild + "/DATA/" + name)) << name;
    for (int size : {48, 128, 192, 256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        int width = 0, height = 0;
        ASSERT_TRUE(pngSize(prefix + "/share/icons/hicolor/" + folder + "/apps/vantle.png", width, height));
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
    }
    const std::string svg = fileText(prefix + "/share/icons/hicolor/scalable/apps/vantle.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
}

TEST_F(Installed, CaptureFromAnUnrelatedFolderDrawsTheFrameDrawnInTheBuildFolder) {
    // A time in the stairs scene: textures from the archive, PCX pictures and .3ds scenes.
    const std::vector<std::string> args = {"--size", "320x240", "--fps", "10", "--at", "30000", "--out"};
    const std::vector<std::pair<std::string, std::string>> env = {
        {"SDL_AUDIODRIVER", "dummy"}, {"VANTLE_MESSAGEBOX", "yes"}, {"VANTLE_DATA", ""}};
    const std::string unrelated = temp.path() + "/unrelated";
    ASSERT_TRUE(std::filesystem::create_directory(unrelated));

    std::vector<std::string> fromBuild = {kBuild + "/vantle-capture"};
    fromBuild.insert(fromBuild.end(), args.begin(), args.end());
    fromBuild.push_back(temp.path() + "/from-build");
    ProcessResult built = run(fromBuild, kBuild, env, 240);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    std::vector<std::string> fromInstall = {prefix + "/bin/vantle-capture"};
    fromInstall.insert(fromInstall.end(), args.begin(), args.end());
    // This relative path resolves inside the unrelated working directory, which is where the frame
    // is read from below.
    fromInstall.push_back("frames");
    ProcessResult installed = run(fromInstall, unrelated, env, 240);
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    // No message box ("[title] text" on stderr): every file the script names was found.
    EXPECT_EQ(installed.err.find('['), std::string::npos) << installed.err;

    const std::string picture = fileText(unrelated + "/frames/30000.png");
    ASSERT_FALSE(picture.empty());
    // Both runs must produce the same PNG bytes.
    EXPECT_EQ(picture, fileText(temp.path() + "/from-build/30000.png"));
}

TEST_F(Installed, DesktopEntryAndMetainfoPassTheirValidators) {
    const std::string desktop = tool("desktop-file-validate");
    // A missing validator skips the rest of the test, but checks that already ran still count.
    if (desktop.empty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    ProcessResult entry = run({desktop, prefix + "/share/applications/vantle.desktop"});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    // Any warning printed by the validator fails the check, even when the exit code is 0.
    EXPECT_EQ(entry.out + entry.err, "");

    const std::string appstream = tool("appstreamcli");
    if (appstream.empty()) GTEST_SKIP() << "appstreamcli is not installed";
    const std::string metainfo = prefix + "/share/metainfo/" + kAppId + ".metainfo.xml";
    ProcessResult validated = run({appstream, "validate", "--no-net", metainfo});
    EXPECT_EQ(validated.exitCode, 0) << validated.out << validated.err;
    const std::string text = fileText(metainfo);
    // The metainfo must list a release with the program's own version.
    EXPECT_NE(text.find("<release version=\"" + programVersion() + "\""), std::string::npos) << text;
}

// Each program's --help, without a display: exit 0, the usage on stdout.
TEST(ProgramAnswers, HelpAndVersionExitZeroWithoutADisplay) {
    // Clearing these variables leaves no display to connect to, so the programs must answer --help
    // and --version without one.
    const std::vector<std::pair<std::string, std::string>> noDisplay = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"VANTLE_MESSAGEBOX", ""}};
    const std::string version = programVersion();
    EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << version;
    for (const char* program : kPrograms) {
        ProcessResult help = run({kBuild + "/" + program, "--help"}, "/", noDisplay, 20);
        EXPECT_EQ(help.exitCode, 0) << program << ": " << help.err;
        // `rfind` at position 0 tests that the output starts with the usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "") << program;
        ProcessResult answer = run({kBuild + "/" + program, "--version"}, "/", noDisplay, 20);
        EXPECT_EQ(answer.exitCode, 0) << program << ": " << answer.err;
        EXPECT_EQ(answer.out, std::string(program) + " " + version + "\n");
    }
}

TEST(ProgramAnswers, TheShowRefusesAnyOtherArgumentWithItsUsage) {
    const std::vector<std::pair<std::string, std::string>> noDisplay = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"VANTLE_MESSAGEBOX", ""}};
    const struct {
        std::vector<std::string> args;
        const char* named;
    } table[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"show"}, "show"},
        {{"--help", "--version"}, "--version"},
        {{"--version", "extra"}, "extra"},
        {{""}, ""},
    };
    for (const auto& row : table) {
        std::vector<std::string> argv = {kBuild + "/vantle"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        ProcessResult result = run(argv, "/", noDisplay, 20);
        EXPECT_EQ(result.exitCode, 2) << row.named;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(std::string("vantle: unexpected argument \"") + row.named + "\"", 0), 0u)
            << result.err;
        EXPECT_NE(result.err.find("usage: vantle [--help | --version]"), std::string::npos) << result.err;
    }
}

// The manual pages render without warnings and describe every option --help lists.
TEST(ManualPages, RenderCleanlyAndNameEveryOptionOfTheHelp) {
    const std::string groff = tool("groff");
    const struct {
        const char* program;
        const char* page;
    } table[] = {{"vantle", "vantle.6"},
                 {"vantle-capture", "vantle-capture.1"},
                 {"vantle-datagen", "vantle-datagen.1"},
                 {"vantle-3ds", "vantle-3ds.1"}};
    for (const auto& row : table) {
        const std::string source = kBuild + "/tools/package/man-source/" + row.page;
        const std::string page = fileText(source);
        ASSERT_FALSE(page.empty()) << source;
        // An '@' means a placeholder in the page template was left unfilled.
        EXPECT_EQ(page.find('@'), std::string::npos) << row.page << ": a value left unfilled";
        const std::string help = run({kBuild + "/" + row.program, "--help"}).out;
        const std::regex option("--[a-z][a-z-]*");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
            std::string escaped;
            // Man sources write hyphens as "\-", so "--fps" must appear as "\-\-fps".
            for (char c : it->str()) escaped += c == '-' ? "\\-" : std::string(1, c);
            EXPECT_NE(page.find(escaped), std::string::npos) << row.page << " lacks " << it->str();
        }
        if (groff.empty()) continue;
        // -ww turns on all warnings and -z discards the rendered output, so anything on stderr is
        // a warning.
        ProcessResult rendered = run({groff, "-man", "-Tutf8", "-ww", "-z", source});
        EXPECT_EQ(rendered.exitCode, 0) << row.page;
        EXPECT_EQ(rendered.err, "") << row.page;
    }
}

}  // namespace
