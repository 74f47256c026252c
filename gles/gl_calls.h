// Every GL 1.x and GLU call the show and its GL tests make, as the layer offers it: the
// same arguments, with a `vgl` prefix. The shadow headers in include/GL map the GL names onto these, so a
// GL call the layer does not offer fails to compile in the ES build.
#pragma once

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLboolean;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;
typedef void GLvoid;

struct GLUquadric;
typedef GLUquadric GLUquadricObj;

// Immediate mode and arrays
void vglBegin(GLenum mode);
void vglEnd();
void vglVertex2f(GLfloat x, GLfloat y);
void vglVertex3f(GLfloat x, GLfloat y, GLfloat z);
void vglColor3f(GLfloat r, GLfloat g, GLfloat b);
void vglColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void vglTexCoord2f(GLfloat s, GLfloat t);
void vglNormal3f(GLfloat x, GLfloat y, GLfloat z);
void vglInterleavedArrays(GLenum format, GLsizei stride, const void* pointer);
void vglDrawArrays(GLenum mode, GLint first, GLsizei count);

// Matrices and viewport
void vglMatrixMode(GLenum mode);
void vglLoadIdentity();
void vglPushMatrix();
void vglPopMatrix();
void vglTranslatef(GLfloat x, GLfloat y, GLfloat z);
void vglRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void vglScalef(GLfloat x, GLfloat y, GLfloat z);
void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void vglScissor(GLint x, GLint y, GLsizei width, GLsizei height);

// Switches and fixed-function state
void vglEnable(GLenum cap);
void vglDisable(GLenum cap);
GLboolean vglIsEnabled(GLenum cap);
void vglBlendFunc(GLenum source, GLenum destination);
void vglDepthFunc(GLenum func);
void vglDepthMask(GLboolean flag);
void vglCullFace(GLenum mode);
void vglShadeModel(GLenum mode);
void vglPolygonMode(GLenum face, GLenum mode);
void vglHint(GLenum target, GLenum mode);
void vglLightf(GLenum light, GLenum pname, GLfloat param);
void vglLightfv(GLenum light, GLenum pname, const GLfloat* params);
void vglLightModeli(GLenum pname, GLint param);
void vglMaterialf(GLenum face, GLenum pname, GLfloat param);
void vglMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void vglFogf(GLenum pname, GLfloat param);
void vglFogi(GLenum pname, GLint param);
void vglFogfv(GLenum pname, const GLfloat* params);
void vglTexGeni(GLenum coord, GLenum pname, GLint param);
void vglPushAttrib(GLbitfield mask);
void vglPopAttrib();

// Textures and pixels
void vglGenTextures(GLsizei n, GLuint* textures);
void vglDeleteTextures(GLsizei n, const GLuint* textures);
void vglBindTexture(GLenum target, GLuint texture);
void vglTexParameteri(GLenum target, GLenum pname, GLint param);
void vglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                   GLint border, GLenum format, GLenum type, const void* pixels);
void vglCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                          GLsizei width, GLsizei height);
void vglActiveTextureARB(GLenum unit);
void vglPixelTransferi(GLenum pname, GLint param);
void vglPixelMapfv(GLenum map, GLsizei size, const GLfloat* values);
void vglGetPixelMapfv(GLenum map, GLfloat* values);
void vglPixelStorei(GLenum pname, GLint param);
void vglReadBuffer(GLenum mode);
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   void* pixels);

// Frame buffer, queries, synchronisation
void vglClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void vglClearDepth(GLclampd depth);
void vglClear(GLbitfield mask);
void vglFlush();
void vglFinish();
const GLubyte* vglGetString(GLenum name);
void vglGetFloatv(GLenum pname, GLfloat* params);
void vglGetIntegerv(GLenum pname, GLint* params);
void vglGetBooleanv(GLenum pname, GLboolean* params);
void vglGetDoublev(GLenum pname, GLdouble* params);
void vglGetTexGeniv(GLenum coord, GLenum pname, GLint* params);
GLenum vglGetError();

// GLU
void vgluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void vgluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
void vgluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);
GLint vgluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                         GLenum format, GLenum type, const void* data);
GLUquadric* vgluNewQuadric();
void vgluDeleteQuadric(GLUquadric* quadric);
void vgluQuadricDrawStyle(GLUquadric* quadric, GLenum draw);
void vgluDisk(GLUquadric* quadric, GLdouble inner, GLdouble outer, GLint slices, GLint loops);
void vgluPartialDisk(GLUquadric* quadric, GLdouble inner, GLdouble outer, GLint slices, GLint loops,
                     GLdouble start, GLdouble sweep);

// The layer's answer to an entry-point lookup: its own functions only, for the extension
// names it offers (glActiveTextureARB) and the frame-buffer calls, which it passes to
// OpenGL ES 3 after drawing what is batched; null for anything else.
void* vglProcAddress(const char* name);
// A new GL context became current: the layer forgets every ES object it made and starts
// again from GL's initial state.
void vglContextCreated();
// The ES context was lost and given back (a browser's WebGL context restored): the layer
// forgets every ES object it made, textures included (nothing is bound), keeps the rest
// of GL's state and hands ES what ES keeps of it at once.
void vglContextRestored();
