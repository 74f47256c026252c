// Matrix arithmetic in single precision, as the GL driver does it.
#include "gles/matrix.h"

#include <cmath>

namespace gles {

Mat4 identityMatrix() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    return r;
}

Mat4 translationMatrix(float x, float y, float z) {
    Mat4 r = identityMatrix();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 scaleMatrix(float x, float y, float z) {
    Mat4 r = identityMatrix();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Mat4 rotationMatrix(float degrees, float x, float y, float z) {
    Mat4 r = identityMatrix();
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f) return r;
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * static_cast<float>(M_PI / 180.0);
    const float s = std::sin(radians), c = std::cos(radians), one = 1.0f - c;
    r.m[0] = x * x * one + c;
    r.m[1] = y * x * one + z * s;
    r.m[2] = x * z * one - y * s;
    r.m[4] = x * y * one - z * s;
    r.m[5] = y * y * one + c;
    r.m[6] = y * z * one + x * s;
    r.m[8] = x * z * one + y * s;
    r.m[9] = y * z * one - x * s;
    r.m[10] = z * z * one + c;
    return r;
}

void normalMatrix(const Mat4& a, float out[9]) {
    // Upper 3x3 as rows/columns: e(row, column) = a.m[column * 4 + row].
    auto e = [&](int row, int column) { return a.m[column * 4 + row]; };
    const float c00 = e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1);
    const float c01 = e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2);
    const float c02 = e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0);
    const float det = e(0, 0) * c00 + e(0, 1) * c01 + e(0, 2) * c02;
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    // Inverse transpose = cofactor matrix / det; stored column-major.
    float cof[3][3] = {
        {c00, c01, c02},
        {e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2), e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0),
         e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1)},
        {e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1), e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2),
         e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) out[column * 3 + row] = cof[row][column] * inv;
}

void transformPoint(const Mat4& a, const float in[4], float out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = a.m[row] * in[0] + a.m[4 + row] * in[1] + a.m[8 + row] * in[2] + a.m[12 + row] * in[3];
}

}  // namespace gles
