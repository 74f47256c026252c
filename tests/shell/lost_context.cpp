// A GL context lost and given back, as a browser may do: the show, given a fresh context
// in the middle of each scene (its textures, framebuffer and state all gone), makes
// everything again and draws the same frames as a show that kept its context. Each show
// runs in a process of its own, since the scenes keep their state for the process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/offline_show.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kFps = 10;
constexpr int kWidth = 160, kHeight = 120;
// Frames compared, and where the context is lost: in the intro, the stairs (whose lights
// the street scene uses), the city, the credits, the street, the fog and the end scene
// (which draws in the fog scene's fog).
const std::vector<int> kFrameTimes = {8000, 45000, 100000, 125000, 139000, 155000, 160000};
const std::vector<int> kLossTimes = {5000, 30000, 90000, 105000, 115000, 137000, 145000};

// Replaces the window's context by a new one, as a lost context given back is: current
// and empty.
void loseContext() {
    RenderWindow& window = renderWindow();
    ASSERT_TRUE(platform::makeCurrent(nullptr, nullptr));
    ASSERT_TRUE(platform::deleteGlContext(window.renderContext));
    window.renderContext = platform::createGlContext(window.window);
    ASSERT_NE(window.renderContext, nullptr);
    ASSERT_TRUE(platform::makeCurrent(window.window, window.renderContext));
    remakeLostContext();
}

// In a child process: the show's frames at kFrameTimes, losing its context at `losses`,
// written one after the other to `path`. The exit status says whether it got that far.
int renderShow(const std::string& path, const std::vector<int>& losses) {
    OfflineShow show;
    if (!show.start(kWidth, kHeight)) return 2;
    std::ofstream out(path, std::ios::binary);
    std::size_t nextLoss = 0, nextFrame = 0;
    for (int ms = 0; nextFrame < kFrameTimes.size(); ms += 1000 / kFps) {
        if (nextLoss < losses.size() && losses[nextLoss] == ms) {
            loseContext();
            if (testing::Test::HasFatalFailure()) return 3;
            ++nextLoss;
        }
        show.runTo(ms, kFps);
        if (kFrameTimes[nextFrame] != ms) continue;
        const Pixels frame = show.pixels();
        out.write(reinterpret_cast<const char*>(frame.rgb.data()), static_cast<std::streamsize>(frame.rgb.size()));
        ++nextFrame;
    }
    return out ? 0 : 4;
}

std::vector<char> framesOfAShow(const std::string& path, const std::vector<int>& losses) {
    const pid_t child = fork();
    if (child == 0) _exit(renderShow(path, losses));
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the show's process ended with " << status;
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(LostContext, TheShowDrawsTheSameFramesInTheContextGivenBack) {
    TempFolder folder("vantle-lost-context");
    ASSERT_TRUE(folder.ok());
    const std::vector<char> kept = framesOfAShow(folder.path() + "/kept.rgb", {});
    const std::vector<char> lost = framesOfAShow(folder.path() + "/lost.rgb", kLossTimes);
    const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;
    ASSERT_EQ(kept.size(), frameBytes * kFrameTimes.size());
    ASSERT_EQ(lost.size(), kept.size());
    for (std::size_t i = 0; i < kFrameTimes.size(); ++i) {
        std::size_t differing = 0;
        for (std::size_t at = i * frameBytes; at < (i + 1) * frameBytes; ++at) differing += kept[at] != lost[at];
        EXPECT_EQ(differing, 0u) << "bytes of the frame at " << kFrameTimes[i] << " ms";
    }
}

}  // namespace
