// vantle-capture's framing: frames of any shape hold the show's 4:3 picture in their middle
// with black bars, the pixels of a capture of the picture's own size; a picture of a
// size of its own (--picture) is scaled into the frame upright; without framebuffer
// objects in the driver the framing stays; and stills, contact sheet and video all show
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/capture_fixture.h"
#include "tests/tools/video_probe.h"
#include "tools/capture/frame_times.h"
#include "tools/capture/png_file.h"

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

TEST(CaptureFramingFrameTimes, TableNamesThePlacingAndItsCost) {
    FrameTimes times;
    times.baseline[0] = {4, 4, 4};
    times.placing = {1, 2, 3};
    times.perState[0] = {6, 6};
    const std::string placed = frameTimesTable(times, 800, 600, 1920, 1080);
    EXPECT_NE(placed.find("frame times at 800x600 placed in 1920x1080\n"), std::string::npos) << placed;
    EXPECT_NE(placed.find("place          3     2.00"), std::string::npos) << placed;
    EXPECT_NE(placed.find("4.00    0.50\n"), std::string::npos) << placed;  // against the fill
    const std::string own = frameTimesTable(times, 800, 600, 800, 600);
    EXPECT_NE(own.find("frame times at 800x600\n"), std::string::npos) << own;
}

TEST(CaptureFramingOptions, PictureIsTheLargestFourByThreeInsideTheSizeUnlessGiven) {
    const struct {
        std::vector<const char*> args;
        int width, height, pictureWidth, pictureHeight;
    } table[] = {
        {{}, 800, 600, 800, 600},
        {{"--size", "1920x1080"}, 1920, 1080, 1440, 1080},
        {{"--size", "1080p"}, 1440, 1080, 1440, 1080},
        {{"--size", "1080x1920"}, 1080, 1920, 1080, 810},
        {{"--size", "1920x1080", "--picture", "800x600"}, 1920, 1080, 800, 600},
        {{"--picture", "720p"}, 800, 600, 960, 720},  // larger than the frame: scaled down
    };
    for (const auto& row : table) {
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(parse(row.args, options, error)) << error;
        EXPECT_EQ(options.width, row.width);
        EXPECT_EQ(options.height, row.height);
        EXPECT_EQ(options.pictureWidth, row.pictureWidth);
        EXPECT_EQ(options.pictureHeight, row.pictureHeight);
    }
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(parse({"--picture", "8x6"}, options, error));
    EXPECT_NE(error.find("--picture wants WIDTHxHEIGHT"), std::string::npos) << error;
}

struct Still {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
    const std::uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

// A rectangle of a frame, top row first.
struct Area {
    int left, top, width, height;
    bool holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

// Pixels outside `area` that are not black.
long litBarPixels(const Still& still, const Area& area) {
    long lit = 0;
    for (int y = 0; y < still.height; ++y)
        for (int x = 0; x < still.width; ++x) {
            const std::uint8_t* p = still.at(x, y);
            if (!area.holds(x, y) && p[0] + p[1] + p[2] > 0) ++lit;
        }
    return lit;
}

struct Difference {
    long bytes = 0;  // that differ
    int most = 0;    // the largest difference of a byte
};

// How `area` differs from `picture`, which has its size.
Difference differenceIn(const Still& still, const Area& area, const Still& picture) {
    Difference difference;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(still.at(area.left + x, area.top + y)[c] - picture.at(x, y)[c]);
                if (d == 0) continue;
                ++difference.bytes;
                difference.most = std::max(difference.most, d);
            }
    return difference;
}

// Frames of the show as the build folder's generator wrote it: its data has pictures that
// reach every edge of the picture (the intro's wall at 5 s).
class CaptureFraming : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.ok()); }

    // The still at 5000 ms for these options, rendered at 5 frames a second.
    Still stillAt5000(std::vector<std::string> args, const Environment& extra = {}) {
        const std::string out = "run" + std::to_string(runs++);
        args.insert(args.end(), {"--fps", "5", "--at", "5000", "--out", out});
        ProcessRequest request = captureRequest(temp.path(), args, 300);
        request.env.push_back({"VANTLE_DATA", std::string(VANTLE_BINARY_DIR) + "/DATA"});
        request.env.insert(request.env.end(), extra.begin(), extra.end());
        const ProcessResult run = runProcess(request);
        Still still;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(readPngRgb(temp.path() + "/" + out + "/5000.png", still.width, still.height, still.rgb))
            << run.err;
        return still;
    }

    TempFolder temp{"vantle-capture-framing"};
    int runs = 0;
};

TEST_F(CaptureFraming, AnyShapeHoldsThePictureOfItsOwnSizeBetweenBlackBars) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* pictureSize;  // a capture of just the picture
        Area area;
    } table[] = {
        {"wide", {"--size", "1920x1080"}, "1440x1080", {240, 0, 1440, 1080}},
        {"portrait", {"--size", "1080x1920"}, "1080x810", {0, 555, 1080, 810}},
    };
    for (const auto& row : table) {
        const Still picture = stillAt5000({"--size", row.pictureSize});
        const Still frame = stillAt5000(row.args);
        ASSERT_EQ(picture.width, row.area.width) << row.name;
        ASSERT_EQ(picture.height, row.area.height) << row.name;
        EXPECT_EQ(litBarPixels(frame, row.area), 0) << row.name;
        const Difference difference = differenceIn(frame, row.area, picture);
        EXPECT_EQ(difference.bytes, 0) << row.name << ": by up to " << difference.most;
    }
}

// A driver without framebuffer objects (as Mesa can be told to be): the 800 x 600 picture
// is drawn at its own size and stretched into place as one quad, which filters the same
// pixels as the framebuffer's scaling does; only a few bytes differ by one level.
TEST_F(CaptureFraming, WithoutFramebufferObjectsThePictureIsStretchedAsTheFramebufferScalesIt) {
    const Environment noFramebuffers = {{"MESA_GL_VERSION_OVERRIDE", "2.1"},
                                        {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object"}};
    const std::vector<std::string> args = {"--size", "1920x1080", "--picture", "800x600"};
    const Area place{240, 0, 1440, 1080};
    const Still scaled = stillAt5000(args);
    const Still stretched = stillAt5000(args, noFramebuffers);
    ASSERT_EQ(stretched.width, 1920);
    ASSERT_EQ(stretched.height, 1080);
    EXPECT_EQ(litBarPixels(stretched, place), 0);
    const Difference difference = differenceIn(stretched, {0, 0, 1920, 1080}, scaled);
    EXPECT_LE(difference.most, 1);
    EXPECT_LE(difference.bytes, place.width * place.height * 3 / 100);
}

// Mean brightness of each of 4 x 4 blocks of an area, by rows of blocks from the top.
std::vector<double> blockMeans(const Still& still, const Area& area) {
    std::vector<double> means;
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            double sum = 0;
            int count = 0;
            for (int y = area.top + by * area.height / 4; y < area.top + (by + 1) * area.height / 4; ++y)
                for (int x = area.left + bx * area.width / 4; x < area.left + (bx + 1) * area.width / 4; ++x) {
                    const std::uint8_t* p = still.at(x, y);
                    sum += (p[0] + p[1] + p[2]) / 3.0;
                    ++count;
                }
            means.push_back(sum / count);
        }
    return means;
}

TEST_F(CaptureFraming, APictureOfAnotherSizeIsScaledIntoTheMiddleUpright) {
    const Still scaled = stillAt5000({"--size", "640x360", "--picture", "320x240"});
    const Still native = stillAt5000({"--size", "480x360"});
    const Area area{80, 0, 480, 360};
    EXPECT_EQ(litBarPixels(scaled, area), 0);
    // The same picture, drawn at a third of the pixels: alike block by block, so neither
    // shifted nor turned over.
    const std::vector<double> got = blockMeans(scaled, area), expected = blockMeans(native, {0, 0, 480, 360});
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 6.0) << "block " << i;
    // Its edge columns are lit, not bars.
    long litEdge = 0;
    for (int y = 40; y < 320; ++y) litEdge += scaled.at(80, y)[0] > 0 && scaled.at(559, y)[0] > 0;
    EXPECT_GT(litEdge, 200);
}

// One run with the minimal data: at 136 s the show clears its picture grey, so its place
// stands out from the bars in the still, the contact sheet's tile and the video's frame.
TEST(CaptureFramingEverywhere, StillSheetAndVideoShowTheSameFraming) {
    TempFolder temp{"vantle-capture-framing"};
    ASSERT_TRUE(temp.ok());
    ASSERT_TRUE(writeMinimalDataFolder(temp.path()));
    const ProcessResult run = runProcess(captureRequest(
        temp.path(),
        {"--size", "320x180", "--fps", "10", "--at", "136000", "--out", "stills", "--sheet", "sheet.png",
         "--every", "4000", "--video", "show.mkv", "--preset", "archive", "--from", "136000", "--to", "136200"},
        300));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Area area{40, 0, 240, 180};  // 240 x 180 in 320 x 180

    Still still;
    ASSERT_TRUE(readPngRgb(temp.path() + "/stills/136000.png", still.width, still.height, still.rgb));
    EXPECT_EQ(litBarPixels(still, area), 0);
    EXPECT_GT(still.at(160, 90)[0], 100);

    const VideoProbe video = probeVideo(temp.path() + "/show.mkv");
    ASSERT_TRUE(video.opened);
    ASSERT_EQ(video.width, 320);
    ASSERT_EQ(video.height, 180);
    for (int y = 0; y < 180; y += 10)
        for (int x = 0; x < 320; x += 3) {
            const std::uint8_t* p = &video.firstPicture[(static_cast<std::size_t>(y) * 320 + x) * 3];
            const std::uint8_t* s = still.at(x, y);
            ASSERT_EQ(std::vector<int>(p, p + 3), std::vector<int>(s, s + 3)) << x << "," << y;
        }

    // Tile 34 (136 s) of eight a row: the tile is the frame shrunk to fit a 200 x 112 cell.
    Still sheet;
    ASSERT_TRUE(readPngRgb(temp.path() + "/sheet.png", sheet.width, sheet.height, sheet.rgb));
    const int cellLeft = 10 + (34 % 8) * 210, cellTop = 10 + (34 / 8) * (112 + 22 + 10);
    for (int x : {cellLeft + 3, cellLeft + 15, cellLeft + 185, cellLeft + 196})
        EXPECT_LT(sheet.at(x, cellTop + 56)[0], 8) << "bar at " << x - cellLeft;
    EXPECT_GT(sheet.at(cellLeft + 100, cellTop + 56)[0], 100);
}

}  // namespace
