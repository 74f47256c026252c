// vantle.exe under Wine as a viewer meets it, on a 1920x1080 screen: a click on Launch
// starts the show fullscreen, its 4:3 picture in columns 240-1679 between black bars;
// show time keeps pace with the wall clock; Escape ends it with exit status 0. Without
// DATA the script box comes and the exit status is 0; pictures whose headers lie are
// refused as on Linux and the show plays on, in the 640x480 window the dialog's choices
// asked for; a copy of the zip in a folder whose name is not ASCII plays, here with no
// sound device at all, its picture moving on past the music's start.
// GoogleTest comes before Xlib, whose macros would break its templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/damaged_data_folder.h"
#include "tests/windows/setup_dialog_template.h"
#include "tests/windows/wine_session.h"
#include "tests/support/screen_picture.h"
#include "tests/support/screenshot_png.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
// The 4:3 picture scaled to the screen's height, in the middle.
constexpr int kPictureLeft = 240, kPictureRight = 1680;

// The show starts its music 3.6 s in; a second more for a slow machine.
constexpr double kMusicStartSeconds = 4.6;

const char* const kScriptBox = "[Oh my god!]  Error parsing script !   Demo is terminated.\n";

// What the program printed, its Windows line ends (the runtime's text mode) made Unix ones.
std::string unixLines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// What one screenshot shows of the show: the brightest channel value inside the picture's
// columns, and the first and last column with anything but black.
struct ScreenLook {
    int brightest = 0;
    int leftmost = kScreenWidth, rightmost = -1;
};

ScreenLook lookAt(const Screenshot& shot) {
    ScreenLook look;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.at(x, y);
            if (pixel == 0) continue;
            look.leftmost = std::min(look.leftmost, x);
            look.rightmost = std::max(look.rightmost, x);
            if (x >= kPictureLeft && x < kPictureRight)
                look.brightest = std::max({look.brightest, int(pixel >> 16), int(pixel >> 8 & 255),
                                           int(pixel & 255)});
        }
    return look;
}

// A digest of a screenshot's pixels (FNV-1a), to tell a moving picture from a still one.
std::uint64_t digestOf(const Screenshot& shot) {
    std::uint64_t digest = 14695981039346656037ull;
    for (const std::uint32_t pixel : shot.pixels) digest = (digest ^ pixel) * 1099511628211ull;
    return digest;
}

// Follows the show on the screen. The loading figure is white; the show starts in black
// and fades in, so the figure's going marks show time 0. The stairs scene fades to black
// before 50000 ms, and the city scene's first frame puts white rings on the black: the
// first bright picture after a black one, 40 s or more into the show, marks 50000 ms.
// Each moment lies between the screenshot before it and the one that saw it.
class ShowWatch {
public:
    void look(const Screenshot& shot, Clock::time_point when) {
        const ScreenLook seen = lookAt(shot);
        ++screenshots_;
        if (!started()) {
            if (seen.brightest >= 0xC0) figureSeen_ = true;
            else if (figureSeen_) start_ = {previous_, when};
        } else {
            leftmost_ = std::min(leftmost_, seen.leftmost);
            rightmost_ = std::max(rightmost_, seen.rightmost);
            if (secondsBetween(start_.last, when) >= 40 && !cityShown() && seen.brightest >= 0x80 &&
                previousBrightest_ < 0x20)
                city_ = {previous_, when};
            if (seen.brightest >= 0xC0 && brightShot_.width == 0) brightShot_ = shot;
            const std::uint64_t digest = digestOf(shot);
            if (secondsBetween(start_.last, when) >= kMusicStartSeconds && digest != previousDigest_)
                ++changesAfterMusicStart_;
            previousDigest_ = digest;
        }
        previous_ = when;
        previousBrightest_ = seen.brightest;
    }

    bool started() const { return start_.seen(); }
    bool cityShown() const { return city_.seen(); }
    Clock::time_point start() const { return start_.last; }
    // Wall seconds from show time 0 to show time 50000 ms: the least and the most the
    // screenshots allow.
    double leastSecondsToCity() const { return secondsBetween(start_.last, city_.first); }
    double mostSecondsToCity() const { return secondsBetween(start_.first, city_.last); }
    int leftmost() const { return leftmost_; }
    int rightmost() const { return rightmost_; }
    int screenshots() const { return screenshots_; }
    // Screenshots that differ from the one before, once the music has had its time to
    // start (or to fail to): a show that hangs there shows one picture on.
    int changesAfterMusicStart() const { return changesAfterMusicStart_; }
    double gapSeconds() const { return lastGap_; }
    const Screenshot& brightShot() const { return brightShot_; }

    // Looks until `done` holds or `seconds` have passed; false on time out.
    template <typename Done>
    bool watch(const PrivateDisplay& display, double seconds, Done done) {
        for (auto end = Clock::now() + std::chrono::duration<double>(seconds); !done();) {
            if (Clock::now() > end) return false;
            const Clock::time_point before = Clock::now();
            Screenshot shot = capture(display, 0);
            if (shot.width == 0) return false;
            look(shot, before);
            lastGap_ = std::max(lastGap_, secondsBetween(before, Clock::now()));
        }
        return true;
    }

private:
    // A moment between two screenshots: the last before it, the first after it.
    struct Moment {
        Clock::time_point first{}, last{};
        bool seen() const { return last != Clock::time_point{}; }
    };

    bool figureSeen_ = false;
    Moment start_, city_;
    Clock::time_point previous_{};
    int previousBrightest_ = 255;
    int leftmost_ = kScreenWidth, rightmost_ = -1;
    int screenshots_ = 0;
    std::uint64_t previousDigest_ = 0;
    int changesAfterMusicStart_ = 0;
    double lastGap_ = 0;
    Screenshot brightShot_;
};

class WineShow : public testing::Test {
protected:
    explicit WineShow(SoundDevice sound = SoundDevice::Null) : session(sound) {}

    void SetUp() override {
        const std::string problem = session.problem();
        if (!problem.empty()) GTEST_SKIP() << problem;
        ASSERT_TRUE(scratch.ok());
        units = measureBaseUnits(session, scratch.path());
        ASSERT_GT(units.x, 0) << "dialog-units.exe measured nothing";
        programs = scratch.path() + "/Vantle";
        ASSERT_TRUE(unpackZip(programs));
    }

    std::string outputFolder() const { return std::string(VANTLE_BINARY_DIR) + "/tests/windows"; }

    // Clicks the controls `choices` once the dialog is there, then Launch; false when no
    // dialog appears or it stays.
    bool launch(ChildProcess& program, const std::vector<int>& choices = {}) {
        const PrivateDisplay& display = session.display();
        const std::string dialog = display.waitForProcessWindow(program.pid(), kDialogTitle, 90);
        if (dialog.empty()) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));  // until it takes clicks
        for (int control : choices) {
            clickControl(display, control, units);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickControl(display, kLaunch, units);
            launched_ = Clock::now();
            for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
                if (display.waitForProcessWindow(program.pid(), kDialogTitle, 0.2).empty()) return true;
            }
        }
        return false;
    }

    // The show's window once it has the size `width` x `height` (by default it covers the
    // whole screen); empty when it never does.
    std::string showWindowSized(ChildProcess& program, int width = kScreenWidth, int height = kScreenHeight) {
        const PrivateDisplay& display = session.display();
        const std::string size = "Geometry: " + std::to_string(width) + "x" + std::to_string(height);
        for (auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end && program.running();) {
            const std::string window = display.waitForProcessWindow(program.pid(), "^Vantle$", 1);
            if (!window.empty() && display.xdotool({"getwindowgeometry", window}).find(size) != std::string::npos)
                return window;
        }
        return "";
    }

    // Escape, pressed again while the program runs on; its result.
    ProcessResult escape(ChildProcess& program, const std::string& window) {
        for (int attempt = 0; attempt < 3 && program.running(); ++attempt) {
            session.display().typeInto(window, {"Escape"});
            for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end && program.running();) {
            }
        }
        return finished(program.finish(30));
    }

    static ProcessResult finished(ProcessResult result) {
        result.err = unixLines(result.err);
        return result;
    }

    // The box named `title` answered with Enter, again while it stays.
    ProcessResult answerBox(ChildProcess& program, const std::string& title) {
        const PrivateDisplay& display = session.display();
        const std::string box = display.waitForProcessWindow(program.pid(), title, 90);
        EXPECT_FALSE(box.empty()) << "no box " << title << "; stderr: " << program.errSoFar();
        if (!box.empty()) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            savePng(capture(display, 0), outputFolder() + "/wine_script_box.png");
            for (int attempt = 0; attempt < 3 && program.running(); ++attempt) {
                display.typeInto(box, {"Return"});
                for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end && program.running();) {
                }
            }
        }
        return finished(program.finish(30));
    }

    // The show from Launch until it has run `showSeconds` of wall time past its loading,
    // fullscreen, or windowed at 640x480 when the dialog's choices say so.
    void playUntil(ChildProcess& program, ShowWatch& watch, double showSeconds, bool windowed640 = false) {
        const std::vector<int> choices = windowed640 ? std::vector<int>{k640x480, kWindowed} : std::vector<int>{};
        ASSERT_TRUE(launch(program, choices)) << "no setup dialog, or Launch did nothing; stderr: " << program.errSoFar();
        showWindow = windowed640 ? showWindowSized(program, 640, 480) : showWindowSized(program);
        ASSERT_FALSE(showWindow.empty()) << "no show window of the size chosen; stderr: " << program.errSoFar();
        ASSERT_TRUE(watch.watch(session.display(), 180, [&] { return watch.started() || !program.running(); }));
        ASSERT_TRUE(watch.started()) << "the show never started; stderr: " << program.errSoFar();
        std::printf("loading took %.1f s from the click on Launch\n", secondsBetween(launched_, watch.start()));
        const auto until = watch.start() + std::chrono::duration<double>(showSeconds);
        watch.watch(session.display(), showSeconds + 5, [&] { return Clock::now() > until || !program.running(); });
        ASSERT_TRUE(program.running()) << program.errSoFar();
    }

    WineSession session;
    TempFolder scratch{"vantle-wine-show"};
    BaseUnits units;
    std::string programs;  // the zip unpacked: vantle.exe and DATA beside it
    std::string showWindow;
    Clock::time_point launched_;
};

// DATA beside vantle.exe; the working folder has none.
TEST_F(WineShow, LaunchStartsTheShowFullscreenAtTheWallClocksPaceAndEscapeEndsIt) {
    ChildProcess program(session.request(programs + "/vantle.exe", scratch.path()));
    ASSERT_TRUE(launch(program)) << "no setup dialog, or Launch did nothing; stderr: " << program.errSoFar();
    showWindow = showWindowSized(program);
    ASSERT_FALSE(showWindow.empty()) << "no fullscreen show window; stderr: " << program.errSoFar();

    ShowWatch watch;
    ASSERT_TRUE(watch.watch(session.display(), 240, [&] { return watch.cityShown() || !program.running(); }))
        << "timed out; stderr: " << program.errSoFar();
    ASSERT_TRUE(program.running()) << program.errSoFar();
    ASSERT_TRUE(watch.cityShown()) << "show started: " << watch.started();
    EXPECT_TRUE(savePng(watch.brightShot(), outputFolder() + "/wine_show_fullscreen.png"));

    // 50000 ms of show time against the wall clock: some rate within 1 % of it fits what
    // the screenshots saw (each end lies between two of them, and a frame's drawing).
    const double least = watch.leastSecondsToCity(), most = watch.mostSecondsToCity();
    std::printf("show time 50.000 s took %.3f to %.3f s of wall time (rate %.4f to %.4f; %d "
                "screenshots, longest gap %.3f s)\n",
                least, most, 50.0 / most, 50.0 / least, watch.screenshots(), watch.gapSeconds());
    EXPECT_LE(50.0 / most, 1.01) << "the show runs fast";
    EXPECT_GE(50.0 / least, 0.99) << "the show runs slow";

    // Black bars left and right of the picture, which reaches both of its edges.
    EXPECT_EQ(watch.leftmost(), kPictureLeft);
    EXPECT_EQ(watch.rightmost(), kPictureRight - 1);

    ProcessResult result = escape(program, showWindow);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("[Oh my god!]"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("SHUTDOWN ERROR"), std::string::npos) << result.err;
}

// vantle.exe alone in a folder: no DATA there or in the working folder. The box is the
// real one, answered with Enter.
TEST_F(WineShow, WithoutDataTheScriptBoxEndsItWithExitStatusZero) {
    const std::string alone = scratch.path() + "/alone";
    std::filesystem::create_directory(alone);
    std::filesystem::copy_file(programs + "/vantle.exe", alone + "/vantle.exe");
    ChildProcess program(session.request(alone + "/vantle.exe", scratch.path()));
    ASSERT_TRUE(launch(program)) << "stderr: " << program.errSoFar();
    ProcessResult result = answerBox(program, "^Oh my god!$");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find(kScriptBox), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("vantle: no readable demo.script in DATA, "), std::string::npos) << result.err;
}

// VANTLE_DATA, a Windows path here, names the one folder looked at, though DATA lies beside
// the program; its box answers itself.
TEST_F(WineShow, VantleDataNamingAnEmptyFolderGivesTheScriptBox) {
    const std::string empty = scratch.path() + "/empty";
    std::filesystem::create_directory(empty);
    ChildProcess program(session.request(programs + "/vantle.exe", scratch.path(),
                                         {{"VANTLE_DATA", "Z:" + empty}, {"VANTLE_MESSAGEBOX", "yes"}}));
    ASSERT_TRUE(launch(program)) << "stderr: " << program.errSoFar();
    ProcessResult result = finished(program.finish(60));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("vantle: no readable demo.script in Z:" + empty + "\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(kScriptBox), std::string::npos) << result.err;
}

// The damaged DATA of the Linux test in the working folder, which comes before the DATA
// beside the program: the pictures are refused while loading and the show plays, here in
// a window of the size the dialog's radio button chose (the dialog's choices reach it).
TEST_F(WineShow, PicturesThatClaimTooManyPixelsAreRefusedAndTheShowPlays) {
    const std::filesystem::path here = std::filesystem::current_path();
    ASSERT_TRUE(writeDamagedData(programs + "/DATA", scratch.path()));
    std::filesystem::current_path(here);  // the writer works in the folder it fills
    ChildProcess program(session.request(programs + "/vantle.exe", scratch.path(),
                                         {{"VANTLE_MESSAGEBOX", "yes"}}));
    ShowWatch watch;
    playUntil(program, watch, 5, /*windowed640=*/true);
    ProcessResult result = escape(program, showWindow);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* line : {"JPEG picture of 60000 x 60000 pixels is too large",
                             "JPEG picture of 512 x 16385 pixels is too large",
                             "[wot da hell ?] error loading textures !"})
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
    EXPECT_EQ(result.err.find("[Oh my god!]"), std::string::npos) << result.err;
}

class WineShowWithoutSound : public WineShow {
protected:
    WineShowWithoutSound() : WineShow(SoundDevice::Absent) {}
};

// The zip unpacked into a folder named with letters beyond ASCII, started from elsewhere:
// DATA is found beside the program. No sound device: the music cannot open and the show
// plays silently, its picture moving on past the music's start.
TEST_F(WineShowWithoutSound, PlaysFromAFolderWithANonAsciiName) {
    const std::string folder = scratch.path() + "/Zo\u00eb's Demos/Vantle \u00e9t\u00e9";
    ASSERT_TRUE(unpackZip(folder));
    ChildProcess program(session.request(folder + "/vantle.exe", scratch.path()));
    ShowWatch watch;
    playUntil(program, watch, kMusicStartSeconds + 3);
    std::printf("without a sound device: %d of %d screenshots changed after the music's start\n",
                watch.changesAfterMusicStart(), watch.screenshots());
    EXPECT_GE(watch.changesAfterMusicStart(), 3) << "the picture stands still";
    ProcessResult result = escape(program, showWindow);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* absent : {"no readable demo.script", "[Oh my god!]", "[wot da hell ?]", "SHUTDOWN ERROR"})
        EXPECT_EQ(result.err.find(absent), std::string::npos) << absent << "\n" << result.err;
}

}  // namespace

namespace {

// vantle-capture.exe unpacked into a folder named in Greek, outside code page 1252, finds
// its music there (DATA beside it) and writes its stills and sound into folders named in
// Greek and Japanese (made as it goes); a sheet in a folder that does not exist, named with
// backslashes, is refused before anything is drawn.
TEST_F(WineShowWithoutSound, CaptureReadsAndWritesInFoldersNamedOutsideTheCodePage) {
    const std::string greek = scratch.path() + "/\u03a0\u03b1\u03c1\u03ac\u03c3\u03c4\u03b1\u03c3\u03b7";
    ASSERT_TRUE(unpackZip(greek));
    const std::string stills = "\u03ba\u03b1\u03c1\u03ad/\u5199\u771f";
    ProcessRequest request = session.request(greek + "/vantle-capture.exe", greek, {}, 300);
    request.argv.insert(request.argv.end(), {"--at", "4500", "--fps", "10", "--size", "160x120", "--out", stills,
                                             "--audio", "\u03bc\u03bf\u03c5\u03c3\u03b9\u03ba\u03ae.wav", "--quiet"});
    ProcessResult result = runProcess(request);
    EXPECT_EQ(result.exitCode, 0) << unixLines(result.err);
    std::error_code error;
    EXPECT_GT(std::filesystem::file_size(greek + "/" + stills + "/4500.png", error), 0u) << error.message();
    // The music starts 3.6 s into the show: the track is silent before and sounds after.
    std::ifstream wav(greek + "/\u03bc\u03bf\u03c5\u03c3\u03b9\u03ba\u03ae.wav", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    const std::size_t sounding = std::count_if(bytes.begin() + 44, bytes.end(), [](char c) { return c != 0; });
    std::printf("the sound track: %zu bytes, %zu not zero\n", bytes.size() - 44, sounding);
    EXPECT_GT(sounding, 1000u) << "the music was not found";

    ProcessRequest sheet = session.request(greek + "/vantle-capture.exe", greek, {}, 60);
    sheet.argv.insert(sheet.argv.end(), {"--sheet", "C:\\no such folder\\\u03c6\u03cd\u03bb\u03bb\u03bf.png"});
    result = runProcess(sheet);
    EXPECT_EQ(result.exitCode, 1) << unixLines(result.err);
    EXPECT_NE(unixLines(result.err).find("cannot write C:\\no such folder\\"), std::string::npos) << result.err;
}

}  // namespace
