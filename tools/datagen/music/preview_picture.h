// Pictures of rendered music for people to look at: the waveform (peak and RMS
// envelope) above a spectrogram, with marks at given times. Written as PNG with cairo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PreviewMark {
    double seconds;
    std::string label;
};

// Draws frames [first, first + count) of interleaved stereo `samples` at `rate` Hz.
// False when the picture cannot be written.
bool writeMusicPicture(const std::string& path, const std::vector<std::int16_t>& samples,
                       int rate, std::size_t first, std::size_t count, const std::string& title,
                       const std::vector<PreviewMark>& marks);
