// A show started at a moment: the seconds a link gives (refused past the end, before the
// beginning or not a number, without repeating the link's text), how the page's address
// takes them beside an offline run, and which frames come before the moment.
#include "shell/start_time.h"

#include <gtest/gtest.h>

#include "shell/page_address.h"

namespace {

TEST(StartTime, ReadsSecondsIntoMs) {
    const struct {
        const char* text;
        int ms;
    } table[] = {{"83.5", 83500}, {"0", 0}, {"0.001", 1}, {"12.34", 12340}, {"166.5", 166500}, {"007", 7000}};
    for (const auto& row : table) {
        int ms = -1;
        std::string error;
        EXPECT_TRUE(readStartSeconds("t", row.text, ms, error)) << row.text << ": " << error;
        EXPECT_EQ(ms, row.ms) << row.text;
    }
}

TEST(StartTime, RefusesWithItsReasonAndNeverTheText) {
    const struct {
        const char* text;
        const char* reason;
    } table[] = {
        {"166.501", "t: a moment past the end of the show (166.5 s)"},
        {"999999", "t: a moment past the end of the show"},
        {"-1", "t: a moment before the beginning of the show"},
        {"-0.5", "t: a moment before the beginning of the show"},
        {"", "t: not a number of seconds"},
        {"abc", "t: not a number of seconds"},
        {"1e3", "t: not a number of seconds"},
        {"83.", "t: not a number of seconds"},
        {".5", "t: not a number of seconds"},
        {"8.3.5", "t: not a number of seconds"},
        {"83.5s", "t: not a number of seconds"},
        {"1.2345", "t: not a number of seconds"},
        {"+5", "t: not a number of seconds"},
        {"NaN", "t: not a number of seconds"},
        {"9999999999999999999999", "t: not a number of seconds"},
    };
    for (const auto& row : table) {
        int ms = 42;
        std::string error;
        EXPECT_FALSE(readStartSeconds("t", row.text, ms, error)) << row.text;
        EXPECT_EQ(ms, 42) << row.text;
        EXPECT_EQ(error.find(row.reason), 0u) << row.text << ": " << error;
        // What a moment is, unless it is only too late.
        if (error.find("past the end") == std::string::npos) {
            EXPECT_NE(error.find("t takes seconds from the beginning of the show, as 83.5"), std::string::npos) << error;
        }
        EXPECT_EQ(error.find('"'), std::string::npos) << error;
    }
}

// The page's fragment beside its query: the live show from a moment, or an offline run
// whose frames before the moment are drawn unseen.
TEST(StartTime, ThePageAddressTakesAMomentBesideItsQuery) {
    const struct {
        const char* query;
        const char* fragment;
        bool offline;
        int startMs;
    } table[] = {
        {"", "#t=83.5", false, 83500},
        {"", "", false, 0},
        {"?ref=mail", "#credits", false, 0},
        {"", "#credits&t=12", false, 12000},
        {"", "#t=%31%32", false, 12000},
        {"?at=83500", "#t=83.5", true, 83500},
        {"?at=90000,83500&fps=30", "#t=83.5", true, 83500},
    };
    for (const auto& row : table) {
        PageRequest request;
        std::string error;
        ASSERT_TRUE(readPageAddress(row.query, request, error, row.fragment)) << row.fragment << ": " << error;
        EXPECT_EQ(request.offline, row.offline) << row.fragment;
        EXPECT_EQ(request.startMs, row.startMs) << row.fragment;
    }
    const struct {
        const char* query;
        const char* fragment;
        const char* reason;
    } refused[] = {
        {"", "#t=200", "t: a moment past the end of the show"},
        {"", "#t=-3", "t: a moment before the beginning"},
        {"", "#t=Call+0800+now", "t: not a number of seconds"},
        {"", "#t=%zz", "t: not a number of seconds"},
        {"", "#t=1&t=2", "t is given twice"},
        {"?at=3000", "#t=83.5", "at: a show time comes before the moment t starts the show at"},
    };
    for (const auto& row : refused) {
        PageRequest request;
        std::string error;
        EXPECT_FALSE(readPageAddress(row.query, request, error, row.fragment)) << row.fragment;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.fragment << ": " << error;
        EXPECT_EQ(error.find("Call"), std::string::npos) << error;
    }
}

// The frames before the moment on the fixed rate's grid; a moment between two of its frames
// starts with the one after it, as --from does.
TEST(StartTime, FramesBeforeTheMomentAreThoseBeforeItsFirstFrame) {
    const struct {
        int ms;
        FrameRate rate;
        std::int64_t firstFrame;
        int lastUnseenMs;
    } table[] = {
        {0, FrameRate{}, 0, -1},
        {83500, FrameRate{}, 5010, 83483},
        {1000, FrameRate{30, 1}, 30, 966},
        {1001, FrameRate{30, 1}, 31, 1000},
    };
    for (const auto& row : table) {
        const StartTime start{row.ms, row.rate};
        EXPECT_EQ(firstFrameOf(start), row.firstFrame) << row.ms;
        EXPECT_FALSE(beforeStart(start, static_cast<int>(firstFrameMsOf(start)))) << row.ms;
        if (row.lastUnseenMs >= 0) {
            EXPECT_TRUE(beforeStart(start, row.lastUnseenMs)) << row.ms;
        }
    }
}

}  // namespace
