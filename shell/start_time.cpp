// The frames before a start time and the music placed at it.
#include "shell/start_time.h"

#include <cstdlib>

#include "platform/audio.h"
#include "shell/driver.h"
#include "shell/frame_clock.h"
#include "shell/frame_schedule.h"
#include "shell/render_window.h"
#include "shell/timeline.h"

std::int64_t firstFrameOf(const StartTime& start) { return firstFrameFrom(start.rate, start.ms); }

std::int64_t firstFrameMsOf(const StartTime& start) { return frameTimeMs(start.rate, firstFrameOf(start)); }

// A frame is drawn unseen while its time is below the first frame of the rate at or after the
// moment. That first frame is therefore drawn seen.
bool beforeStart(const StartTime& start, int elapsedMs) { return elapsedMs < firstFrameMsOf(start); }

void drawUnseenBeforeStart(const StartTime& start, int elapsedMs) {
    renderWindow().picture.unseen = beforeStart(start, elapsedMs);
}

// Accepts digits, then optionally a point and 1 to 3 decimals, and nothing else; more than 6 whole
// digits are refused. The decimals are padded to three before adding, so "83.5" gives 83000 + 500
// = 83500 ms. "", "83.", ".5" and "83.5000" are refused, and a leading '-' gets its own message.
bool readStartSeconds(const std::string& name, const std::string& text, int& ms, std::string& error) {
    const std::string takes = name + " takes seconds from the beginning of the show, as 83.5";
    if (!text.empty() && text[0] == '-') {
        error = name + ": a moment before the beginning of the show; " + takes;
        return false;
    }
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    std::size_t decimals = 0;
    if (digits < text.size() && text[digits] == '.') {
        while (digits + 1 + decimals < text.size() && text[digits + 1 + decimals] >= '0' &&
               text[digits + 1 + decimals] <= '9')
            ++decimals;
        if (decimals == 0 || digits + 1 + decimals != text.size() || decimals > 3) digits = 0;
    } else if (digits != text.size()) {
        digits = 0;
    }
    if (digits == 0 || digits > 6) {
        error = name + ": not a number of seconds; " + takes;
        return false;
    }
    long long value = std::atoll(text.substr(0, digits).c_str()) * 1000;
    std::string fraction = decimals ? text.substr(digits + 1) : "";
    fraction.resize(3, '0');
    value += std::atoll(fraction.c_str());
    // The limit is shown in seconds with one decimal: 166500 gives "166.5 s".
    if (value > Timeline::kEndMs) {
        error = name + ": a moment past the end of the show (" + std::to_string(Timeline::kEndMs / 1000) + "." +
                std::to_string(Timeline::kEndMs % 1000 / 100) + " s)";
        return false;
    }
    ms = static_cast<int>(value);
    return true;
}

// musicStarted is forced true so that runFrame, through startMusicWhenDue, starts no music during
// the frames before the moment. The loop stops before the first scheduled frame that is not before
// the moment and leaves that frame to the live clock.
void runFramesBeforeStart(const StartTime& start, const std::function<void(int elapsedMs)>& between) {
    FrameClock& clock = frameClock();
    Timeline& line = timeline();
    RenderWindow& window = renderWindow();
    Show& current = show();
    // The music is placed at the moment, not started by the frames before it.
    const bool musicDue = current.options.sound && start.ms >= Timeline::kMusicStartMs;
    line.musicStarted = true;
    clock.startManual();
    FrameSchedule schedule;
    schedule.rate = start.rate;
    for (;;) {
        const int next = schedule.nextFrameMs();
        if (!beforeStart(start, schedule.elapsed)) break;
        clock.advanceManual(next);
        drawUnseenBeforeStart(start, schedule.elapsed);
        window.beginPicture();
        runFrame();
        window.placePicture();
        if (between) between(schedule.elapsed);
    }
    window.picture.unseen = false;
    // The music first: decoding it up to its point takes a while, and the clock starts after.
    line.musicStarted = musicDue;
    if (musicDue) {
        platform::audio::setVolume(line.volume);
        // The music starts at the moment's offset into it, e.g. a start of 83500 ms plays from
        // 79900 ms.
        current.music.play(start.ms - Timeline::kMusicStartMs);
    }
    // This reads the manual clock's time before start() replaces it; previous then makes the first
    // live frame step from the last unseen frame.
    const int lastDrawn = clock.elapsedMs();
    clock.start(start.ms);
    clock.previous = lastDrawn;  // the first frame after the moment steps on from the last before it
}
