// Stands in for <GL/glext.h> in the OpenGL ES build: the extension constants the show
// uses (framebuffer objects, formats) come with the layer's own enums.
#pragma once

#include "gles/gl_enums.h"
