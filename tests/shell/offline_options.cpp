// What an offline run of the show is asked for: frame rates and the frame schedule, the
// strict readers the capture tool's command line and the page's address share, and the
// page's address itself, good and bad.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "shell/frame_rate.h"
#include "shell/frame_schedule.h"
#include "shell/offline_options.h"
#include "shell/page_address.h"

namespace {

constexpr int kSoundRate = 48000;

// Each row's text must read as the fraction num/den, reduced, so "120/2" gives 60/1 and "12.5"
// gives 25/2. The decimals 29.97, 59.94 and 23.976 give the 1001 rates rather than their literal
// fractions. The second list is refused: zero or negative rates, rates above 1000 ("1001", and
// "2001/2" which is 1000.5), a bare leading or trailing dot, spaces, exponents, an extra slash,
// and "29.97002997".
TEST(OfflineFrameRate, ReadsRatesAsPeopleWriteThem) {
    const struct {
        const char* text;
        std::int64_t num, den;
    } table[] = {
        {"60", 60, 1},          {"25", 25, 1},          {"30.0", 30, 1},
        {"12.5", 25, 2},        {"29.97", 30000, 1001}, {"59.94", 60000, 1001},
        {"23.976", 24000, 1001}, {"60000/1001", 60000, 1001}, {"120/2", 60, 1},
        {"0.5", 1, 2},          {"1000", 1000, 1},
    };
    // ASSERT rather than EXPECT, so a refused row never goes on to compare a rate the parser left
    // unset.
    for (const auto& row : table) {
        FrameRate rate;
        ASSERT_TRUE(parseFrameRate(row.text, rate)) << row.text;
        EXPECT_EQ(rate.num, row.num) << row.text;
        EXPECT_EQ(rate.den, row.den) << row.text;
    }
    for (const char* text : {"0", "0.0", "1/0", "0/5", "-30", "1001", "2001/2", "30.", ".5", "1/2/3",
                             "30 ", "6o", "", "29.97002997", "1e3"}) {
        FrameRate rate;
        EXPECT_FALSE(parseFrameRate(text, rate)) << "\"" << text << "\"";
    }
}

// The run lasts 166500 ms. At 60000/1001, frame 1 falls at 16.683 ms and its clock reads 16 ms.
// Its sound share should be 48000 * 1001 / 60000 = 800.8 samples, so each frame gets 800 or 801.
TEST(OfflineFrameRate, FrameTimesAndSoundStayExactOverTheWholeShow) {
    for (const FrameRate rate : {FrameRate{60, 1}, FrameRate{60000, 1001}, FrameRate{2997, 100},
                                 FrameRate{25, 2}}) {
        SCOPED_TRACE(frameRateText(rate));
        // frames is the first frame drawn at or after the end, so frames 0 to frames - 1 are the
        // whole show; the checks on the last two lines of this loop confirm it.
        const std::int64_t frames = firstFrameFrom(rate, 166500);
        std::int64_t soundSoFar = 0;
        for (std::int64_t n = 0; n < frames; ++n) {
            const std::int64_t ms = frameTimeMs(rate, n);
            // The clock's whole ms: the frame's exact time rounded down, and the first
            // frame from a time is the one drawn at it or just after.
            ASSERT_LE(static_cast<double>(ms), n * 1000.0 * rate.den / rate.num);
            // Together with the line above, ms is the floor of the exact frame time.
            ASSERT_GT(static_cast<double>(ms + 1), n * 1000.0 * rate.den / rate.num);
            // firstFrameFrom inverts frameTimeMs: handing back a frame's own whole ms gives that
            // frame again, not an earlier one.
            ASSERT_EQ(firstFrameFrom(rate, ms), n);
            // A frame's sound is the difference of two running totals, so rounding never builds up
            // from one frame to the next.
            const std::int64_t share = samplesBefore(rate, n + 1, kSoundRate) - samplesBefore(rate, n, kSoundRate);
            // This is |share - 48000 * den / num| <= 1 with both sides multiplied by num, so it
            // stays in whole numbers.
            ASSERT_LE(std::abs(share * rate.num - kSoundRate * rate.den), rate.num) << "frame " << n;
            soundSoFar += share;
        }
        // Picture and sound end within a sample of each other.
        const double pictureSeconds = static_cast<double>(frames) * rate.den / rate.num;
        // The shares telescope, so this holds only when samplesBefore(rate, 0) is 0.
        EXPECT_EQ(soundSoFar, samplesBefore(rate, frames, kSoundRate));
        EXPECT_LT(std::abs(static_cast<double>(soundSoFar) / kSoundRate - pictureSeconds), 1.0 / kSoundRate);
        EXPECT_GE(frameTimeMs(rate, frames), 166500);
        EXPECT_LT(frameTimeMs(rate, frames - 1), 166500);
    }
}

// nextFrameMs hands out steps whose running total is floor(n * 1000 / fps). The first call returns
// 0. At 60 fps the totals run 0, 16, 33, 50, so the steps are 16, 17, 17.
TEST(OfflineFrameSchedule, WholeMillisecondsThatStayOnTheFrameRate) {
    for (int fps : {60, 24, 30}) {
        FrameSchedule schedule;
        schedule.rate = {fps, 1};
        int elapsed = 0;
        for (long n = 0; n <= 3 * fps; ++n) {
            int ms = schedule.nextFrameMs();
            elapsed += ms;
            // n is long and the division is integer division, so this is the floor the schedule
            // must match exactly.
            ASSERT_EQ(elapsed, n * 1000 / fps) << fps << " fps, frame " << n;
            if (n > 0) {
                // Apart from the first call, each step is the truncated frame length or one more:
                // 16 or 17 at 60 fps, 41 or 42 at 24.
                ASSERT_TRUE(ms == 1000 / fps || ms == 1000 / fps + 1) << ms;
            }
        }
    }
}

// At 60 fps the frames fall at 0, 16, 33 and 50. The stops 20 and 40 fall between frames and get
// frames of their own. The stops 0 and 33 coincide with frames and are not drawn twice.
TEST(OfflineFrameSchedule, RequestedTimesBetweenFramesGetAFrameOfTheirOwn) {
    FrameSchedule schedule;
    schedule.rate = {60, 1};
    schedule.stops = {0, 20, 33, 40};
    std::vector<int> times;
    for (int i = 0; i < 6; ++i) times.push_back(schedule.nextFrameTime());
    EXPECT_EQ(times, (std::vector<int>{0, 16, 20, 33, 40, 50}));
}

// The readers refuse anything that is not exactly a value, and name the option in the
// message; the page and the capture tool give the same message under their own names.
TEST(OfflineOptionReaders, TakeExactValuesAndRefuseTheRestByName) {
    // The 720p row below gives 960x720. The refused list covers an upper-case X, signs, leading
    // space, trailing text, sides outside 16 to 8192, an overflowing number and a third dimension.
    int width = 0, height = 0;
    std::string error;
    EXPECT_TRUE(parseFrameSizeOption("size", "1920x1080", width, height, error));
    // Width and height are packed into one number so a single check reports both.
    EXPECT_EQ(width * 10000 + height, 1920 * 10000 + 1080);
    EXPECT_TRUE(parseFrameSizeOption("size", "720p", width, height, error));
    EXPECT_EQ(width * 10000 + height, 960 * 10000 + 720);
    for (const char* bad : {"800x600abc", "800x", "x600", "800X600", " 800x600", "+800x600", "800x-600",
                            "15x600", "8193x600", "99999999999999999999x600", "800x600x4", ""}) {
        error.clear();
        EXPECT_FALSE(parseFrameSizeOption("size", bad, width, height, error)) << bad;
        // rfind at position 0 is a prefix test: every refusal starts with the option name it was
        // given.
        EXPECT_EQ(error.rfind("size wants WIDTHxHEIGHT", 0), 0u) << error;
    }
    // The command line hears back the text it gave; the page's reading says only what it takes.
    EXPECT_FALSE(parseFrameSizeOption("--size", "8193x600", width, height, error));
    EXPECT_EQ(error, "--size wants WIDTHxHEIGHT between 16 and 8192, or 480p, 600p, 720p or 1080p, not \"8193x600\"");
    // Two further arguments: the largest side, and false, after which the message leaves out the
    // quoted text (compare the expected message two lines down).
    EXPECT_TRUE(parseFrameSizeOption("size", "4096x4096", width, height, error, 4096, false));
    EXPECT_FALSE(parseFrameSizeOption("size", "4097x600", width, height, error, 4096, false));
    EXPECT_EQ(error, "size wants WIDTHxHEIGHT between 16 and 4096, or 480p, 600p, 720p or 1080p");

    // 7 marks the seed as untouched, so each refusal can be checked to leave the seed as it was.
    unsigned seed = 7;
    EXPECT_TRUE(parseSeedOption("--seed", "4294967295", seed, error));
    EXPECT_EQ(seed, 4294967295u);
    for (const char* bad : {"-1", "abc", "4294967296", "1e3", " 1", "1 ", ""}) {
        seed = 7;
        EXPECT_FALSE(parseSeedOption("--seed", bad, seed, error)) << bad;
        EXPECT_EQ(seed, 7u) << bad;
        EXPECT_EQ(error.rfind("--seed wants a whole number", 0), 0u) << error;
    }

    std::vector<int> times;
    // 10 bounds the number of different times. The result is sorted and repeats are dropped.
    // INT_MAX is taken, while "2147483648" is refused below.
    EXPECT_TRUE(parseShowTimesOption("at", "5000,0,5000,2147483647", 10, times, error));
    EXPECT_EQ(times, (std::vector<int>{0, 5000, INT_MAX}));
    for (const char* bad : {"", ",", "5000,", ",5000", "5000,,6000", "1.5", "-1", "2147483648", "0x10"}) {
        times.clear();
        EXPECT_FALSE(parseShowTimesOption("at", bad, 10, times, error)) << bad;
        EXPECT_EQ(error.rfind("at wants show times", 0), 0u) << error;
    }
    // The bound counts different times: repeats are free.
    times.clear();
    // Five entries but only three different times, within the bound of 3.
    EXPECT_TRUE(parseShowTimesOption("at", "1,2,3,3,3", 3, times, error));
    times.clear();
    EXPECT_FALSE(parseShowTimesOption("at", "1,2,3,4", 3, times, error));
    EXPECT_EQ(error, "at takes at most 3 different show times, not 4");
}

// Parameters other than at, fps, seed and size are ignored, as are empty ones ("?&&") and repeats
// of them. A repeat is refused only for the offline names ("at is given twice").
TEST(PageAddress, WithoutOfflineParametersItIsTheLiveShow) {
    for (const char* query : {"", "?", "?utm_source=mail&ref=a%20b", "?&&", "?fbclid=x&fbclid=y"}) {
        PageRequest request;
        std::string error;
        ASSERT_TRUE(readPageAddress(query, request, error)) << query << ": " << error;
        EXPECT_FALSE(request.offline) << query;
    }
}

// 1080p gives 1440x1080, the same as the command line reads it. The times 60000, 3000, 3000 come
// back sorted with the repeat dropped.
TEST(PageAddress, ReadsAnOfflineRunAsTheCaptureToolReadsItsOptions) {
    PageRequest request;
    std::string error;
    ASSERT_TRUE(readPageAddress("?at=60000,3000,3000&fps=29.97&seed=4294967295&size=1080p", request, error))
        << error;
    EXPECT_TRUE(request.offline);
    EXPECT_EQ(request.times, (std::vector<int>{3000, 60000}));
    EXPECT_EQ(request.fps.num, 30000);
    EXPECT_EQ(request.fps.den, 1001);
    EXPECT_EQ(request.seed, 4294967295u);
    EXPECT_EQ(request.width, 1440);
    EXPECT_EQ(request.height, 1080);

    // Escapes as browsers write them; the defaults where a parameter is left out.
    ASSERT_TRUE(readPageAddress("?at=0%2C166500&fps=60000%2F1001", request, error)) << error;
    EXPECT_EQ(request.times, (std::vector<int>{0, 166500}));
    EXPECT_EQ(request.fps.den, 1001);
    EXPECT_EQ(request.seed, 1u);
    EXPECT_EQ(request.width, 800);
    EXPECT_EQ(request.height, 600);
}

// Every address the show cannot use is refused with a message that says what is wrong.
TEST(PageAddress, RefusesBadAddressesWithAReason) {
    // Each reason is matched as a substring. 166501 is refused as past the 166500 ms end. "%00"
    // decodes but is still not a time.
    const struct {
        const char* query;
        const char* reason;
    } table[] = {
        {"?at=", "at wants show times in ms separated by commas"},
        {"?at=3000,,4000", "at wants show times in ms separated by commas"},
        {"?at=3000abc", "at wants show times in ms separated by commas"},
        {"?at=-5", "at wants show times"},
        {"?at=+5", "at wants show times"},
        {"?at=99999999999999999999", "at wants show times"},
        {"?at=166501", "at: a show time is past the end of the show (166500 ms)"},
        {"?at=3000&size=800x600abc", "size wants WIDTHxHEIGHT between 16 and 4096, or 480p, 600p, 720p or 1080p"},
        {"?at=3000&size=99999999999x600", "size wants WIDTHxHEIGHT"},
        {"?at=3000&size=8x6", "size wants WIDTHxHEIGHT"},
        {"?at=3000&size=", "size wants WIDTHxHEIGHT"},
        // The capture tool takes up to 8192 a side; a link to the page, half that.
        {"?at=3000&size=4097x600", "size wants WIDTHxHEIGHT between 16 and 4096"},
        {"?at=3000&size=8192x8192", "size wants WIDTHxHEIGHT between 16 and 4096"},
        {"?at=3000&seed=abc", "seed wants a whole number from 0 to 4294967295"},
        {"?at=3000&seed=-1", "seed wants a whole number from 0 to 4294967295"},
        {"?at=3000&seed=4294967296", "seed wants a whole number"},
        {"?at=3000&fps=0", "fps wants frames per second above 0 and up to 1000"},
        {"?at=3000&fps=6o", "fps wants frames per second"},
        {"?at=3000&fps=1e3", "fps wants frames per second"},
        {"?at=3000&at=4000", "at is given twice"},
        {"?at=3000&fps=30&fps=60", "fps is given twice"},
        {"?at=3000&speed=2", "an offline run takes at, fps, seed and size, and no other parameter"},
        {"?fps=30", "fps, seed and size choose how the frames of at= are drawn; no at given"},
        {"?size=800x600&ref=x", "no at given"},
        {"?at=30%", "at has a % that is not followed by two hexadecimal digits"},
        {"?at=30%2", "at has a % that is not followed"},
        {"?at=%zz", "at has a % that is not followed"},
        {"?ref=%zz&at=5", "a parameter has a % that is not followed"},
        {"?a%2=3&at=5", "a parameter's name has a % that is not followed"},
        {"?at=3000%00", "at wants show times"},
        {"?at=3000+", "at wants show times in ms separated by commas"},
        // Each kept frame of 4096x4096 is 48 MiB, so six do not fit in the page's bound.
        {"?at=1,2,3,4,5,6&size=4096x4096", "at takes at most 5 different show times, not 6 at 4096x4096 (the page "
                                           "keeps at most 256 MiB of frames)"},
    };
    // Each row gets a fresh request and error, so no message is left over from an earlier row.
    for (const auto& row : table) {
        PageRequest request;
        std::string error;
        EXPECT_FALSE(readPageAddress(row.query, request, error)) << row.query;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.query << ": " << error;
        // The page shows the reason: the link's own text never comes back in it.
        EXPECT_EQ(error.find('"'), std::string::npos) << row.query << ": " << error;
    }
    PageRequest request;
    std::string error;
    // Here request and error are reused; whatever the link says, its words must not appear in the
    // message.
    for (const char* query : {"?at=3000&size=Call+0800+now", "?at=Call+0800+now", "?at=3000&fps=Call+0800+now",
                              "?at=3000&seed=Call+0800+now", "?at=3000&Call+0800+now=1", "?at=3000&x=Call%0800%now"}) {
        EXPECT_FALSE(readPageAddress(query, request, error)) << query;
        EXPECT_EQ(error.find("Call"), std::string::npos) << query << ": " << error;
    }
}

// An 800x600 RGB frame is 1,440,000 bytes; 268,435,456 / 1,440,000 = 186.4, so 186 fit. A
// 4096x4096 frame is 50,331,648 bytes, so 5 fit.
TEST(PageAddress, BoundsTheFramesItKeepsByTheirSize) {
    // 256 MiB of RGB frames: 186 at 800x600, 5 of the largest size.
    std::string many = "0";
    // Builds "0,1,...,185": 186 different times.
    for (int t = 1; t < 186; ++t) many += "," + std::to_string(t);
    PageRequest request;
    std::string error;
    EXPECT_TRUE(readPageAddress("?at=" + many, request, error)) << error;
    EXPECT_EQ(request.times.size(), 186u);
    // Adding 186 makes 187, one past the bound.
    EXPECT_FALSE(readPageAddress("?at=" + many + ",186", request, error));
    EXPECT_NE(error.find("at most 186 different show times, not 187 at 800x600"), std::string::npos) << error;
    EXPECT_TRUE(readPageAddress("?at=1,2,3,4,5&size=4096x4096", request, error)) << error;
    EXPECT_EQ(request.width * 10000 + request.height, 4096 * 10000 + 4096);
}

}  // namespace
