// GLU's projections, look-at and disks, computed as GLU computes them and drawn through
// the layer's own immediate mode.
#include <cmath>

#include "gles/layer.h"

using namespace gles;

// Holds only the draw style, which starts as fill; vgluPartialDisk draws nothing for a null
// quadric.
struct GLUquadric {
    GLenum drawStyle = GLU_FILL;
};

// Multiplies the current matrix by the perspective matrix in column-major order. For example, fovy
// 90 and aspect 2 give a half-angle of 45°, a cotangent of 1, m[0] = 0.5 and m[5] = 1.
void vgluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // A zero depth range, a zero field of view or a zero aspect would divide by zero, so the call
    // then changes nothing.
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    Mat4 projection = identityMatrix();
    projection.m[0] = static_cast<float>(cotangent / aspect);
    projection.m[5] = static_cast<float>(cotangent);
    projection.m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    // m[11] = -1 copies -z into w for the perspective divide, and m[15] = 0 removes the constant
    // part of w.
    projection.m[11] = -1;
    projection.m[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
    projection.m[15] = 0;
    multiplyCurrent(projection);
}

void vgluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    // GLU works in single precision here.
    float forward[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                        static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    auto normalize = [](float v[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length == 0.0f) return;
        v[0] /= length, v[1] /= length, v[2] /= length;
    };
    auto cross = [](const float left[3], const float right[3], float out[3]) {
        out[0] = left[1] * right[2] - left[2] * right[1];
        out[1] = left[2] * right[0] - left[0] * right[2];
        out[2] = left[0] * right[1] - left[1] * right[0];
    };
    normalize(forward);
    float side[3];
    // side is forward × up and is then normalised. Recomputing up as side × forward gives a unit
    // vector exactly perpendicular to both, so the caller's up need not be perpendicular or of
    // unit length.
    cross(forward, up, side);
    normalize(side);
    cross(side, forward, up);
    Mat4 view = identityMatrix();
    // Row i of the rotation is stored in the columns of the column-major array: m[i*4+r] is column
    // i, row r. Row 0 gets side, row 1 up and row 2 -forward.
    for (int i = 0; i < 3; ++i) {
        view.m[i * 4 + 0] = side[i];
        view.m[i * 4 + 1] = up[i];
        view.m[i * 4 + 2] = -forward[i];
    }
    // The rotation is applied first and the translation by -eye after it, so the view is R·T: a
    // point is moved relative to the eye before it is rotated.
    multiplyCurrent(view);
    multiplyCurrent(translationMatrix(static_cast<float>(-eyeX), static_cast<float>(-eyeY),
                                      static_cast<float>(-eyeZ)));
}

// An orthographic projection with near -1 and far 1, in single precision as the driver
// forms it.
void vgluOrtho2D(GLdouble leftIn, GLdouble rightIn, GLdouble bottomIn, GLdouble topIn) {
    const float left = static_cast<float>(leftIn), right = static_cast<float>(rightIn);
    const float bottom = static_cast<float>(bottomIn), top = static_cast<float>(topIn);
    const float nearZ = -1.0f, farZ = 1.0f;
    // A zero width or zero height would divide by zero, so the call is ignored.
    if (left == right || bottom == top) return;
    Mat4 projection = identityMatrix();
    projection.m[0] = 2.0f / (right - left);
    projection.m[5] = 2.0f / (top - bottom);
    // With near -1 and far 1, m[10] is -1 and m[14] is 0, so z is only negated.
    projection.m[10] = -2.0f / (farZ - nearZ);
    projection.m[12] = -(right + left) / (right - left);
    projection.m[13] = -(top + bottom) / (top - bottom);
    projection.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    multiplyCurrent(projection);
}

GLUquadric* vgluNewQuadric() { return new GLUquadric; }
void vgluDeleteQuadric(GLUquadric* quadric) { delete quadric; }
void vgluQuadricDrawStyle(GLUquadric* quadric, GLenum draw) {
    // Only the four GLU styles are accepted. Any other value is reported once by refuse and leaves
    // the quadric unchanged.
    if (draw < GLU_POINT || draw > GLU_SILHOUETTE) {
        refuse("gluQuadricDrawStyle", draw);
        return;
    }
    if (quadric) quadric->drawStyle = draw;
}

// GLU's partial disk: angles from +y towards +x, a sweep beyond 360° drawn as a circle,
// loops of quad strips (a fan in the middle), or the loops and spokes as line strips,
// or the outline only (silhouette), or points.
void vgluPartialDisk(GLUquadric* quadric, GLdouble innerRadius, GLdouble outerRadius, GLint slices,
                     GLint loops, GLdouble startAngle, GLdouble sweepAngle) {
    // The angle caches hold slices+1 entries, so slices is capped at 239.
    constexpr int kCacheSize = 240;
    if (!quadric) return;
    if (slices >= kCacheSize) slices = kCacheSize - 1;
    // Input with too few slices or loops, a non-positive outer radius or an inner radius outside 0
    // to outer draws nothing.
    if (slices < 2 || loops < 1 || outerRadius <= 0.0 || innerRadius < 0.0 || innerRadius > outerRadius) return;
    if (sweepAngle < -360.0) sweepAngle = 360.0;
    if (sweepAngle > 360.0) sweepAngle = 360.0;
    // A negative sweep becomes a positive one starting earlier: start 30 with sweep -90 becomes
    // start -60 with sweep 90.
    if (sweepAngle < 0) {
        startAngle += sweepAngle;
        sweepAngle = -sweepAngle;
    }
    // For a full circle the last spoke falls on the first, so the point and line styles visit only
    // slices spokes; otherwise they visit slices+1.
    const int slices2 = sweepAngle == 360.0 ? slices : slices + 1;
    const float deltaRadius = static_cast<float>(outerRadius - innerRadius);
    float sinCache[kCacheSize], cosCache[kCacheSize];
    const float angleOffset = static_cast<float>(startAngle / 180.0 * M_PI);
    for (int i = 0; i <= slices; ++i) {
        // Angles run from +y towards +x, because x takes the sine and y the cosine in the vertices
        // below.
        const float angle = static_cast<float>(angleOffset + ((M_PI * sweepAngle) / 180.0) * i / slices);
        sinCache[i] = std::sin(angle);
        cosCache[i] = std::cos(angle);
    }
    // The closing entry copies the first exactly, so rounding leaves no gap where a full circle
    // meets itself.
    if (sweepAngle == 360.0) {
        sinCache[slices] = sinCache[0];
        cosCache[slices] = cosCache[0];
    }
    const float outer = static_cast<float>(outerRadius), inner = static_cast<float>(innerRadius);
    // Gives the radius of ring j, from outerRadius at j = 0 down to innerRadius at j = loops; for
    // example outer 2, inner 1 and loops 4 give 2, 1.75, 1.5, 1.25 and 1.
    auto radiusAt = [&](int j) { return static_cast<float>(outerRadius - deltaRadius * (static_cast<float>(j) / loops)); };
    vglNormal3f(0.0f, 0.0f, 1.0f);
    switch (quadric->drawStyle) {
        case GLU_FILL: {
            int finish = loops;
            // With no hole, the innermost ring is a fan from the centre to the radius of ring
            // loops-1, walked backwards; the quad strips then cover only rings 0 to loops-1.
            if (innerRadius == 0.0) {
                finish = loops - 1;
                vglBegin(GL_TRIANGLE_FAN);
                vglVertex3f(0.0f, 0.0f, 0.0f);
                const float radiusLow =
                    static_cast<float>(outerRadius - deltaRadius * (static_cast<float>(loops - 1) / loops));
                for (int i = slices; i >= 0; --i) vglVertex3f(radiusLow * sinCache[i], radiusLow * cosCache[i], 0.0f);
                vglEnd();
            }
            for (int j = 0; j < finish; ++j) {
                const float radiusLow = radiusAt(j), radiusHigh = radiusAt(j + 1);
                vglBegin(GL_QUAD_STRIP);
                for (int i = 0; i <= slices; ++i) {
                    vglVertex3f(radiusLow * sinCache[i], radiusLow * cosCache[i], 0.0f);
                    vglVertex3f(radiusHigh * sinCache[i], radiusHigh * cosCache[i], 0.0f);
                }
                vglEnd();
            }
            break;
        }
        case GLU_POINT:
            vglBegin(GL_POINTS);
            for (int i = 0; i < slices2; ++i)
                for (int j = 0; j <= loops; ++j) {
                    const float r = radiusAt(j);
                    vglVertex3f(r * sinCache[i], r * cosCache[i], 0.0f);
                }
            vglEnd();
            break;
        case GLU_LINE:
            // A ring of zero width, where inner equals outer, is drawn as a single arc.
            if (inner == outer) {
                vglBegin(GL_LINE_STRIP);
                for (int i = 0; i <= slices; ++i) vglVertex3f(inner * sinCache[i], inner * cosCache[i], 0.0f);
                vglEnd();
                break;
            }
            for (int j = 0; j <= loops; ++j) {
                const float r = radiusAt(j);
                vglBegin(GL_LINE_STRIP);
                for (int i = 0; i <= slices; ++i) vglVertex3f(r * sinCache[i], r * cosCache[i], 0.0f);
                vglEnd();
            }
            for (int i = 0; i < slices2; ++i) {
                vglBegin(GL_LINE_STRIP);
                for (int j = 0; j <= loops; ++j) {
                    const float r = radiusAt(j);
                    vglVertex3f(r * sinCache[i], r * cosCache[i], 0.0f);
                }
                vglEnd();
            }
            break;
        case GLU_SILHOUETTE:
            if (sweepAngle < 360.0) {
                // i takes only the values 0 and slices, which are the two straight edges of an
                // open sector.
                for (int i = 0; i <= slices; i += slices) {
                    vglBegin(GL_LINE_STRIP);
                    for (int j = 0; j <= loops; ++j) {
                        const float r = radiusAt(j);
                        vglVertex3f(r * sinCache[i], r * cosCache[i], 0.0f);
                    }
                    vglEnd();
                }
            }
            // j takes 0 and then loops, drawing the outer arc and then the inner arc; when the two
            // coincide, the loop stops after one.
            for (int j = 0; j <= loops; j += loops) {
                const float r = radiusAt(j);
                vglBegin(GL_LINE_STRIP);
                for (int i = 0; i <= slices; ++i) vglVertex3f(r * sinCache[i], r * cosCache[i], 0.0f);
                vglEnd();
                if (inner == outer) break;
            }
            break;
        default:
            break;
    }
}

// A whole disk is a partial disk starting at angle 0 with a full 360° sweep.
void vgluDisk(GLUquadric* quadric, GLdouble inner, GLdouble outer, GLint slices, GLint loops) {
    vgluPartialDisk(quadric, inner, outer, slices, loops, 0.0, 360.0);
}
