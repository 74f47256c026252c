// PCX writing: header, RLE rows and the trailing palette.
#include "tools/writers/pcx_writer.h"

void writePcxHeader(ByteWriter& out, const PcxHeaderFields& fields) {
    out.u8(0x0A);  // maker
    out.u8(5);     // version 3.0 with palette
    out.u8(1);     // run-length encoding
    out.u8(8);     // bits per pixel and plane
    out.u16(0);    // Xmin
    out.u16(static_cast<std::uint16_t>(fields.ymin));
    out.u16(static_cast<std::uint16_t>(fields.xmax));
    out.u16(static_cast<std::uint16_t>(fields.ymax));
    out.u16(72);  // horizontal resolution
    out.u16(72);  // vertical resolution
    for (int i = 0; i < 48; ++i) out.u8(0);  // 16-colour palette, unused
    out.u8(fields.reserved);
    out.u8(static_cast<std::uint8_t>(fields.planes));
    out.u16(static_cast<std::uint16_t>(fields.bytesPerLine));
    out.u16(1);  // palette kind: colour
    for (int i = 0; i < 58; ++i) out.u8(0);  // screen size and filler up to 128
}

void writePcxRow(ByteWriter& out, const std::uint8_t* indices, int width, int bytesPerLine) {
    auto at = [&](int x) { return x < width ? indices[x] : std::uint8_t{0}; };
    int x = 0;
    while (x < bytesPerLine) {
        std::uint8_t value = at(x);
        int run = 1;
        while (x + run < bytesPerLine && run < 63 && at(x + run) == value) ++run;
        // A single index below 0xC0 needs no run byte; anything else is written as a run.
        if (run > 1 || value >= 0xC0) out.u8(static_cast<std::uint8_t>(0xC0 | run));
        out.u8(value);
        x += run;
    }
}

void writePcxPalette(ByteWriter& out, const std::vector<std::uint8_t>& palette) {
    out.u8(0x0C);
    for (std::size_t i = 0; i < 768; ++i) out.u8(i < palette.size() ? palette[i] : 0);
}

std::vector<std::uint8_t> encodePcx(const std::vector<std::uint8_t>& indices,
                                    const std::vector<std::uint8_t>& palette, int width,
                                    int height, int ymin) {
    if (width <= 0 || height <= 0 || indices.size() < static_cast<std::size_t>(width) * height)
        return {};
    PcxHeaderFields fields;
    fields.bytesPerLine = width + (width & 1);
    fields.ymin = ymin;
    fields.ymax = ymin + height - 1;
    fields.xmax = width - 1;
    ByteWriter out;
    writePcxHeader(out, fields);
    for (int y = 0; y < height; ++y)
        writePcxRow(out, indices.data() + static_cast<std::size_t>(y) * width, width,
                    fields.bytesPerLine);
    writePcxPalette(out, palette);
    return out.bytes;
}
