// The clock the page's timers count by, and so the show's clock. It keeps the wall
// clock's pace until the music plays; while the music plays it is the time of the music's
// sample that is heard when the next picture reaches the screen: the music's start on this
// clock, plus the music heard so far, plus the time a frame takes to draw (the median of
// the last few, so one slow frame does not move it). A slow frame so drops pictures and
// never moves the music, and a starved output holds the picture until the sound goes on.
// When the music stops, the clock goes on at the wall clock's pace from where it stood.
// While the sound output stands still (suspended by the browser or by a hidden page), or the
// viewer paused the show, the clock stands still, music or not, and goes on from there.
#include "platform/web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::web {
namespace {

struct SoundClock {
    double offsetMs = 0;          // this clock minus the wall clock
    double lastMs = 0;            // this clock at its last reading
    double lastWallMs = 0;        // the wall clock then
    double musicStartMs = NAN;    // this clock when the music started
    std::array<double, 5> drawMs{};  // the last frames' drawing times, in a circle
    int drawn = 0;
};

SoundClock clock;

double frameLeadMs() {
    const int count = std::min<int>(clock.drawn, static_cast<int>(clock.drawMs.size()));
    if (count == 0) return 0;
    std::array<double, 5> sorted = clock.drawMs;
    std::sort(sorted.begin(), sorted.begin() + count);
    return sorted[count / 2];
}

}  // namespace

double timerClockMs() {
    const double heard = heardMusicMs();  // asked on every turn: it also feeds the sound
    const double wall = emscripten_get_now();
    if (soundHolds())
        clock.offsetMs = clock.lastMs - wall;
    else if (!std::isnan(clock.musicStartMs) && !std::isnan(heard))
        clock.offsetMs = clock.musicStartMs + heard + frameLeadMs() - wall;
    clock.lastWallMs = wall;
    clock.lastMs = wall + clock.offsetMs;
    return clock.lastMs;
}

void noteMusicStart(bool placed) {
    clock.musicStartMs = placed ? emscripten_get_now() + clock.offsetMs : clock.lastMs;
}

void noteFrameDrawn() {
    clock.drawMs[clock.drawn % clock.drawMs.size()] = emscripten_get_now() - clock.lastWallMs;
    ++clock.drawn;
}

}  // namespace platform::web
