// The contact sheet's type: DejaVu Sans at 13 pixels, one coverage bitmap per printable
// ASCII character. make_label_type draws them with cairo when the Linux build runs and
// writes them out as data (label_glyphs.cpp), so the capture tool draws its labels
// without cairo on every platform.
#pragma once

struct LabelGlyph {
    int left = 0;          // the bitmap's left column, from the pen
    int top = 0;           // its top row, from the baseline (negative: above it)
    int width = 0;
    int height = 0;
    float advance = 0;     // how far the pen moves, in pixels
    const unsigned char* coverage = nullptr;  // width x height, 0..255, top row first
};

constexpr int kLabelTypeSize = 13;  // pixels

// The glyph of `c`; null outside printable ASCII.
const LabelGlyph* labelGlyph(char c);
