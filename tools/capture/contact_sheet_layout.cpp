// The contact sheet's page, drawn into RGB bytes.
#include "tools/capture/contact_sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "tools/capture/label_type.h"

namespace {

// Gap between cells, and the margin round the page's edges.
constexpr int kPad = 10;
// Band under each cell that holds its label; it is part of each row's height.
constexpr int kLabelHeight = 22;
constexpr int kBaseline = 16;  // of a label, below its cell

// A colour level 0..1 as an 8-bit channel, as cairo turns its colours into pixels.
std::uint8_t channel(double level) { return static_cast<std::uint8_t>(static_cast<int>(level * 65535 + 0.5) >> 8); }

// `rgb` (width x height) scaled to outWidth x outHeight, each pixel the mean of the part of
// the picture it covers; works in one direction at a time.
std::vector<std::uint8_t> scaled(const std::vector<std::uint8_t>& rgb, int width, int height, int outWidth,
                                 int outHeight) {
    // Rows shrunk or grown sideways first, then columns.
    std::vector<float> across(static_cast<std::size_t>(outWidth) * height * 3, 0.0f);
    // Source columns per output column. With width 1920 and outWidth 200 it is 9.6, so column 1
    // covers 9.6 to 19.2. Source column 9 weighs 0.4/9.6, columns 10 to 18 weigh 1/9.6 each, and
    // column 19 weighs 0.2/9.6, so the weights add up to 1.
    const double stepX = static_cast<double>(width) / outWidth;
    for (int x = 0; x < outWidth; ++x) {
        const double from = x * stepX, to = from + stepX;
        // The sx < width test stops the loop when rounding pushes `to` just past the last column.
        for (int sx = static_cast<int>(from); sx < width && sx < to; ++sx) {
            const float weight = static_cast<float>((std::min<double>(sx + 1, to) - std::max<double>(sx, from)) / stepX);
            for (int y = 0; y < height; ++y)
                for (int c = 0; c < 3; ++c)
                    across[(static_cast<std::size_t>(y) * outWidth + x) * 3 + c] +=
                        weight * rgb[(static_cast<std::size_t>(y) * width + sx) * 3 + c];
        }
    }
    // The second pass reads the float sums of the first, so rounding happens only once, here.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 3);
    const double stepY = static_cast<double>(height) / outHeight;
    for (int y = 0; y < outHeight; ++y) {
        const double from = y * stepY, to = from + stepY;
        for (int x = 0; x < outWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int sy = static_cast<int>(from); sy < height && sy < to; ++sy)
                    sum += static_cast<float>((std::min<double>(sy + 1, to) - std::max<double>(sy, from)) / stepY) *
                           across[(static_cast<std::size_t>(sy) * outWidth + x) * 3 + c];
                // Weights that add up to slightly over 1 can push the sum past 255, so it is
                // clamped after rounding.
                out[(static_cast<std::size_t>(y) * outWidth + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
            }
    }
    return out;
}

// The smaller of the two ratios makes the tile fit both ways. A 213x120 tile in a 200x112 cell
// scales by 0.933 to 199x112, and so sits 0 pixels in from the left.
void place(SheetPage& page, const SheetTile& tile, int left, int top, int cellWidth, int cellHeight) {
    // An empty tile is skipped, which also avoids dividing by a zero size.
    if (tile.width <= 0 || tile.height <= 0) return;
    const double scale = std::min(static_cast<double>(cellWidth) / tile.width, static_cast<double>(cellHeight) / tile.height);
    // At least one pixel each way, so `scaled` never divides by a zero output size.
    const int width = std::max(1, static_cast<int>(std::lround(tile.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(tile.height * scale)));
    const std::vector<std::uint8_t> pixels = scaled(tile.rgb, tile.width, tile.height, width, height);
    // Halving the spare space centres the tile; an odd spare pixel goes to the right or the
    // bottom.
    left += (cellWidth - width) / 2;
    top += (cellHeight - height) / 2;
    // Rows are copied straight in without clipping; the page is sized from the cell grid, so a
    // centred tile always lies inside it.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(y) * width * 3], width * 3,
                    &page.rgb[(static_cast<std::size_t>(top + y) * page.width + left) * 3]);
}

// `text` with its baseline at `baseline`, starting at `left`, in `level` grey over the page.
void write(SheetPage& page, const std::string& text, int left, int baseline, std::uint8_t level) {
    // The pen is kept as a double because advances are fractional; rounding each glyph's start
    // separately keeps the spacing from drifting.
    double pen = left;
    for (char c : text) {
        const LabelGlyph* glyph = labelGlyph(c);
        // A character with no glyph is skipped and does not move the pen.
        if (!glyph) continue;
        const int x0 = static_cast<int>(std::lround(pen)) + glyph->left, y0 = baseline + glyph->top;
        for (int y = 0; y < glyph->height; ++y)
            for (int x = 0; x < glyph->width; ++x) {
                const int px = x0 + x, py = y0 + y;
                // Pixels outside the page are clipped, so a long label may run off the right edge.
                if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
                const int cover = glyph->coverage[y * glyph->width + x];
                std::uint8_t* pixel = &page.rgb[(static_cast<std::size_t>(py) * page.width + px) * 3];
                // Coverage 255 gives `level` and 0 keeps the page, and +127 rounds the division.
                // With level 242, cover 128 and a pixel of 59, the result is (30976 + 7493 + 127)
                // / 255 = 151.
                for (int ch = 0; ch < 3; ++ch) pixel[ch] = static_cast<std::uint8_t>((level * cover + pixel[ch] * (255 - cover) + 127) / 255);
            }
        pen += glyph->advance;
    }
}

}  // namespace

// Rows are a ceiling division, so `columns` must be above zero. With 20 tiles in 8 columns of
// 200x112 there are 3 rows, on a page 1690 wide and 442 high.
SheetPage layOutContactSheet(const std::vector<SheetTile>& tiles, int columns, int cellWidth, int cellHeight) {
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    SheetPage page;
    page.width = columns * (cellWidth + kPad) + kPad;
    page.height = rows * (cellHeight + kLabelHeight + kPad) + kPad;
    page.rgb.resize(static_cast<std::size_t>(page.width) * page.height * 3);
    const std::uint8_t background[3] = {channel(0.23), channel(0.23), channel(0.25)};
    // Each byte takes the channel picked by i % 3, since the bytes run R, G, B.
    for (std::size_t i = 0; i < page.rgb.size(); ++i) page.rgb[i] = background[i % 3];
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Tile i goes in column i % columns and row i / columns.
        const int left = kPad + static_cast<int>(i % columns) * (cellWidth + kPad);
        const int top = kPad + static_cast<int>(i / columns) * (cellHeight + kLabelHeight + kPad);
        place(page, tiles[i], left, top, cellWidth, cellHeight);
        // The label's baseline is kBaseline below the cell, inside the kLabelHeight band.
        write(page, tiles[i].label, left, top + cellHeight + kBaseline, channel(0.95));
    }
    return page;
}
