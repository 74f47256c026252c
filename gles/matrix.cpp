// Matrix arithmetic in single precision, rounded as Mesa's own matrix code rounds it.
#include "gles/matrix.h"

#include <cmath>

namespace gles {

Mat4 identityMatrix() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 multiply(const Mat4& left, const Mat4& right) {
    Mat4 product;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += left.m[k * 4 + row] * right.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    return product;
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

// Rotations about a coordinate axis are built exactly; the angle goes to radians in
// double precision before the single-precision sine and cosine, as Mesa forms them.
Mat4 rotationMatrix(float degrees, float x, float y, float z) {
    Mat4 r = identityMatrix();
    const float s = std::sin(static_cast<float>(degrees * M_PI / 180.0));
    const float c = std::cos(static_cast<float>(degrees * M_PI / 180.0));
    auto at = [&r](int row, int column) -> float& { return r.m[column * 4 + row]; };
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        at(0, 0) = c, at(1, 1) = c;
        at(0, 1) = z < 0.0f ? s : -s;
        at(1, 0) = z < 0.0f ? -s : s;
        return r;
    }
    if (x == 0.0f && z == 0.0f && y != 0.0f) {
        at(0, 0) = c, at(2, 2) = c;
        at(0, 2) = y < 0.0f ? -s : s;
        at(2, 0) = y < 0.0f ? s : -s;
        return r;
    }
    if (y == 0.0f && z == 0.0f && x != 0.0f) {
        at(1, 1) = c, at(2, 2) = c;
        at(1, 2) = x < 0.0f ? s : -s;
        at(2, 1) = x < 0.0f ? -s : s;
        return r;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length <= 1.0e-4f) return r;
    x /= length;
    y /= length;
    z /= length;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, yz = y * z, zx = z * x;
    const float xs = x * s, ys = y * s, zs = z * s, one = 1.0f - c;
    at(0, 0) = (one * xx) + c;
    at(0, 1) = (one * xy) - zs;
    at(0, 2) = (one * zx) + ys;
    at(1, 0) = (one * xy) + zs;
    at(1, 1) = (one * yy) + c;
    at(1, 2) = (one * yz) - xs;
    at(2, 0) = (one * zx) - ys;
    at(2, 1) = (one * yz) + xs;
    at(2, 2) = (one * zz) + c;
    return r;
}

namespace {

float dot3(const float* x, const float* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; }

// A rotation (and translation) without scale, within Mesa's tolerance of 1e-6:
// columns of unit length, the first two at right angles, the third their cross product.
bool isRigid(const Mat4& matrix) {
    const float* m = matrix.m;
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
    auto small = [](float v) { return v * v < 1e-12f; };
    const float c1 = dot3(m, m), c2 = dot3(m + 4, m + 4), c3 = dot3(m + 8, m + 8);
    if (!small(c1 - c2) || !small(c1 - c3) || !small(c1 - 1.0f) || !small(dot3(m, m + 4))) return false;
    const float cross[3] = {m[1] * m[6] - m[2] * m[5] - m[8], m[2] * m[4] - m[0] * m[6] - m[9],
                            m[0] * m[5] - m[1] * m[4] - m[10]};
    return dot3(cross, cross) < 1e-12f;
}

}  // namespace

void normalMatrix(const Mat4& modelView, float out[9]) {
    // Mesa inverts a rigid matrix by transposing it, so its normal matrix is the
    // upper 3x3 itself, not the cofactors over the determinant (which round differently:
    // enough to turn n.VP over where a light lies in a face's plane).
    if (isRigid(modelView)) {
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) out[column * 3 + row] = modelView.m[column * 4 + row];
        return;
    }
    // The upper 3x3 by row and column (GL keeps it column by column).
    auto element = [&](int row, int column) { return modelView.m[column * 4 + row]; };
    auto cofactor = [&](int row0, int column0, int row1, int column1) {
        return element(row0, column0) * element(row1, column1) - element(row0, column1) * element(row1, column0);
    };
    // The inverse transpose is the matrix of cofactors over the determinant.
    const float cofactors[3][3] = {
        {cofactor(1, 1, 2, 2), cofactor(1, 2, 2, 0), cofactor(1, 0, 2, 1)},
        {cofactor(0, 2, 2, 1), cofactor(0, 0, 2, 2), cofactor(0, 1, 2, 0)},
        {cofactor(0, 1, 1, 2), cofactor(0, 2, 1, 0), cofactor(0, 0, 1, 1)},
    };
    const float determinant =
        element(0, 0) * cofactors[0][0] + element(0, 1) * cofactors[0][1] + element(0, 2) * cofactors[0][2];
    const float inverseDeterminant = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[column * 3 + row] = cofactors[row][column] * inverseDeterminant;
}

void transformPoint(const Mat4& matrix, const float in[4], float out[4]) {
    const float* m = matrix.m;
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

}  // namespace gles
