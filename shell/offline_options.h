// The strict readers of what an offline run of the show is asked for: show times, frame
// size, frame rate and seed. The capture tool reads its command line with them and the
// page reads its address with them, so both take and refuse exactly the same texts. Each
// reader names the option it reads (`--size`, `size`) in its message, and ends it with the
// text it refuses (`, not "800x600abc"`) unless `quoteRefused` is false: the page never
// repeats its visitor's text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/frame_rate.h"

// Digits only (no sign, no spaces, at most 18 of them), from `low` to `high`; 64 bits
// wide everywhere (a long has 32 in WebAssembly).
bool parseWholeNumber(const std::string& text, long long low, long long high, long long& value);

constexpr int kLargestFrameSide = 8192;

// WIDTHxHEIGHT with each side from 16 to `largestSide`, or a 4:3 size by its lines: 480p,
// 600p, 720p, 1080p.
bool parseFrameSizeOption(const std::string& name, const std::string& text, int& width, int& height,
                          std::string& error, int largestSide = kLargestFrameSide, bool quoteRefused = true);
// A frame rate as parseFrameRate reads it.
bool parseFrameRateOption(const std::string& name, const std::string& text, FrameRate& rate,
                          std::string& error, bool quoteRefused = true);
// The calendar time that seeds the random generator: 0 to 4294967295.
bool parseSeedOption(const std::string& name, const std::string& text, unsigned& seed,
                     std::string& error, bool quoteRefused = true);
// Show times in ms separated by commas, appended to `times`, which comes back sorted and
// without repeats; at most `most` different times in all.
bool parseShowTimesOption(const std::string& name, const std::string& text, std::size_t most,
                          std::vector<int>& times, std::string& error, bool quoteRefused = true);
