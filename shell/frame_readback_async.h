// Reads the output back without waiting for the frame to be finished: the read of a frame
// goes into a pixel-buffer object, and its pixels are taken out one frame later, so the
// driver can finish drawing the frame (llvmpipe rasterises on its own threads) while the
// show's next frame is already being drawn. The pixels are those readFrameBgra gives.
#pragma once

#include <cstdint>

struct AsyncFrameReader {
    int width = 0, height = 0;
    unsigned buffers[2] = {};  // the pixel-buffer objects, used in turn
    int next = 0;              // the buffer the next read goes into
    int pending = 0;           // reads started and not yet taken (0, 1 or 2)

    // Makes the buffers in the current context for frames of width x height. False, with
    // nothing made, when the driver has no pixel-buffer objects: read with readFrameBgra.
    bool create(int frameWidth, int frameHeight);
    // Releases the buffers (the context must still be current).
    void release();
    // Starts reading the output's back buffer as it is now. At most two reads may be
    // pending: take one first.
    void start();
    // Copies the oldest read not yet taken into `bgra` (width × height × 4 bytes, bottom
    // row first), waiting for it if the driver has not finished it. False when none is
    // pending or its buffer cannot be mapped.
    bool take(std::uint8_t* bgra);
};
