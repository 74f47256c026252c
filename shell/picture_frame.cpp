// The picture's framebuffer, its placement in the output and the ways without framebuffer
// objects.
#include "shell/picture_frame.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

#include "platform/platform.h"
#include "shell/gl_extensions.h"
#include "shell/picture_stretch.h"

namespace {

// The framebuffer-object entry points, as desktop GL 3.0 and OpenGL ES 3 name them.
struct FramebufferCalls {
    void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
    void (*genRenderbuffers)(GLsizei, GLuint*) = nullptr;
    void (*deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bindRenderbuffer)(GLenum, GLuint) = nullptr;
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
    void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                            GLenum) = nullptr;
};

FramebufferCalls framebufferCalls;

template <typename Function>
bool fetch(Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::glProcAddress(name));
    return function != nullptr;
}

// Framebuffer objects come with desktop GL 3.0, or with GL_ARB_framebuffer_object on an
// older GL (the OpenGL ES layer lists it).
bool driverHasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    return std::atoi(version) >= 3 || GlExtensions::has("GL_ARB_framebuffer_object");
}

bool fetchFramebufferCalls() {
    return fetch(framebufferCalls.genFramebuffers, "glGenFramebuffers") &&
           fetch(framebufferCalls.deleteFramebuffers, "glDeleteFramebuffers") &&
           fetch(framebufferCalls.bindFramebuffer, "glBindFramebuffer") &&
           fetch(framebufferCalls.genRenderbuffers, "glGenRenderbuffers") &&
           fetch(framebufferCalls.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           fetch(framebufferCalls.bindRenderbuffer, "glBindRenderbuffer") &&
           fetch(framebufferCalls.renderbufferStorage, "glRenderbufferStorage") &&
           fetch(framebufferCalls.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           fetch(framebufferCalls.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           fetch(framebufferCalls.blitFramebuffer, "glBlitFramebuffer");
}

// Clears a rectangle of the bound draw framebuffer, if it has an area; the scissor test
// must be on.
void clearRectangle(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    glScissor(x, y, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Clears the output around the placed rectangle black: left and right over the whole
// height, below and above between them. Leaves the scissor test on and the clear colour
// black.
void clearBars(const PicturePlacement& place, int outputWidth, int outputHeight) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    clearRectangle(0, 0, place.x, outputHeight);
    clearRectangle(place.x + place.width, 0, outputWidth - place.x - place.width, outputHeight);
    clearRectangle(place.x, 0, place.width, place.y);
    clearRectangle(place.x, place.y + place.height, place.width, outputHeight - place.y - place.height);
}

// The clear colour and the scissor test, which clearing the bars changes and puts back.
struct KeptClearState {
    GLfloat colour[4] = {};
    GLint box[4] = {};
    GLboolean scissor = GL_FALSE;
    KeptClearState() {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
        glGetIntegerv(GL_SCISSOR_BOX, box);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~KeptClearState() {
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glScissor(box[0], box[1], box[2], box[3]);
        if (scissor) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
    }
};

}  // namespace

PicturePlacement picturePlacement(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight) {
    PicturePlacement placed;
    if (pictureWidth <= 0 || pictureHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return placed;
    const long long pw = pictureWidth, ph = pictureHeight, ow = outputWidth, oh = outputHeight;
    if (ow * ph >= oh * pw) {  // the output is wider: bars at the sides
        placed.height = outputHeight;
        placed.width = static_cast<int>((2 * pw * oh + ph) / (2 * ph));
    } else {  // taller: bars at the top and bottom
        placed.width = outputWidth;
        placed.height = static_cast<int>((2 * ph * ow + pw) / (2 * pw));
    }
    if (placed.width < 1) placed.width = 1;
    if (placed.height < 1) placed.height = 1;
    placed.x = (outputWidth - placed.width) / 2;
    placed.y = (outputHeight - placed.height) / 2;
    return placed;
}

void largestFourByThree(int width, int height, int& pictureWidth, int& pictureHeight) {
    const int unit = width / 4 < height / 3 ? width / 4 : height / 3;
    pictureWidth = unit > 0 ? 4 * unit : 0;
    pictureHeight = unit > 0 ? 3 * unit : 0;
}

bool PictureFrame::create(int pictureWidth, int pictureHeight, int depthBits) {
    release();
    width = pictureWidth;
    height = pictureHeight;
    if (withoutFramebufferObjects || !driverHasFramebufferObjects() || !fetchFramebufferCalls()) {
        copy = makePictureTexture(width, height);
        return false;
    }
    framebufferCalls.genRenderbuffers(1, &colour);
    framebufferCalls.bindRenderbuffer(GL_RENDERBUFFER, colour);
    framebufferCalls.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    framebufferCalls.genRenderbuffers(1, &depth);
    framebufferCalls.bindRenderbuffer(GL_RENDERBUFFER, depth);
    const GLenum depthFormat = depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    framebufferCalls.renderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    framebufferCalls.bindRenderbuffer(GL_RENDERBUFFER, 0);
    framebufferCalls.genFramebuffers(1, &framebuffer);
    framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebufferCalls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    framebufferCalls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = framebufferCalls.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) release();
    return complete;
}

void PictureFrame::release() {
    if (framebuffer) {
        framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
        framebufferCalls.deleteFramebuffers(1, &framebuffer);
    }
    if (colour) framebufferCalls.deleteRenderbuffers(1, &colour);
    if (depth) framebufferCalls.deleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
    releasePictureTexture(copy);
    route = Route::InPlace;
}

void PictureFrame::beginPicture(int outputW, int outputH) {
    outputWidth = outputW;
    outputHeight = outputH;
    placed = picturePlacement(width, height, outputW, outputH);
    const bool ownSize = placed.width == width && placed.height == height;
    const bool fills = placed.width == outputW && placed.height == outputH;
    // Without framebuffer objects a picture larger than the output cannot be drawn in its
    // corner; it is drawn in place at the size of its place, as is one of its own size.
    const bool cornerHoldsIt = width <= outputW && height <= outputH;
    if (ownSize && fills)
        route = Route::InPlace;
    else if (framebuffer)
        route = ownSize ? Route::InCorner : Route::Scaled;
    else
        route = copy.name && !ownSize && cornerHoldsIt ? Route::CopyStretched : Route::InPlace;

    if (unseen) {
        // One pixel of the output; the scissor keeps the clear to it too.
        if (framebuffer) framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
        route = Route::InPlace;
        drawnAt = {0, 0, 1, 1};
        glViewport(0, 0, 1, 1);
        glScissor(0, 0, 1, 1);
        glEnable(GL_SCISSOR_TEST);
        return;
    }
    if (route == Route::Scaled) {
        drawnAt = {0, 0, width, height};
        framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        return;
    }
    if (framebuffer) framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool inCorner = route == Route::InCorner || route == Route::CopyStretched;
    drawnAt = inCorner ? PicturePlacement{0, outputH - height, width, height} : placed;
    glViewport(drawnAt.x, drawnAt.y, drawnAt.width, drawnAt.height);
    if (fills) {
        glDisable(GL_SCISSOR_TEST);  // the whole output: as if there were no placing
        return;
    }
    if (route == Route::InPlace) {  // without framebuffer objects the bars are cleared now
        KeptClearState kept;
        clearBars(placed, outputW, outputH);
    }
    glScissor(drawnAt.x, drawnAt.y, drawnAt.width, drawnAt.height);
    glEnable(GL_SCISSOR_TEST);
}

void PictureFrame::place(int outputW, int outputH) {
    if (route == Route::InPlace) return;
    KeptClearState kept;
    glDisable(GL_SCISSOR_TEST);  // it would clip the copies too
    if (route == Route::CopyStretched) {
        // Copied out first, as the corner may overlap the place and its bars.
        copyPictureIntoTexture(copy, drawnAt);
        placed = picturePlacement(width, height, outputW, outputH);  // the window may have changed
        clearBars(placed, outputW, outputH);
        drawPictureTexture(copy, width, height, placed);
        return;
    }
    GLenum filter = GL_NEAREST;
    if (route == Route::InCorner) {
        // Laid out for the size the picture began in; the corner is copied out first, as
        // it may overlap the place.
        outputW = outputWidth;
        outputH = outputHeight;
        framebufferCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        framebufferCalls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        framebufferCalls.blitFramebuffer(drawnAt.x, drawnAt.y, drawnAt.x + width, drawnAt.y + height, 0, 0,
                                         width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        placed = picturePlacement(width, height, outputW, outputH);  // the window may have changed
        filter = GL_LINEAR;
    }
    framebufferCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    framebufferCalls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    clearBars(placed, outputW, outputH);
    glDisable(GL_SCISSOR_TEST);
    framebufferCalls.blitFramebuffer(0, 0, width, height, placed.x, placed.y, placed.x + placed.width,
                                     placed.y + placed.height, GL_COLOR_BUFFER_BIT, filter);
    framebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, route == Route::Scaled ? framebuffer : 0);
}

void PictureFrame::bindPictureForReading() const {
    if (route == Route::Scaled)
        framebufferCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    else
        glReadBuffer(GL_BACK);
}

void PictureFrame::bindOutputForReading() const {
    if (framebuffer) framebufferCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
}
