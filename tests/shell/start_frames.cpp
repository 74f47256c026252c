// The show started at a moment: the frames before it drawn unseen (into a single pixel) on
// the fixed rate's grid, the live clock then started there, and the frame at the moment
// equal byte for byte to the one a show drawn seen from its beginning shows there. Each show
// runs in a process of its own, since the scenes keep their state for the process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/render_window.h"
#include "shell/start_time.h"
#include "tests/support/offline_show.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr int kMomentMs = 12500;  // the stairs, after the intro's last frames

// In a child process: the frame at the moment, drawn after every frame before it (seen) or
// after runFramesBeforeStart (unseen), written to `path`.
int renderMoment(const std::string& path, bool fromTheMoment) {
    OfflineShow show;
    if (!show.start(kWidth, kHeight)) return 2;
    if (fromTheMoment) {
        const StartTime start{kMomentMs, FrameRate{}};
        int unseen = 0;
        runFramesBeforeStart(start, [&unseen](int) { unseen += renderWindow().picture.unseen ? 1 : 0; });
        if (unseen != static_cast<int>(firstFrameOf(start))) return 3;
        // The live clock started at the moment: held there for the frame compared.
        if (frameClock().elapsedMs() < kMomentMs) return 4;
        frameClock().stop();
        frameClock().counter = kMomentMs;
        renderWindow().beginPicture();
        runFrame();
        renderWindow().placePicture();
    } else {
        show.runTo(kMomentMs);
    }
    const Pixels frame = show.pixels();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(frame.rgb.data()), static_cast<std::streamsize>(frame.rgb.size()));
    return out ? 0 : 5;
}

std::vector<char> momentOfAShow(const std::string& path, bool fromTheMoment) {
    const pid_t child = fork();
    if (child == 0) _exit(renderMoment(path, fromTheMoment));
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the show's process ended with " << status;
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(StartFrames, TheFrameAtTheMomentIsTheOneDrawnFromTheBeginning) {
    TempFolder folder("vantle-start-frames");
    ASSERT_TRUE(folder.ok());
    const std::vector<char> seen = momentOfAShow(folder.path() + "/seen.rgb", false);
    const std::vector<char> unseen = momentOfAShow(folder.path() + "/unseen.rgb", true);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    ASSERT_EQ(unseen.size(), seen.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) differing += seen[i] != unseen[i];
    EXPECT_EQ(differing, 0u) << "bytes of the frame at " << kMomentMs << " ms";
    std::size_t lit = 0;
    for (char byte : seen) lit += byte != 0;
    EXPECT_GT(lit, seen.size() / 10) << "the frame compared is almost black";
}

}  // namespace
