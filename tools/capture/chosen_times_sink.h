// The shape of a sink that wants the frames drawn at chosen show times, read back as RGB:
// the PNG stills and the contact sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/capture/capture_run.h"

struct ChosenTimesSink : FrameSink {
    std::vector<int> times;  // sorted
    std::size_t next = 0;    // the first time not yet taken
    std::vector<std::uint8_t> rgb;

    // Reads the frame drawn at times[next] into `rgb` and hands it on; an error when the
    // capture skipped that time.
    bool takeFrame(const CapturedFrame& frame, std::string& error) override;
    bool done() const override { return next >= times.size(); }
    std::vector<int> stops() const override { return times; }
    bool wantsPicture(int elapsedMs) const override;
    int lastMs() const override { return times.empty() ? 0 : times.back(); }

    // The frame at times[next], its pixels in `rgb` (top row first).
    virtual bool takeChosenFrame(const CapturedFrame& frame, std::string& error) = 0;
};
