// The picture's way into its place on a driver without framebuffer objects: drawn at its
// own size in the back buffer's corner, copied with glCopyTexSubImage2D into a texture and
// drawn into its place as one quad with linear filtering. The texture holds the picture
// with a margin of one texel that repeats its edges, so the quad's filtering at the edges
// reads the edge pixels as a scaling copy between framebuffers does, on GL 1.1 too (which
// has no clamping to the edge); its sides are powers of two where the driver needs them.
#pragma once

#include "shell/picture_frame.h"

// The texture's size for a picture of width x height: the picture and its margin, each
// side rounded up to a power of two when `powersOfTwo`. 0 x 0 when a side would exceed
// `largest`, the driver's largest texture.
void pictureTextureSize(int pictureWidth, int pictureHeight, bool powersOfTwo, int largest, int& width,
                        int& height);

// Makes the texture for a picture of width x height in the current context (linear
// filtering, its contents undefined); none when the driver's largest texture is too
// small. The bound texture is kept.
PictureTexture makePictureTexture(int pictureWidth, int pictureHeight);
void releasePictureTexture(PictureTexture& texture);

// Copies the picture at `from` in the back buffer into the texture, its edges repeated
// into the margin. Every GL setting is as before.
void copyPictureIntoTexture(const PictureTexture& texture, const PicturePlacement& from);

// Draws the copied picture of width x height into `to` in the bound draw buffer, stretched
// with linear filtering. Every GL setting is as before.
void drawPictureTexture(const PictureTexture& texture, int pictureWidth, int pictureHeight,
                        const PicturePlacement& to);
