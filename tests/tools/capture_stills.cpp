// vantle-capture: its options, the frame times it draws, PNG files, the contact sheet,
// the frame-time figures, and whole runs of the real program with a minimal DATA folder
// written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/run_process.h"
#include "tests/tools/capture_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/chosen_times_sink.h"
#include "tools/capture/contact_sheet_layout.h"
#include "tools/capture/frame_times.h"
#include "tools/capture/png_file.h"

namespace {

// The first parse mixes the two ways an option takes its value: as the next argument, and after an
// equals sign. The second turns on the sheet and the frame-time table. The third has no arguments
// at all and pins the defaults the other tests lean on: 800x600 at 60/1, seed 1, a tile every 2000
// ms, no sound and 44100 Hz.
TEST(CaptureOptionsParsing, AcceptsWhatItCanUse) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size", "320x240", "--fps=25", "--seed", "7", "--at", "5000,0,5000",
                       "--out", "frames"},
                      options, error))
        << error;
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 240);
    // A whole-number rate is kept as the fraction 25/1, the same form the video tests use for
    // 30000/1001.
    EXPECT_EQ(options.fps.num, 25);
    EXPECT_EQ(options.fps.den, 1);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.at, (std::vector<int>{0, 5000}));  // sorted, repeats dropped
    EXPECT_EQ(options.outDir, "frames");

    CaptureOptions sheet;
    ASSERT_TRUE(parse({"--sheet", "show.png", "--every", "500", "--frame-times"}, sheet, error)) << error;
    EXPECT_EQ(sheet.sheetPath, "show.png");
    EXPECT_EQ(sheet.sheetEveryMs, 500);
    EXPECT_TRUE(sheet.frameTimes);

    CaptureOptions defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_EQ(defaults.sheetEveryMs, 2000);
    EXPECT_FALSE(defaults.frameTimes);
    EXPECT_EQ(defaults.width, 800);
    EXPECT_EQ(defaults.height, 600);
    EXPECT_EQ(defaults.fps.num, 60);
    EXPECT_EQ(defaults.fps.den, 1);
    EXPECT_EQ(defaults.seed, 1u);
    EXPECT_FALSE(defaults.sound);
    EXPECT_EQ(defaults.audioRate, 44100);
}

// Each row must be refused, and the error must contain the row's reason. The check is a substring
// search, so parse may add words around it. Some rows are valid alone but lack a partner: --at
// without --out, --every without --sheet, --audio-rate without --audio. "6o" ends in a letter o,
// so a number followed by other characters is refused. 7999 sits one below the 8000 Hz floor.
TEST(CaptureOptionsParsing, RefusesWhatItCannotUseWithAReason) {
    const struct {
        std::vector<const char*> args;
        const char* reason;
    } table[] = {
        {{"--size", "800"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x600"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "-800x600"}, "--size wants WIDTHxHEIGHT"},
        {{"--fps", "0"}, "--fps wants frames per second"},
        {{"--fps", "6o"}, "--fps wants frames per second"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--at", "5000,,6000", "--out", "x"}, "--at wants show times"},
        {{"--at", "1.5", "--out", "x"}, "--at wants show times"},
        {{"--at", "5000"}, "--at needs --out DIR"},
        {{"--out", "x"}, "--out given without --at"},
        {{"--fps"}, "--fps wants a value"},
        {{"--sound=yes"}, "--sound takes no value"},
        {{"--sheet", "s.png", "--every", "0"}, "--every wants ms of show time"},
        {{"--every", "500"}, "--every given without --sheet"},
        {{"--audio", "a.wav", "--audio-rate", "7999"}, "--audio-rate wants a sample rate in Hz from 8000 to 192000"},
        {{"--audio-rate", "48000"}, "--audio-rate given without --audio"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
    };
    for (const auto& row : table) {
        CaptureOptions options;
        std::string error;
        // The reason is streamed after the check so that a failing row names itself.
        EXPECT_FALSE(parse(row.args, options, error)) << row.reason;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

// The sheet's tiles are frames the frame rate draws anyway: the first at or after each
// tile's time, one tile per frame, none past the frame that ends the show.
TEST(CaptureContactSheet, TilesAreTheFirstFramesAtOrAfterTheirTimes) {
    // Tile times are the first frame at or after each multiple of everyMs, cut to whole ms. At
    // 60/1 and 10 ms: 10 gives frame 1 at 16.67 ms, shown as 16; 20 and 30 both give frame 2 at
    // 33.3, kept once; 40 gives frame 3 at 50. At 30000/1001, frame n lies at n × 1001/30 ms. So
    // 2000 ms gives frame 60 at 2002, and 1500 gives frame 45 at 1501.5, shown as 1501. In the
    // last row the tile at 166500 lands on frame 4991, at 166533.
    const struct {
        FrameRate rate;
        int everyMs;
        std::vector<int> firstTimes;
        int lastTime;
    } table[] = {
        {{60, 1}, 2000, {0, 2000, 4000}, 166000},
        {{30000, 1001}, 2000, {0, 2002, 4004}, 166032},
        {{60, 1}, 10, {0, 16, 33, 50}, 166500},  // 20 and 30 ms fall in one frame
        {{30000, 1001}, 1500, {0, 1501, 3003}, 166533},  // the frame that ends the show
    };
    for (const auto& row : table) {
        const auto sink = makeContactSheetSink("unused.png", row.everyMs, row.rate);
        // A dynamic_cast on a reference throws std::bad_cast when the sink is of another type, so
        // the test stops there instead of reading the wrong object.
        const auto& chosen = dynamic_cast<const ChosenTimesSink&>(*sink);
        // The table lists only the leading tiles; the rest are checked through the last time, the
        // order and the absence of repeats.
        ASSERT_GE(chosen.times.size(), row.firstTimes.size());
        EXPECT_EQ(std::vector<int>(chosen.times.begin(), chosen.times.begin() + row.firstTimes.size()),
                  row.firstTimes);
        EXPECT_EQ(chosen.times.back(), row.lastTime);
        EXPECT_TRUE(std::is_sorted(chosen.times.begin(), chosen.times.end()));
        // On a sorted list, adjacent_find returning end means no time appears twice.
        EXPECT_EQ(std::adjacent_find(chosen.times.begin(), chosen.times.end()), chosen.times.end());
        EXPECT_TRUE(sink->stops().empty()) << "the sheet adds no frame of its own";
    }
}

// The sheet's page: each tile scaled to fit its cell with its shape kept, centred in it,
// its colours kept; the label drawn below in light type; the page dark grey elsewhere.
TEST(CaptureContactSheet, TilesFitTheirCellsAndTheirLabelsStandBelow) {
    // The cell is 200 x 150, a 4:3 shape. A 320x180 tile scales by 200/320 to 200 x 112.5 and
    // fills rows 18 to 131. A 90x120 tile scales by 150/120 to 112.5 x 150 and fills columns 43 to
    // 156.
    const struct {
        int width, height;   // the tile
        int left, top, right, bottom;  // where it lands in a 200 x 150 cell
    } table[] = {
        {200, 150, 0, 0, 200, 150},   // as large as the cell
        {800, 600, 0, 0, 200, 150},   // four times as large
        {320, 180, 0, 18, 200, 131},  // wider: bars above and below
        {90, 120, 43, 0, 156, 150},   // taller and smaller: grown, bars at the sides
    };
    std::vector<SheetTile> tiles;
    for (const auto& row : table) {
        SheetTile tile;
        tile.label = "12.345 s   state 6";
        tile.width = row.width;
        tile.height = row.height;
        // Every tile is red 200 with green and blue at 0, so each pixel of a cell can be told as
        // tile or page by its red and blue bytes.
        tile.rgb.assign(static_cast<std::size_t>(row.width) * row.height * 3, 0);
        for (std::size_t i = 0; i < tile.rgb.size(); i += 3) tile.rgb[i] = 200;  // red
        tiles.push_back(tile);
    }
    // The page has two columns of 200 x 150 cells. Each cell takes 210 pixels across, counting its
    // 10-pixel gap. Each row takes 150, plus 22 for the label band, plus 10. A 10-pixel margin is
    // added, and the four tiles fill two rows.
    const SheetPage page = layOutContactSheet(tiles, 2, 200, 150);
    ASSERT_EQ(page.width, 2 * 210 + 10);
    ASSERT_EQ(page.height, 2 * (150 + 22 + 10) + 10);
    // Returns a pointer to the red byte of pixel (x, y) in the page's row-major RGB bytes.
    auto at = [&page](int x, int y) { return &page.rgb[(static_cast<std::size_t>(y) * page.width + x) * 3]; };
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& row = table[i];
        // Column i % 2 and row i / 2 give the cell's corner; corners are 210 pixels apart across
        // and 182 down.
        const int cellLeft = 10 + static_cast<int>(i % 2) * 210, cellTop = 10 + static_cast<int>(i / 2) * 182;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool inside = x >= row.left && x < row.right && y >= row.top && y < row.bottom;
                const std::uint8_t* pixel = at(cellLeft + x, cellTop + y);
                // Inside the tile's box, red is 200 and blue is 0. Outside it, the dark grey page
                // reads red 58 and blue 64. A tile placed one pixel off therefore fails along its
                // edge.
                ASSERT_EQ(pixel[0], inside ? 200 : 58) << "tile " << i << " at " << x << "," << y;
                ASSERT_EQ(pixel[2], inside ? 0 : 64) << "tile " << i << " at " << x << "," << y;
            }
        // Type is counted by green above 150; the tiles carry no green, so only label pixels can
        // pass.
        int lit = 0;  // type pixels of the label, in the band below the cell
        for (int y = cellTop + 150; y < cellTop + 172; ++y)
            for (int x = cellLeft; x < cellLeft + 200; ++x) lit += at(x, y)[1] > 150;
        EXPECT_GT(lit, 60) << "label of tile " << i;
    }
}

TEST(CaptureFrameTimeFigures, MedianPercentileAndWorstOfUnsortedTimes) {
    const struct {
        std::vector<double> ms;
        int frames;
        double median, p95, worst;
    } table[] = {
        {{}, 0, 0, 0, 0},
        {{4.0}, 1, 4, 4, 4},
        {{5, 1, 3}, 3, 3, 5, 5},
        {{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 20, 10.5, 19, 20},
    };
    for (const auto& row : table) {
        const FrameTimeFigures f = frameTimeFigures(row.ms);
        EXPECT_EQ(f.frames, row.frames);
        EXPECT_DOUBLE_EQ(f.medianMs, row.median) << row.frames;
        EXPECT_DOUBLE_EQ(f.p95Ms, row.p95) << row.frames;
        EXPECT_DOUBLE_EQ(f.worstMs, row.worst) << row.frames;
    }
    // State 0 has a baseline but no frames of its own, so it must not be printed. State 1's line
    // reads 2.00, its own baseline median, then 2.50, which matches its median 5 over that 2.
    FrameTimes times;
    times.baseline[0] = {8, 8, 8};
    times.baseline[1] = {2, 2, 2};
    times.perState[1] = {5, 5};
    const std::string printed = frameTimesTable(times, 800, 600);
    EXPECT_NE(printed.find("frame times at 800x600"), std::string::npos) << printed;
    EXPECT_NE(printed.find("state 1"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("state 0"), std::string::npos) << printed;  // states never drawn are left out
    // Against the baseline measured during the same state.
    EXPECT_NE(printed.find("2.00    2.50\n"), std::string::npos) << printed;
}

TEST(CapturePng, WrittenFramesReadBackTheSame) {
    // Five by three pixels at three bytes each make 45 bytes. i × 5 tops out at 220, so every byte
    // fits and no two are equal.
    std::vector<std::uint8_t> rgb(5 * 3 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5);
    std::string error;
    ASSERT_TRUE(writePngRgb("capture_png_roundtrip.png", 5, 3, rgb, error)) << error;
    int width = 0, height = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readPngRgb("capture_png_roundtrip.png", width, height, back));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(back, rgb);
    // A 5x4 frame needs 60 bytes but the buffer holds 45, so the write is refused.
    EXPECT_FALSE(writePngRgb("capture_png_short.png", 5, 4, rgb, error));
    // A folder that does not exist makes the write fail, and the error names the path it could not
    // write.
    EXPECT_FALSE(writePngRgb("no-such-folder/frame.png", 5, 3, rgb, error));
    EXPECT_NE(error.find("cannot write no-such-folder/frame.png"), std::string::npos) << error;
}

// A run of the real program in a folder of its own.
class CaptureRun : public testing::Test {
protected:
    // A failed ASSERT in SetUp stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(temp.ok());
        folder = temp.path();
    }

    // A fatal failure inside this void helper returns from the helper only; the test goes on and
    // fails at its own checks.
    void writeMinimalData() { ASSERT_TRUE(writeMinimalDataFolder(folder)); }

    // Every run of one test shares the same folder, so files from an earlier call are still there
    // for later ones.
    ProcessResult capture(std::vector<std::string> args) {
        return runProcess(captureRequest(folder, std::move(args), 120));
    }

    TempFolder temp{"vantle-capture"};
    std::string folder;
};

// Reads the file's raw bytes so that two PNG files can be compared byte for byte.
std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST_F(CaptureRun, WritesTheFramesAtTheRequestedTimesAsPng) {
    writeMinimalData();
    ProcessResult run = capture({"--at", "0,5000", "--out", "frames"});
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Files are named by the requested show time in ms, inside the --out folder.
    for (const char* name : {"0.png", "5000.png"}) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(readPngRgb(folder + "/frames/" + name, width, height, rgb)) << name;
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
        // The letterbox bars: 32 black rows at the top and at the bottom.
        for (int y : {0, 31, 568, 599})
            for (int x = 0; x < 800; x += 7)
                ASSERT_EQ(rgb[(y * 800 + x) * 3] + rgb[(y * 800 + x) * 3 + 1] +
                              rgb[(y * 800 + x) * 3 + 2],
                          0)
                    << name << " at " << x << "," << y;
    }
    // The same seams give the same pictures.
    ProcessResult again = capture({"--at", "5000", "--out", "again"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The second run writes into another folder and must give identical bytes, so nothing in a
    // frame may depend on the run.
    EXPECT_EQ(fileBytes(folder + "/again/5000.png"), fileBytes(folder + "/frames/5000.png"));
}

// --size sets the PNG's size; at 20 fps, 1000 ms falls exactly on frame 20.
TEST_F(CaptureRun, SizeGivesTheFrameSize) {
    writeMinimalData();
    ProcessResult run = capture({"--size", "320x240", "--fps", "20", "--at", "1000", "--out", "small"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(readPngRgb(folder + "/small/1000.png", width, height, rgb));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

// The frames are 160x120, yet the sheet's cells stay 200 x 150, so each tile is scaled up into its
// cell. The table goes to standard output, with a line starting "fill " and one line for each
// state from 0 to 7.
TEST_F(CaptureRun, ContactSheetAndFrameTimesCoverTheWholeShow) {
    writeMinimalData();
    ProcessResult run = capture({"--size", "160x120", "--fps", "10", "--sheet", "sheet.png", "--every",
                                 "40000", "--frame-times"});
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Tiles at 0, 40, 80, 120 and 160 s: one row of eight cells of 200 x 150 with their labels.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(readPngRgb(folder + "/sheet.png", width, height, rgb));
    EXPECT_EQ(width, 8 * 210 + 10);
    EXPECT_EQ(height, 150 + 22 + 10 + 10);
    for (const char* row : {"fill ", "state 0", "state 1", "state 2", "state 3", "state 4", "state 5",
                            "state 6", "state 7"})
        EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
}

// Exit code 2 marks arguments that parse refuses; 1 marks a run that cannot be carried out. 166501
// is one ms past the show's 166500 ms end, and /proc does not accept a new folder.
TEST_F(CaptureRun, ExitsNonZeroWithAClearMessageWhenItCannotDoWhatWasAsked) {
    const struct {
        bool data;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } table[] = {
        {false, {"--at", "0", "--out", "f"}, 1, "DATA/demo.script is missing or was not accepted"},
        {true, {"--at", "166501", "--out", "f"}, 1, "past the end of the show (166500 ms)"},
        {true, {"--at", "0", "--out", "/proc/no/such"}, 1, "cannot make the folder /proc/no"},
        {true, {"--sheet", "no/such/s.png"}, 1, "cannot write no/such/s.png: No such file or directory"},
        {true, {"--sheet", "DATA"}, 1, "cannot write DATA: it is a folder"},
        {true, {}, 1, "nothing to capture"},
        {true, {"--size", "big"}, 2, "--size wants WIDTHxHEIGHT"},
    };
    writeMinimalData();
    for (const auto& row : table) {
        // A row without data moves DATA aside for its own run only, and puts it back before its
        // checks, so every later row finds it again.
        const std::string data = folder + "/DATA", hidden = folder + "/GONE";
        if (!row.data) {
            ASSERT_EQ(std::rename(data.c_str(), hidden.c_str()), 0);
        }
        ProcessResult run = capture(row.args);
        if (!row.data) {
            ASSERT_EQ(std::rename(hidden.c_str(), data.c_str()), 0);
        }
        EXPECT_EQ(run.exitCode, row.exitCode) << row.message << "\n" << run.err;
        std::size_t at = run.err.find(row.message);
        ASSERT_NE(at, std::string::npos) << run.err;
        // The message must sit on a line that begins with the 16-character "vantle-capture: "
        // prefix. rfind finds the newline before the message, or there is none and the line starts
        // at the beginning of the text.
        std::size_t line = run.err.rfind('\n', at);
        EXPECT_EQ(run.err.compare(line == std::string::npos ? 0 : line + 1, 16, "vantle-capture: "), 0)
            << run.err;
    }
}

}  // namespace
