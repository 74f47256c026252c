// Stands in for <GL/gl.h> in the OpenGL ES build: the GL 1.x calls the show and its GL
// tests make, drawn by the fixed-function layer. Only what the layer offers is declared here.
#pragma once

#include "gles/gl_calls.h"
#include "gles/gl_enums.h"

// Each GL name becomes the layer's vgl function, so the show's GL code compiles unchanged; a GL
// call with no line here stays undeclared and fails to compile.
#define glBegin vglBegin
#define glEnd vglEnd
#define glVertex2f vglVertex2f
#define glVertex3f vglVertex3f
#define glColor3f vglColor3f
#define glColor4f vglColor4f
#define glTexCoord2f vglTexCoord2f
#define glNormal3f vglNormal3f
// Interleaved arrays keep only a pointer; glDrawArrays reads the vertices through it, so the
// memory must stay valid until the draw.
#define glInterleavedArrays vglInterleavedArrays
#define glDrawArrays vglDrawArrays
#define glMatrixMode vglMatrixMode
#define glLoadIdentity vglLoadIdentity
#define glPushMatrix vglPushMatrix
#define glPopMatrix vglPopMatrix
#define glTranslatef vglTranslatef
#define glRotatef vglRotatef
#define glScalef vglScalef
#define glViewport vglViewport
#define glScissor vglScissor
#define glEnable vglEnable
#define glDisable vglDisable
#define glIsEnabled vglIsEnabled
#define glBlendFunc vglBlendFunc
#define glDepthFunc vglDepthFunc
#define glDepthMask vglDepthMask
#define glCullFace vglCullFace
#define glShadeModel vglShadeModel
#define glPolygonMode vglPolygonMode
#define glHint vglHint
#define glLightf vglLightf
#define glLightfv vglLightfv
#define glLightModeli vglLightModeli
#define glMaterialf vglMaterialf
#define glMaterialfv vglMaterialfv
#define glFogf vglFogf
#define glFogi vglFogi
#define glFogfv vglFogfv
#define glTexGeni vglTexGeni
#define glPushAttrib vglPushAttrib
#define glPopAttrib vglPopAttrib
#define glGenTextures vglGenTextures
#define glDeleteTextures vglDeleteTextures
#define glBindTexture vglBindTexture
#define glTexParameteri vglTexParameteri
#define glTexImage2D vglTexImage2D
// glActiveTextureARB has no macro; code looks it up by name, and vglProcAddress returns
// vglActiveTextureARB for it.
#define glCopyTexSubImage2D vglCopyTexSubImage2D
#define glPixelTransferi vglPixelTransferi
#define glPixelMapfv vglPixelMapfv
#define glPixelStorei vglPixelStorei
#define glReadBuffer vglReadBuffer
#define glReadPixels vglReadPixels
#define glClearColor vglClearColor
#define glClearDepth vglClearDepth
#define glClear vglClear
#define glFlush vglFlush
#define glFinish vglFinish
#define glGetString vglGetString
#define glGetFloatv vglGetFloatv
#define glGetIntegerv vglGetIntegerv
#define glGetBooleanv vglGetBooleanv
#define glGetDoublev vglGetDoublev
#define glGetTexGeniv vglGetTexGeniv
// glGetPixelMapfv returns the maps that glPixelMapfv set, within the layer.
#define glGetPixelMapfv vglGetPixelMapfv
// glGetError is the layer's as well: it returns the layer's own flag first and only then asks ES.
#define glGetError vglGetError
