// Frames at chosen times: each read back once, when the capture draws it.
#include "tools/capture/chosen_times_sink.h"

#include <algorithm>

#include "shell/frame_readback.h"

// Frames before times[next] pass untouched, a frame exactly on it is read and handed on, and one
// past it fails. With times {0, 500} and next 1, a frame at 480 passes, 500 is taken and 520
// fails.
bool ChosenTimesSink::takeFrame(const CapturedFrame& frame, std::string& error) {
    if (next >= times.size() || frame.elapsedMs < times[next]) return true;
    if (frame.elapsedMs > times[next]) {
        error = "no frame was drawn at " + std::to_string(times[next]) + " ms";
        return false;
    }
    readFrameRgb(frame.width, frame.height, rgb);
    if (!takeChosenFrame(frame, error)) return false;
    ++next;
    return true;
}

// Only the times not yet taken are searched, and they stay sorted, so a time already taken reads
// false.
bool ChosenTimesSink::wantsPicture(int elapsedMs) const {
    return std::binary_search(times.begin() + static_cast<std::ptrdiff_t>(next), times.end(), elapsedMs);
}
