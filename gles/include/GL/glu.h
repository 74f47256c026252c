// Stands in for <GL/glu.h> in the OpenGL ES build: the GLU calls the show makes,
// computed by the fixed-function layer.
#pragma once

#include <GL/gl.h>

#define gluPerspective vgluPerspective
#define gluLookAt vgluLookAt
#define gluOrtho2D vgluOrtho2D
#define gluBuild2DMipmaps vgluBuild2DMipmaps
#define gluNewQuadric vgluNewQuadric
#define gluDeleteQuadric vgluDeleteQuadric
#define gluQuadricDrawStyle vgluQuadricDrawStyle
#define gluDisk vgluDisk
#define gluPartialDisk vgluPartialDisk
