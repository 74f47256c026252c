// The sink behind --sheet: the whole show on one page, one small tile every so many ms of
// show time, each labelled with its time and the timeline state it was drawn in. Each tile
// is the first frame of the frame rate at or after its time, so the sheet adds no frame
// to the run (a video made in the same run stays as it would be alone).
#include <algorithm>
#include <cstdio>

#include "shell/timeline.h"
#include "tools/capture/chosen_times_sink.h"
#include "tools/capture/contact_sheet_layout.h"
#include "tools/capture/output_path.h"
#include "tools/capture/png_file.h"

namespace {

constexpr int kTileWidth = 200;
constexpr int kColumns = 8;

// The frame shrunk by a whole factor, each pixel the mean of the block it stands for, so
// that the sheet keeps a small copy of every tile until the end of the show.
SheetTile shrunk(const std::vector<std::uint8_t>& rgb, int width, int height) {
    const int factor = std::max(1, width / kTileWidth);
    SheetTile tile;
    tile.width = width / factor;
    tile.height = height / factor;
    tile.rgb.assign(static_cast<std::size_t>(tile.width) * tile.height * 3, 0);
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += rgb[(static_cast<std::size_t>(y * factor + dy) * width + x * factor + dx) * 3 + channel];
                tile.rgb[(static_cast<std::size_t>(y) * tile.width + x) * 3 + channel] =
                    static_cast<std::uint8_t>(sum / (factor * factor));
            }
    return tile;
}

std::string tileLabel(int elapsedMs, int state) {
    char label[64];
    std::snprintf(label, sizeof label, "%d.%03d s   state %d", elapsedMs / 1000, elapsedMs % 1000, state);
    return label;
}

struct ContactSheetSink : ChosenTimesSink {
    std::string path;
    std::vector<SheetTile> tiles;
    int tileHeight = 0;

    bool takeChosenFrame(const CapturedFrame& frame, std::string&) override {
        tiles.push_back(shrunk(rgb, frame.width, frame.height));
        tiles.back().label = tileLabel(frame.elapsedMs, frame.drawnState);
        tileHeight = kTileWidth * frame.height / frame.width;
        return true;
    }
    // The sheet is written at the end of the show: a folder it cannot be written in is
    // found before the show loads.
    bool prepare(std::string& error) override { return checkOutputPath(path, error); }
    // Frames the frame rate draws anyway; the last may fall just after the end of the show,
    // which the show still draws.
    std::vector<int> stops() const override { return {}; }
    bool finish(std::string& error) override {
        if (tiles.empty()) return true;
        const SheetPage page = layOutContactSheet(tiles, kColumns, kTileWidth, tileHeight);
        return writePngRgb(path, page.width, page.height, page.rgb, error);
    }
};

}  // namespace

std::unique_ptr<FrameSink> makeContactSheetSink(const std::string& path, int everyMs, const FrameRate& rate) {
    auto sink = std::make_unique<ContactSheetSink>();
    sink->path = path;
    for (int time = 0; time <= Timeline::kEndMs; time += everyMs) {
        const int onGrid = static_cast<int>(frameTimeMs(rate, firstFrameFrom(rate, time)));
        if (sink->times.empty() || sink->times.back() != onGrid) sink->times.push_back(onGrid);
    }
    return sink;
}
