// Pictures whose headers claim far more pixels than their files hold, and a measure of
// the memory a call takes, for the tests of the picture limits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "tools/writers/byte_writer.h"
#include "tools/writers/pcx_writer.h"

// `jpeg` with the picture size in its frame header rewritten; the scan data stays that of
// the original picture. Empty when the file has no frame header.
inline std::vector<std::uint8_t> withJpegFrameSize(std::vector<std::uint8_t> jpeg, int width,
                                                   int height) {
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
        // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC): precision, height, width.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= jpeg.size()) {
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return jpeg;
        }
        at += 2 + length;
    }
    return {};
}

// A PCX file of `planes` x `bytesPerLine` by `rows` pixels by its header, followed by
// `dataBytes` bytes of single palette indices and a palette: a small file whose header
// alone decides how much memory reading it would take.
inline std::vector<std::uint8_t> pcxClaiming(int planes, int bytesPerLine, int rows,
                                             std::size_t dataBytes = 0) {
    PcxHeaderFields fields;
    fields.planes = planes;
    fields.bytesPerLine = bytesPerLine;
    fields.xmax = bytesPerLine - 1;
    fields.ymax = rows - 1;
    ByteWriter out;
    writePcxHeader(out, fields);
    const std::vector<std::uint8_t> data(dataBytes, 0x11);
    out.raw(data.data(), data.size());
    writePcxPalette(out, std::vector<std::uint8_t>(768, 0x80));
    return out.bytes;
}

// How far the process's peak resident memory rose while `work` ran, in kB. The peak is
// reset to the present size first (/proc/self/clear_refs); where the kernel refuses that,
// the rise above the earlier peak is all that can be seen.
inline long peakMemoryGrowthKb(const std::function<void()>& work) {
    auto statusKb = [](const char* field) {
        long value = 0;
        if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::strncmp(line, field, std::strlen(field)) == 0)
                    std::sscanf(line + std::strlen(field), " %ld", &value);
            std::fclose(status);
        }
        return value;
    };
    bool reset = false;
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        reset = std::fputs("5", clear) >= 0;  // the peak becomes the present size
        reset = std::fclose(clear) == 0 && reset;
    }
    const long before = statusKb(reset ? "VmRSS:" : "VmHWM:");
    work();
    return statusKb("VmHWM:") - before;
}
