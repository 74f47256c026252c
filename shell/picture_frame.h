// The show's picture and where it is shown. The show draws a picture of the chosen size
// (the dialog's 320x240 ... 1024x768, a capture's 4:3 picture); the picture is then scaled
// with its shape kept into the middle of the output (a window, a whole display, a video
// frame) with black bars at the sides or top and bottom.
//
// A picture shown larger or smaller than its size is drawn into an offscreen framebuffer
// (RGBA8 colour and a depth buffer as deep as the window's), so every GL call of the scenes
// draws into it unchanged, and placing it is one scaling copy (linear filtering) into the
// output's back buffer. A picture shown at its own size is drawn into the output's top left
// corner, where a window of just its size would have it, and then moved into place by two
// exact copies through the framebuffer: window coordinates are computed in single
// precision, so drawing it anywhere else would move a few polygon edges by a pixel, and
// this way a capture's frame holds exactly the pixels of a capture of the picture's size.
// A picture that fills the output is drawn straight into it. Only calls that desktop GL 3.0
// (GL_ARB_framebuffer_object) and OpenGL ES 3 share are used, fetched by name from the
// current context.
//
// A driver without framebuffer objects (GL 1.1) has the picture drawn at its own size in
// the output's top left corner too; place() then copies it into a texture and draws it
// into its place as one quad with linear filtering (shell/picture_stretch.h). A picture
// shown at its own size there is drawn straight into its place, and so is one larger than
// the output, which the corner cannot hold.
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

// The texture a picture is copied into on a driver without framebuffer objects.
struct PictureTexture {
    unsigned name = 0;          // 0: none made
    int width = 0, height = 0;  // the texture's own size
};

struct PictureFrame {
    int width = 0, height = 0;  // the picture's size in pixels
    unsigned framebuffer = 0;   // 0: the driver has no framebuffer objects
    unsigned colour = 0, depth = 0;
    // Without framebuffer objects: the texture the picture is copied into (0: none, when
    // the driver has framebuffer objects or cannot hold the picture in one texture).
    PictureTexture copy;
    // Makes create() behave as on a driver without framebuffer objects (for tests).
    bool withoutFramebufferObjects = false;
    // Where the picture being drawn goes, as beginPicture chose.
    enum class Route {
        InPlace,   // straight into its place in the output
        InCorner,  // into the output's top left corner, moved into place by place()
        Scaled,    // into the framebuffer, scaled into place by place()
        CopyStretched  // without framebuffer objects: into the output's top left corner,
                       // copied into a texture and drawn into place by place()
    };
    Route route = Route::InPlace;
    PicturePlacement placed;    // where the picture goes in the output
    PicturePlacement drawnAt;   // where it is drawn: in the output, or in the framebuffer
    int outputWidth = 0, outputHeight = 0;  // the output's size when the picture began
    // A picture nobody will see (frames a capture draws only for the show's state to move
    // on): drawn into a single pixel, so every GL call and all state are the same but
    // almost nothing is filled, and not placed.
    bool unseen = false;

    // Makes the picture's framebuffer in the current context, `depthBits` deep (16 or
    // more). False, with no framebuffer made, when the driver has no framebuffer objects or
    // cannot complete one; pictures are then drawn in the output, and the texture they are
    // copied into is made instead.
    bool create(int pictureWidth, int pictureHeight, int depthBits);
    // Releases the framebuffer or the texture (the context must still be current).
    void release();
    // Before a picture is drawn in an output of width x height: chooses the route, binds
    // what the picture is drawn into and limits drawing to where it is drawn (viewport, and
    // the scissor test in the output). The picture owns the viewport and the scissor: the
    // show sets the first once, at the window's creation, and never uses the second.
    void beginPicture(int outputW, int outputH);
    // Puts the finished picture into the output's back buffer in the middle with black
    // bars: scaled from the framebuffer, moved from the corner, or copied from the corner
    // and stretched; nothing to do for a picture drawn in place. Every GL setting but the
    // framebuffer bindings is as before.
    void place(int outputW, int outputH);
    // Binds the picture (its framebuffer, or the output's back buffer) or the output's back
    // buffer for glReadPixels.
    void bindPictureForReading() const;
    void bindOutputForReading() const;
    // Where the picture being drawn lies in what bindPictureForReading binds (before it is
    // placed).
    PicturePlacement pictureArea() const { return drawnAt; }
};
