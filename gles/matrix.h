// 4x4 matrices as GL keeps them: column-major, products as GL forms them (current × new).
#pragma once

namespace gles {

struct Mat4 {
    float m[16];
};

Mat4 identityMatrix();
Mat4 multiply(const Mat4& a, const Mat4& b);  // a × b
Mat4 translationMatrix(float x, float y, float z);
Mat4 scaleMatrix(float x, float y, float z);
Mat4 rotationMatrix(float degrees, float x, float y, float z);
// The inverse transpose of the upper 3x3 (the normal matrix), column-major 3x3.
void normalMatrix(const Mat4& a, float out[9]);
// a × (x, y, z, w)
void transformPoint(const Mat4& a, const float in[4], float out[4]);

}  // namespace gles
