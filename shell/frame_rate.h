// The fixed frame rate of an offline run (the capture tool's, the page's offline mode) as
// an exact fraction, and the times that follow from it: the show clock counts whole ms, so
// frame n is drawn at floor(n × 1000 / rate) ms, while a video shows it at exactly n / rate
// s and its sound runs from sample floor(n × sample rate / rate) to the next frame's first
// sample. Every figure comes from n alone, so no remainder is lost however long the run.
#pragma once

#include <cstdint>
#include <string>

struct FrameRate {
    std::int64_t num = 60;  // frames ...
    std::int64_t den = 1;   // ... per this many seconds; the fraction is in lowest terms
};

// Whole numbers ("60"), decimals ("12.5"; "23.976", "29.97" and "59.94", the rounded
// forms of 24000/1001, 30000/1001 and 60000/1001, stand for those) and fractions
// ("60000/1001"), from above 0 up to 1000 frames per second.
bool parseFrameRate(const std::string& text, FrameRate& rate);
std::string frameRateText(const FrameRate& rate);  // "60", "60000/1001"

// The show time in ms at which frame n is drawn.
std::int64_t frameTimeMs(const FrameRate& rate, std::int64_t frame);
// The first frame drawn at or after `ms`.
std::int64_t firstFrameFrom(const FrameRate& rate, std::int64_t ms);
// The sound samples before frame n at `sampleRate`: the frame's sound is the samples from
// this to the next frame's figure.
std::int64_t samplesBefore(const FrameRate& rate, std::int64_t frame, std::int64_t sampleRate);
