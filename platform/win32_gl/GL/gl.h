// <GL/gl.h> for the Windows build. Windows' own header declares OpenGL 1.1 alone, while the
// show is written against the header of Linux's GL, which brings the extensions' constants
// and types (glext.h) with it; this one does the same. Entry points beyond 1.1 are taken
// from the driver at run time, as on Linux. Windows' header would also pull all of
// <windows.h> (and macros such as DrawState) into every file that draws: the words it and
// <GL/glu.h> want from there are given here instead, as <windows.h> defines them.
#pragma once
#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef CALLBACK
#define CALLBACK __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#include_next <GL/gl.h>
#include <GL/glext.h>
