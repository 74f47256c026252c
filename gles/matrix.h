// 4x4 matrices as GL keeps them: column-major, products as GL forms them (current × new).
#pragma once

namespace gles {

struct Mat4 {
    float m[16];
};

Mat4 identityMatrix();
Mat4 multiply(const Mat4& left, const Mat4& right);  // left × right
Mat4 translationMatrix(float x, float y, float z);
Mat4 scaleMatrix(float x, float y, float z);
Mat4 rotationMatrix(float degrees, float x, float y, float z);
// The inverse transpose of the upper 3x3 (the normal matrix), column-major 3x3.
void normalMatrix(const Mat4& modelView, float out[9]);
// matrix × (x, y, z, w)
void transformPoint(const Mat4& matrix, const float in[4], float out[4]);

}  // namespace gles
