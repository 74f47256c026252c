// What the web platform layer shares between its files and with the web program: the
// page's side of the show (its setup form, its status line, the frames handed to tests)
// and the timers that run when the show hands control back to the browser.
#pragma once

#include <cstdint>
#include <string>

namespace platform::web {

// Runs the calls of periodic timers that have come due by the timers' clock (catching up
// on any that a long frame delayed); the message loop calls it on every turn.
void runDueTimers();

// The timers' clock in ms: the wall clock's pace, locked to the sound heard while the music
// plays (sound_clock_web.cpp).
double timerClockMs();
// The music starts now, on the timers' clock as last read; or, for music placed part way in
// (decoded up to its point meanwhile), as it reads now.
void noteMusicStart(bool placed = false);
// A frame has been drawn (and goes to the screen): how long the drawing took since the clock
// was last read.
void noteFrameDrawn();

// The sample rate the page asks its audio output for; it asks on the viewer's Launch click.
void askSoundRate(int frequency);
// The music heard so far, in ms (negative before its first sample is heard); NaN when no
// music plays or the output does not say. Tops the page's ring of sound blocks up.
double heardMusicMs();
// The viewer paused the show, or the page's sound output has played and stands still now
// (the browser suspended it, or the page did while hidden): the timers' clock holds until
// it goes on.
bool soundHolds();

// Starts taking the page's key, unload and WebGL context events into the message queue.
void listenForEvents();
// Drops every message waiting, and the page's asking to end the show: a new window opens.
void forgetEvents();

// The query of the page's address as the browser has it ("?at=3000&fps=30", or empty).
std::string pageQuery();
// Its fragment ("#t=83.5", or empty).
std::string pageFragment();
// Hands control back to the browser for a moment when it has not had it for a while (a
// run of frames drawn without being shown), so the page goes on answering.
void keepPageAnswering();
// Tells the page that its address asks for something the show cannot use, and why.
void reportRejectedAddress(const std::string& error);

// Tells the page how far the show is (for its status line and the tests).
void reportProgress(int elapsedMs, int state, long frames);
// Tells the page how far the frames drawn unseen before a linked moment have come.
void reportGoingTo(int elapsedMs, int startMs);
// Hands an RGB frame (top row first) drawn at show time `ms` to the page.
void handFrame(int ms, int width, int height, const std::uint8_t* rgb);
// Tells the page that the show has ended and with which exit code.
void reportEnd(int exitCode);

}  // namespace platform::web
