// The show's picture and where it is shown. The show draws a picture of the chosen size
// (the dialog's 320x240 ... 1024x768, a capture's 4:3 picture); the picture is then scaled
// with its shape kept into the middle of the output (a window, a whole display, a video
// frame) with black bars at the sides or top and bottom.
//
// A picture shown larger or smaller than its size is drawn into an offscreen framebuffer
// (RGBA8 colour and a depth buffer as deep as the window's), so every GL call of the scenes
// draws into it unchanged, and placing it is one scaling copy (linear filtering) into the
// output's back buffer. A picture shown at its own size is drawn straight into its place
// in the output (viewport and scissor): the same pixels, only moved by the bars, with no
// copy; so is every picture when the driver has no framebuffer objects, at the size of its
// place. Only calls that desktop GL 3.0 (GL_ARB_framebuffer_object) and OpenGL ES 3 share
// are used, fetched by name from the current context.
#pragma once

// A rectangle of the output in pixels: x from the left edge, y from the bottom edge, as GL
// counts window coordinates.
struct PicturePlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const PicturePlacement& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The picture scaled as large as the output allows with its shape kept (sizes rounded to
// whole pixels), centred; the odd pixel of a bar goes to the right or the top. Empty for an
// empty picture or output.
PicturePlacement picturePlacement(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// The largest picture of exactly 4:3 (a multiple of 4 by the same multiple of 3) inside
// width x height; 0 x 0 when none fits.
void largestFourByThree(int width, int height, int& pictureWidth, int& pictureHeight);

struct PictureFrame {
    int width = 0, height = 0;  // the picture's size in pixels
    unsigned framebuffer = 0;   // 0: the driver has no framebuffer objects
    unsigned colour = 0, depth = 0;
    bool scaled = false;        // the picture being drawn goes into the framebuffer
    PicturePlacement placed;    // where the picture goes in the output

    // Makes the picture's framebuffer in the current context, `depthBits` deep (16 or
    // more). False, with nothing made, when the driver has no framebuffer objects or cannot
    // complete one; pictures are then drawn in the output.
    bool create(int pictureWidth, int pictureHeight, int depthBits);
    // Releases the framebuffer (the context must still be current).
    void release();
    // Before a picture is drawn in an output of outputWidth x outputHeight: binds the
    // framebuffer with a viewport over it, or, for a picture drawn in the output, clears the
    // bars black and limits drawing to the placed rectangle (viewport and scissor). The
    // picture owns the viewport and the scissor: the show sets the first once, at the
    // window's creation, and never uses the second.
    void beginPicture(int outputWidth, int outputHeight);
    // Puts a finished picture of the framebuffer into the output's back buffer: black bars
    // and the picture scaled into the middle. The framebuffer is bound for drawing again
    // afterwards and every other GL setting is as before. Nothing to do for a picture
    // drawn in the output.
    void place(int outputWidth, int outputHeight);
    // Binds the picture (its framebuffer, or the output's back buffer) or the output's back
    // buffer for glReadPixels.
    void bindPictureForReading() const;
    void bindOutputForReading() const;
    // Where the picture lies in what bindPictureForReading binds.
    PicturePlacement pictureArea() const {
        return scaled ? PicturePlacement{0, 0, width, height} : placed;
    }
};
