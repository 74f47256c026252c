// vantle-gl-cases --out DIR: small GL-state cases drawn with the show's GL 1.x calls, one
// PNG each. Built in the desktop build (the driver draws them) and in the OpenGL ES build
// (the fixed-function layer draws them), so the two folders can be compared.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/colour_maps.h"
#include "platform/platform.h"
#include "shell/frame_readback.h"
#include "shell/gl_library.h"
#include "tools/capture/png_file.h"

namespace {

constexpr int kSize = 256;

void perspective() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void overlay() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A sphere as the mesh renderer draws meshes: interleaved T2F_N3F_V3F triangles.
std::vector<float> sphereArray(int slices, int stacks) {
    std::vector<float> data;
    auto vertex = [&](int i, int j) {
        const float theta = static_cast<float>(M_PI) * j / stacks, phi = 2.0f * static_cast<float>(M_PI) * i / slices;
        const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
        for (float v : {static_cast<float>(i) / slices, static_cast<float>(j) / stacks, x, y, z, x, y, z})
            data.push_back(v);
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1);
            vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j);
        }
    return data;
}

void drawSphere() {
    static const std::vector<float> sphere = sphereArray(32, 24);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, sphere.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sphere.size() / 8));
}

GLuint checkerTexture(bool mipmaps) {
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &pixels[(y * 64 + x) * 4];
            const bool on = ((x / 8) + (y / 8)) % 2;
            p[0] = static_cast<unsigned char>(on ? 230 : 40 + x * 2);
            p[1] = static_cast<unsigned char>(on ? 200 : 60 + y * 2);
            p[2] = static_cast<unsigned char>(on ? 60 : 180);
            p[3] = static_cast<unsigned char>(x * 4);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    return name;
}

// A quad from (x0, y0) to (x1, y1) with texture coordinates from (0, 0) to (s, t).
void texturedQuad(float x0, float y0, float x1, float y1, float s, float t) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(x0, y0);
    glTexCoord2f(s, 0), glVertex2f(x1, y0);
    glTexCoord2f(s, t), glVertex2f(x1, y1);
    glTexCoord2f(0, t), glVertex2f(x0, y1);
    glEnd();
}

void setLight(GLenum id, const float colour[4], const float position[4]) {
    glLightfv(id, GL_AMBIENT, colour);
    glLightfv(id, GL_DIFFUSE, colour);
    glLightfv(id, GL_SPECULAR, colour);
    glLightfv(id, GL_POSITION, position);
}

void litMaterial(float shininess) {
    const float ambient[4] = {0.2f, 0.15f, 0.1f, 1}, diffuse[4] = {0.8f, 0.6f, 0.3f, 1},
                specular[4] = {0.9f, 0.9f, 0.9f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

// Lit sphere: a spot light with constant attenuation and a point light, separate specular.
void litSphereSpot() {
    perspective();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    gluLookAt(0, 0.5, 3.2, 0, 0, 0, 0, 1, 0);
    const float white[4] = {0.9f, 0.9f, 1.0f, 1}, warm[4] = {0.6f, 0.3f, 0.2f, 1};
    const float spotAt[4] = {1.5f, 2.0f, 2.0f, 1}, pointAt[4] = {-3, -1, 1, 1};
    setLight(GL_LIGHT0, white, spotAt);
    const float direction[3] = {-1.5f, -2.0f, -2.0f};
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 25.0f);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.5f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.7f);
    setLight(GL_LIGHT1, warm, pointAt);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    litMaterial(40.0f);
    glScalef(1.2f, 1.0f, 1.0f);
    drawSphere();
}

// A lit, textured floor that reaches behind the eye (clipped at the near plane), under
// four lights with the stairs' constant attenuation, as the stairs are drawn.
void litFloorNearClip() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(73.74, -4.0 / 3.0, 0.01, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    gluLookAt(0, 1.0, 0, 0.3, 0.2, -3, 0, 1, 0);
    const float colours[4][4] = {{0.9f, 0.8f, 0.6f, 1}, {0.5f, 0.4f, 0.3f, 1}, {0.3f, 0.3f, 0.4f, 1}, {0.6f, 0.5f, 0.4f, 1}};
    const float positions[4][4] = {{0, 2, 0.5f, 1}, {2, 1, -4, 1}, {-2, 3, -2, 1}, {0.5f, 0.3f, 0.2f, 1}};
    for (int i = 0; i < 4; ++i) {
        setLight(GL_LIGHT0 + i, colours[i], positions[i]);
        glLightf(GL_LIGHT0 + i, GL_CONSTANT_ATTENUATION, 0.9f);
        glEnable(GL_LIGHT0 + i);
    }
    litMaterial(30.0f);
    checkerTexture(true);
    glEnable(GL_TEXTURE_2D);
    const float floor[6][8] = {{0, 0, 0, 1, 0, -4, 0, 4}, {4, 0, 0, 1, 0, 4, 0, 4}, {4, 4, 0, 1, 0, 4, 0, -8},
                               {0, 0, 0, 1, 0, -4, 0, 4}, {4, 4, 0, 1, 0, 4, 0, -8}, {0, 4, 0, 1, 0, -4, 0, -8}};
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, floor);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// A light on the axis of a spiral of radial quads (the stair treads' ends under the
// skylight): every quad's plane holds the light, so n.VP is zero but for rounding, and
// its sign switches the specular term on or off. Seen from beside the axis, looking up
// with a roll, as the stairs' last camera does.
void lightInFacePlanes() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(84.0, 1.0, 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glRotatef(30.0f, 0, 0, -1);
    gluLookAt(1.5, 4.0, 1.0, 0.0, 6.0, 0.0, 0, 1, 0);
    const float skylight[4] = {0.85f, 0.83f, 0.76f, 1}, above[4] = {0, 12, 0, 1};
    setLight(GL_LIGHT0, skylight, above);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.9f);
    glEnable(GL_LIGHT0);
    litMaterial(3.84f);
    std::vector<float> quads;
    for (int k = 0; k < 96; ++k) {
        const float a = k * static_cast<float>(M_PI) / 12, top = 0.22f * k + 0.1f, bottom = top - 0.24f;
        const float c = std::cos(a), s = std::sin(a);
        // Both faces of the radial end: the visible one is the one facing the eye.
        for (float side : {1.0f, -1.0f}) {
            const float n[3] = {-s * side, 0, c * side};
            const float corners[4][3] = {{0.3f * c, bottom, 0.3f * s}, {2.8f * c, bottom, 2.8f * s},
                                         {2.8f * c, top, 2.8f * s}, {0.3f * c, top, 0.3f * s}};
            const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
            for (int i : order[side > 0 ? 0 : 1])
                for (float v : {0.0f, 0.0f, n[0], n[1], n[2], corners[i][0], corners[i][1], corners[i][2]})
                    quads.push_back(v);
        }
    }
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, quads.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() / 8));
}

// Two-sided lighting with a local viewer: an open tube seen into, its inside lit.
void twoSidedLocalViewer() {
    perspective();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    gluLookAt(0.4, 0.6, 3.0, 0, 0, 0, 0, 1, 0);
    const float white[4] = {1, 1, 1, 1}, at[4] = {0.2f, 0.3f, 1.5f, 1};
    setLight(GL_LIGHT2, white, at);
    glEnable(GL_LIGHT2);
    litMaterial(20.0f);
    const float backDiffuse[4] = {0.2f, 0.5f, 0.9f, 1};
    glMaterialfv(GL_BACK, GL_DIFFUSE, backDiffuse);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 24; ++i) {
        const float a = static_cast<float>(i) / 24 * 6.2831853f;
        glNormal3f(std::cos(a), 0, std::sin(a));
        glVertex3f(std::cos(a), -0.8f, std::sin(a));
        glVertex3f(std::cos(a), 0.8f, std::sin(a));
    }
    glEnd();
}

// Fog in the show's grey at the show's density, on quads from near to far.
void fogCase(GLenum mode) {
    perspective();
    glEnable(GL_DEPTH_TEST);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0};
    glFogi(GL_FOG_MODE, static_cast<GLint>(mode));
    glFogfv(GL_FOG_COLOR, grey);
    glFogf(GL_FOG_DENSITY, 0.01f);
    glFogf(GL_FOG_START, 1.0f);
    glFogf(GL_FOG_END, 600.0f);
    glEnable(GL_FOG);
    glRotatef(-20, 0, 1, 0);
    for (int i = 0; i < 12; ++i) {
        const float z = -2.0f - 40.0f * i, s = 0.6f * (2.0f + 40.0f * i) / 2.0f;
        glColor4f(0.9f - 0.05f * i, 0.2f + 0.06f * i, 0.1f, 1);
        glBegin(GL_QUADS);
        glVertex3f(-s + i * 0.1f * s, -s, z);
        glVertex3f(-s * 0.2f + i * 0.1f * s, -s, z);
        glVertex3f(-s * 0.2f + i * 0.1f * s, s, z);
        glVertex3f(-s + i * 0.1f * s, s, z);
        glEnd();
    }
}

// The end scene's rings: a quad strip in line mode, blended.
void wireframeQuadStrip() {
    perspective();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTranslatef(0.1f, 0.0f, -1.75f);
    glRotatef(35.0f, 1.0f, 0.0f, 0.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (int ring = 0; ring < 4; ++ring) {
        glColor4f(0.882f, 0.84f, 0.678f, 1.0f - 0.2f * ring);
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= 20; ++i) {
            const float a = static_cast<float>(i) / 20 * 6.2831853f, r = 0.3f + 0.15f * ring;
            glVertex3f(r * std::sin(a), 0.05f * ring, r * std::cos(a));
            glVertex3f((r + 0.1f) * std::sin(a), 0.05f * ring + 0.1f, (r + 0.1f) * std::cos(a));
        }
        glEnd();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The street's outline: triangles in line mode with back faces culled.
void wireframeCulled() {
    perspective();
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glTranslatef(0, 0, -3);
    glRotatef(30, 1, 1, 0);
    glColor4f(1, 1, 0.5f, 1);
    static const std::vector<float> sphere = sphereArray(12, 8);
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i + 8 <= sphere.size(); i += 8) glVertex3f(sphere[i + 5], sphere[i + 6], sphere[i + 7]);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Filled quads with culling on: the first faces the eye, the second turns away.
    glLoadIdentity();
    glColor4f(0.3f, 0.6f, 0.9f, 1);
    glBegin(GL_QUADS);
    for (float x : {-1.2f, 0.4f}) {
        const float left = x, right = x + 0.8f;
        const bool front = x < 0;
        glVertex3f(front ? left : right, -1.1f, -3);
        glVertex3f(front ? right : left, -1.1f, -3);
        glVertex3f(front ? right : left, -0.7f, -3);
        glVertex3f(front ? left : right, -0.7f, -3);
    }
    glEnd();
}

// GLU disks: a partial disk as lines, a silhouette and a filled partial ring.
void partialDisks() {
    perspective();
    GLUquadric* quadric = gluNewQuadric();
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    glTranslatef(-0.5f, 0.4f, -2.0f);
    gluQuadricDrawStyle(quadric, GLU_LINE);
    gluPartialDisk(quadric, 0.1, 0.45, 24, 3, 30.0, 250.0);
    glLoadIdentity();
    glTranslatef(0.5f, 0.4f, -2.0f);
    gluQuadricDrawStyle(quadric, GLU_SILHOUETTE);
    gluPartialDisk(quadric, 0.0, 0.4, 100, 2, 90.0, 219.0);
    glLoadIdentity();
    glTranslatef(0.0f, -0.45f, -2.0f);
    glColor4f(0.3f, 0.7f, 0.9f, 1.0f);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluPartialDisk(quadric, 0.15, 0.4, 40, 2, 0.0, 180.0);
    gluDisk(quadric, 0.0, 0.1, 40, 1);
    gluDeleteQuadric(quadric);
}

// Sphere-mapped texture on a sphere, with GLU's mipmaps.
void sphereMap() {
    perspective();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    const GLuint texture = checkerTexture(true);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTranslatef(0, 0, -3);
    glRotatef(25, 1, 0, 0);
    drawSphere();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    (void)texture;
}

// One blend function: a textured, alpha-graded quad over coloured bars.
void blendCase(GLenum source, GLenum destination) {
    overlay();
    const float bars[3][3] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.7f, 0.2f}, {0.2f, 0.3f, 0.9f}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 3; ++i) {
        glColor3f(bars[i][0], bars[i][1], bars[i][2]);
        glVertex2f(0, i / 3.0f);
        glVertex2f(1, i / 3.0f);
        glVertex2f(1, (i + 1) / 3.0f);
        glVertex2f(0, (i + 1) / 3.0f);
    }
    glEnd();
    checkerTexture(false);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
    glColor4f(0.9f, 0.8f, 1.0f, 0.7f);
    texturedQuad(0.1f, 0.1f, 0.9f, 0.9f, 1, 1);
}

// The city's thread: smoothed lines, blended.
void smoothLines() {
    perspective();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glTranslatef(0, 0, -2);
    glRotatef(55, 0, 1, 0);  // in depth, as the city's thread is
    glColor4f(0.6f, 0.6f, 0.8f, 1.0f);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < 60; ++i) glVertex3f(-0.9f + 0.03f * i, 0.5f * std::sin(0.2f * i), 0);
    glEnd();
    glBegin(GL_LINES);
    for (int i = 0; i < 30; ++i) {
        glColor4f(0.6f, 0.6f, 0.8f, (std::sin(0.3f * i) + 1.0f) * 0.5f);
        glVertex3f(0, -0.6f, 0);
        glVertex3f(-0.9f + 0.06f * i, 0.5f * std::sin(0.4f * i), 0);
    }
    glEnd();
    glDisable(GL_LINE_SMOOTH);
}

// The city's rings: smooth outlines of segments shorter than a pixel, drawn without
// blending, over lines that cross them.
void smoothLinesUnblended() {
    overlay();
    glEnable(GL_LINE_SMOOTH);
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_LINE);
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        glLoadIdentity();
        glTranslatef(0.2f + 0.2f * i, 0.5f, 0.0f);
        gluDisk(quadric, 0.1, 0.1, 40, 1);
        gluDisk(quadric, 0.01f + 0.01f * i, 0.01f + 0.01f * i, 40, 1);
    }
    gluDeleteQuadric(quadric);
    glLoadIdentity();
    glColor4f(0.6f, 0.6f, 0.8f, 1.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < 16; ++i) glVertex2f(0.05f * i, 0.1f), glVertex2f(0.1f + 0.05f * i, 0.9f);
    glEnd();
}

// A texture uploaded through gamma pixel maps (gamma 2.2), drawn flat.
void gammaMaps() {
    overlay();
    float gamma[256], ramp[256];
    for (int i = 0; i < 256; ++i) {
        ramp[i] = i / 255.0f;
        gamma[i] = std::pow(ramp[i], 1.0f / 2.2f);
    }
    installColourMaps(gamma, ramp);
    checkerTexture(true);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    texturedQuad(0, 0, 1, 1, 2, 2);
}

// The frame-time baseline's pattern: state saved, changed for a blended textured layer,
// restored, and the next layer drawn with what the pop gave back (texture, blending,
// colour), nothing set again.
void attributeStack() {
    overlay();
    checkerTexture(true);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 0.9f, 0.8f, 0.8f);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    checkerTexture(false);
    glDisable(GL_BLEND);
    glColor4f(0.5f, 0.5f, 1.0f, 1.0f);
    texturedQuad(0, 0, 0.5f, 1, 1, 1);
    glPopAttrib();
    texturedQuad(0.25f, 0.2f, 1, 0.8f, 3, 3);
}

// Pushes of single groups: each column is drawn after a pop, with what that pop gave back
// and what it left as set inside.
void attributeStackCurrentColour() {
    overlay();
    auto column = [](int i) {
        glBegin(GL_QUADS);
        glVertex2f(i * 0.25f + 0.02f, 0.1f), glVertex2f(i * 0.25f + 0.23f, 0.1f);
        glVertex2f(i * 0.25f + 0.23f, 0.9f), glVertex2f(i * 0.25f + 0.02f, 0.9f);
        glEnd();
    };
    glColor4f(0.2f, 0.8f, 0.3f, 1.0f);
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(0.9f, 0.1f, 0.1f, 1.0f);
    column(0);
    glPopAttrib();  // the green again
    column(1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glColor4f(0.2f, 0.3f, 0.9f, 0.3f);  // kept: the colour is not an enable
    glPopAttrib();
    column(2);  // blue, opaque
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 0.2f, 0.5f);
    column(3);
    glPopAttrib();
    glBegin(GL_QUADS);  // across all four, blue and opaque again
    glVertex2f(0, 0.45f), glVertex2f(1, 0.45f), glVertex2f(1, 0.55f), glVertex2f(0, 0.55f);
    glEnd();
}

// The framebuffer-object calls as the picture frame fetches them by name.
struct FramebufferCalls {
    void (*gen)(GLsizei, GLuint*);
    void (*bind)(GLenum, GLuint);
    void (*genRenderbuffers)(GLsizei, GLuint*);
    void (*bindRenderbuffer)(GLenum, GLuint);
    void (*storage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*attach)(GLenum, GLenum, GLenum, GLuint);
    void (*blit)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
};

template <typename Function>
void fetch(Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::glProcAddress(name));
}

// Drawing into a framebuffer of its own, not flushed, then scaled into the window by a
// copy: what was drawn before the switch is in the copy.
void framebufferSwitch() {
    FramebufferCalls fbo{};
    fetch(fbo.gen, "glGenFramebuffers");
    fetch(fbo.bind, "glBindFramebuffer");
    fetch(fbo.genRenderbuffers, "glGenRenderbuffers");
    fetch(fbo.bindRenderbuffer, "glBindRenderbuffer");
    fetch(fbo.storage, "glRenderbufferStorage");
    fetch(fbo.attach, "glFramebufferRenderbuffer");
    fetch(fbo.blit, "glBlitFramebuffer");
    constexpr int kSmall = 96;
    GLuint framebuffer = 0, colour = 0;
    fbo.genRenderbuffers(1, &colour);
    fbo.bindRenderbuffer(GL_RENDERBUFFER, colour);
    fbo.storage(GL_RENDERBUFFER, GL_RGBA8, kSmall, kSmall);
    fbo.gen(1, &framebuffer);
    fbo.bind(GL_FRAMEBUFFER, framebuffer);
    fbo.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glViewport(0, 0, kSmall, kSmall);
    glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    overlay();
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0.2f, 0.2f), glVertex2f(0.1f, 0.9f);
    glColor3f(0.2f, 1, 0.2f), glVertex2f(0.9f, 0.9f);
    glColor3f(0.2f, 0.2f, 1), glVertex2f(0.5f, 0.1f);
    glEnd();
    fbo.bind(GL_READ_FRAMEBUFFER, framebuffer);
    fbo.bind(GL_DRAW_FRAMEBUFFER, 0);
    fbo.blit(0, 0, kSmall, kSmall, 16, 16, kSize - 16, kSize - 16, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    fbo.bind(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSize, kSize);
}

// The city's thread seen from inside it: smooth lines whose far ends lie behind the eye,
// clipped where they leave the view.
void nearPlaneSmoothLines() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(70.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glBegin(GL_LINES);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 6.2831853f;
        glColor4f(0.9f, 0.6f + 0.03f * i, 0.3f, 1.0f);
        glVertex3f(0.3f * std::cos(a), 0.3f * std::sin(a), -2.0f);
        glColor4f(0.3f, 0.5f, 0.9f, 1.0f);
        glVertex3f(0.8f * std::cos(a + 0.4f), 0.8f * std::sin(a + 0.4f), 1.5f);
    }
    glEnd();
}

// The mesh renderer's sphere read at a stride of its own (two floats of other data after
// each vertex), lit and textured, and the same array as points.
void interleavedStride() {
    perspective();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    const float white[4] = {1, 1, 1, 1}, at[4] = {2, 2, 3, 1};
    setLight(GL_LIGHT0, white, at);
    glEnable(GL_LIGHT0);
    litMaterial(20.0f);
    checkerTexture(true);
    glEnable(GL_TEXTURE_2D);
    const std::vector<float> packed = sphereArray(24, 16);
    std::vector<float> strided;
    for (std::size_t i = 0; i < packed.size(); i += 8) {
        strided.insert(strided.end(), packed.begin() + static_cast<long>(i), packed.begin() + static_cast<long>(i) + 8);
        if (i + 8 < packed.size()) strided.insert(strided.end(), {-7.0f, 7.0f});  // not the array's
    }
    const GLsizei count = static_cast<GLsizei>(packed.size() / 8);
    glTranslatef(-0.55f, 0, -3);
    glInterleavedArrays(GL_T2F_N3F_V3F, 40, strided.data());
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLoadIdentity();
    glTranslatef(0.65f, 0.013f, -3);  // no point on a pixel edge, where roundings part
    glColor3f(0.9f, 0.9f, 0.5f);
    glDrawArrays(GL_POINTS, 0, count);
}

// Texture coordinates generated from the plane of GL's initial state: s from the eye's x
// (eye linear), t from the object's y (object linear).
void texGenLinear() {
    perspective();
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    checkerTexture(true);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTranslatef(0, 0, -2.5f);
    glRotatef(35, 0, 1, 0);
    glRotatef(20, 1, 0, 0);
    glScalef(0.25f, 0.25f, 0.25f);
    texturedQuad(-3, -3, 3, 3, 1, 1);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

struct Case {
    const char* name;
    void (*draw)();
};

const Case kCases[] = {
    {"lit-sphere-spot", litSphereSpot},
    {"lit-two-sided-local-viewer", twoSidedLocalViewer},
    {"lit-floor-near-clip", litFloorNearClip},
    {"light-in-face-planes", lightInFacePlanes},
    {"fog-exp2", [] { fogCase(GL_EXP2); }},
    {"fog-exp", [] { fogCase(GL_EXP); }},
    {"fog-linear", [] { fogCase(GL_LINEAR); }},
    {"wireframe-quad-strip", wireframeQuadStrip},
    {"wireframe-culled-triangles", wireframeCulled},
    {"partial-disks", partialDisks},
    {"sphere-map", sphereMap},
    {"blend-src-alpha-one-minus-src-alpha", [] { blendCase(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }},
    {"blend-src-alpha-one", [] { blendCase(GL_SRC_ALPHA, GL_ONE); }},
    {"blend-one-one-minus-src-alpha", [] { blendCase(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }},
    {"blend-one-one", [] { blendCase(GL_ONE, GL_ONE); }},
    {"smooth-lines", smoothLines},
    {"smooth-lines-unblended", smoothLinesUnblended},
    {"attribute-stack", attributeStack},
    {"attribute-stack-current-colour", attributeStackCurrentColour},
    {"gamma-maps", gammaMaps},
    {"framebuffer-switch", framebufferSwitch},
    {"near-plane-smooth-lines", nearPlaneSmoothLines},
    {"interleaved-stride", interleavedStride},
    {"texgen-linear", texGenLinear},
};

}  // namespace

int main(int argc, char** argv) {
    std::string out = "gl-cases";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (!platform::initVideo()) {
        std::fprintf(stderr, "vantle-gl-cases: no display\n");
        return 1;
    }
    platform::WindowRequest request;
    request.title = "Vantle GL cases";
    request.width = request.height = kSize;
    request.hidden = true;
    request.format.depthBits = 24;
    useGlLibrary();
    platform::Window* window = platform::createWindow(request);
    platform::GlContext* context = window ? platform::createGlContext(window) : nullptr;
    if (!context || !platform::makeCurrent(window, context)) {
        std::fprintf(stderr, "vantle-gl-cases: no GL context\n");
        return 1;
    }
    for (const Case& c : kCases) {
        // Each case starts from a fresh context, so no state leaks from the one before.
        platform::makeCurrent(nullptr, nullptr);
        platform::deleteGlContext(context);
        context = platform::createGlContext(window);
        if (!context || !platform::makeCurrent(window, context)) return 1;
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c.draw();
        std::vector<std::uint8_t> rgb;
        readFrameRgb(kSize, kSize, rgb);
        std::string message;
        if (!writePngRgb(out + "/" + c.name + ".png", kSize, kSize, rgb, message)) {
            std::fprintf(stderr, "vantle-gl-cases: %s\n", message.c_str());
            return 1;
        }
    }
    platform::makeCurrent(nullptr, nullptr);
    platform::deleteGlContext(context);
    platform::destroyWindow(window);
    platform::quitVideo();
    return 0;
}
