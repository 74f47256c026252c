// runFrame and the main loop in a real GL window: which state each frame draws, the
// music start, the fade, the end without a swap, Escape and closing the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/timeline.h"
#include "tests/support/show_window.h"

namespace {

// One GL window serves the whole suite, while the timeline, show options, clock, key flags and
// swap count are shared globals, so SetUp puts each of them back before every test.
class ShowFrames : public testing::Test {
protected:
    // The window is opened once for all tests. The projection is set only if it opened; otherwise
    // each SetUp fails its test with the reason.
    static void SetUpTestSuite() {
        setenv("VANTLE_MESSAGEBOX", "yes", 1);
        windowOpen = openTestWindow();
        if (windowOpen) setShowProjection();
    }
    static void TearDownTestSuite() { renderWindow().destroy(); }

    void SetUp() override {
        ASSERT_TRUE(windowOpen) << "no GL window (run under Xvfb)";
        timeline() = Timeline{};
        show().options = identityGammaOptions();
        frameClock().startManual();
        // Key flags stay set from earlier runs (the Escape test leaves them pressed), so they are
        // cleared here.
        std::fill(std::begin(renderWindow().keyDown), std::end(renderWindow().keyDown), false);
        renderWindow().swapCount = 0;
        // Events pushed by an earlier runLoop but left unread would otherwise reach this test's
        // loop.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Runs one frame at show time `elapsed`; returns the state it was drawn in.
    SceneState frameAt(int elapsed, bool* goesOn = nullptr) {
        // The clock advances by the difference, so callers give absolute show times: after 10990,
        // a call with 11005 advances it by 15 ms.
        frameClock().advanceManual(elapsed - frameClock().elapsedMs());
        // The state is read before runFrame because a frame draws the current state and may then
        // move the timeline on.
        SceneState drawn = timeline().state;
        bool more = runFrame();
        if (goesOn) *goesOn = more;
        return drawn;
    }

    static bool windowOpen;
};

bool ShowFrames::windowOpen = false;

// Each frame draws the state left by the frame before. At 11005 it still draws 0 and leaves 1, so
// state 1 first shows at 11020.
TEST_F(ShowFrames, EachFrameDrawsTheStateOfTheFrameBefore) {
    const struct {
        int elapsed;
        SceneState drawn;
        SceneState after;
    } frames[] = {{0, 0, 0},          {10990, 0, 0},      {11005, 0, 1}, {11020, 1, 1},
                  {23000, 1, 2},      {23010, 2, 2},      {50000, 2, 3}, {91600, 3, 4},
                  {111500, 4, 5},     {135700, 5, 6},     {142000, 6, 7}, {142010, 7, 7}};
    for (const auto& f : frames) {
        EXPECT_EQ(frameAt(f.elapsed), f.drawn) << f.elapsed;
        EXPECT_EQ(timeline().state, f.after) << f.elapsed;
    }
}

// One frame from 49990 to 91700 crosses both the 50000 and 91600 boundaries and leaves state 4, so
// state 3 is never drawn.
TEST_F(ShowFrames, ALongFrameSkipsAState) {
    frameAt(49990);
    ASSERT_EQ(timeline().state, 2);
    EXPECT_EQ(frameAt(91700), 2);
    EXPECT_EQ(timeline().state, 4);  // state 3 is never drawn
    EXPECT_EQ(frameAt(91716), 4);
}

TEST_F(ShowFrames, MusicStartsOnTheFirstFrameAtOrAfter3600WithSoundOnly) {
    for (bool sound : {true, false}) {
        // TEST_F runs SetUp only once, so it is called again to give each pass fresh state.
        SetUp();
        show().options.sound = sound;
        frameAt(3599);
        EXPECT_FALSE(timeline().musicStarted);
        frameAt(3600);
        EXPECT_EQ(timeline().musicStarted, sound);
        EXPECT_EQ(timeline().volume, 100);
    }
}

TEST_F(ShowFrames, VolumeStepsDownAfter149500AtSixtyFramesASecond) {
    // Frames of 16 and 17 ms from 149000 on; the accumulator holds the whole show's
    // steps, so the first frame after 149500 takes a step at once.
    std::vector<int> volumes;
    for (long n = 0;; ++n) {
        // Integer division gives frames of 16 or 17 ms: n = 1, 2, 3 give 149016, 149033, 149050.
        int elapsed = 149000 + static_cast<int>(n * 1000 / 60);
        bool goesOn = true;
        frameAt(elapsed, &goesOn);
        if (elapsed <= 149500) {
            EXPECT_EQ(timeline().volume, 100) << elapsed;
        } else {
            volumes.push_back(timeline().volume);
        }
        if (!goesOn) break;
    }
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), 99);
    int lastDrop = 0;
    // After the first step, volume drops by at most one per frame and every 6 or 7 frames (about
    // 100 ms at 60 frames a second). The gap before the first drop is not checked, since lastDrop
    // starts at 0.
    for (std::size_t i = 1; i < volumes.size(); ++i) {
        ASSERT_GE(volumes[i], 0);
        ASSERT_LE(volumes[i - 1] - volumes[i], 1) << "frame " << i;
        if (volumes[i] < volumes[i - 1]) {
            const std::size_t gap = i - static_cast<std::size_t>(lastDrop);
            if (lastDrop > 0) {
                EXPECT_TRUE(gap == 6 || gap == 7) << gap;
            }
            lastDrop = static_cast<int>(i);
        }
    }
    EXPECT_EQ(volumes.back(), 0);
}

TEST_F(ShowFrames, ShowEndsOnTheFrameThatReaches166500) {
    bool goesOn = false;
    frameAt(166499, &goesOn);
    EXPECT_TRUE(goesOn);
    frameAt(166500, &goesOn);
    EXPECT_FALSE(goesOn);
}

TEST_F(ShowFrames, BarsAreBlackOverEveryState) {
    // The state boundaries plus one later frame. Pixels are sampled on rows at the top and bottom
    // edges, across three columns.
    for (int elapsed : {0, 11000, 23000, 50000, 91600, 111500, 135700, 142000, 142016}) {
        frameAt(elapsed);
        Pixels pixels = readBackBuffer();
        for (int y : {0, 31, 568, 599})
            for (int x : {0, 400, 799})
                ASSERT_EQ(pixels.at(x, y), (Rgb{0, 0, 0})) << elapsed << " at " << x << "," << y;
    }
}

// The main loop with a fixed step per frame; records what it drew.
struct LoopRun {
    int exitCode = -1;
    long frames = 0;
    long swaps = 0;
};

// Events are queued before the loop, so its first poll sees them. Frame 0 advances the clock by 0
// ms and each later frame by frameMs. afterFrame counts frames and always lets the loop go on.
LoopRun runLoop(int frameMs, const std::vector<SDL_Event>& events = {}) {
    for (SDL_Event event : events) SDL_PushEvent(&event);
    DriverConfig config;
    config.manualClock = true;
    LoopRun run;
    config.manualFrameMs = [frameMs](long frame) { return frame == 0 ? 0 : frameMs; };
    config.afterFrame = [&run](long) {
        ++run.frames;
        return true;
    };
    run.exitCode = runMainLoop(config);
    run.swaps = renderWindow().swapCount;
    return run;
}

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event windowClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

TEST_F(ShowFrames, LastFrameOfTheShowIsDrawnButNotSwapped) {
    // With 1000 ms steps, frames run at 0, 1000, … 167000: that makes 168 frames. 166000 is short
    // of 166500, so 167000 ends the show.
    LoopRun run = runLoop(1000);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(frameClock().elapsedMs(), 167000);  // the first frame at or after 166500
    EXPECT_EQ(run.frames, 168);
    EXPECT_EQ(run.swaps, run.frames - 1);
}

TEST_F(ShowFrames, EscapeEndsTheShowAfterOneUnswappedFrameAndStaysPressed) {
    // The 'a' press is recorded under the uppercase index 'A'.
    LoopRun run = runLoop(16, {keyDown(SDLK_a), keyDown(SDLK_ESCAPE)});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 1);
    EXPECT_EQ(run.swaps, 0);
    EXPECT_TRUE(renderWindow().escapePressed());
    EXPECT_TRUE(renderWindow().keyDown['A']);
    // No key release clears the flag: a second loop ends after its first frame as well.
    EXPECT_EQ(runLoop(16).frames, 1);
}

TEST_F(ShowFrames, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
    LoopRun run = runLoop(16, {windowClose()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 0);
    EXPECT_EQ(run.swaps, 0);
}

}  // namespace
