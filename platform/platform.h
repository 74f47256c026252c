// The show's one door to the operating system: window and GL context, events, message
// boxes, the 1 ms timer, paths, calendar time and the setup dialog. Nothing above
// platform/ includes SDL or GTK; audio has its own header, platform/audio.h.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// ---- Message boxes --------------------------------------------------------------

enum class BoxButtons { Ok, YesNo };
enum class BoxIcon { None, Exclamation, Information, Error };
enum class BoxAnswer { Ok, Yes, No };

// A modal box with no owner window; waits for the answer. When VANTLE_MESSAGEBOX is
// "yes" or "no" it prints the title and text on one line of stderr and answers at once
// (Ok for a box without a choice). Without a display it prints the same line and
// answers Ok or No.
BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                     BoxIcon icon);

// ---- Paths ----------------------------------------------------------------------

// Turns a Windows-style relative path ("DATA\TEX.ZIP") into one that exists on a
// case-sensitive file system ("DATA/tex.zip"): backslashes become slashes and each
// component that does not exist as written is matched without regard to case.
// Components that match nothing are kept as written, so the result names a missing file.
std::string resolvePath(const std::string& path);

// ---- Calendar time --------------------------------------------------------------

// Seconds since 1970 (seeds the show's random generator). A fixed value can be set for
// unattended, repeatable runs; a negative value goes back to the real clock.
std::int64_t calendarTimeSeconds();
void setFixedCalendarTime(std::int64_t seconds);

}  // namespace platform
