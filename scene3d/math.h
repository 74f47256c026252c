// The engine's vector, matrix and quaternion types and the operations on them.
// Everything is single precision; outputs are return values, so an input may be
// overwritten with the result.
#pragma once

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// w is the scalar part.
struct Quat {
    float w = 0, x = 0, y = 0, z = 0;
};

// Three rows of four; a point p maps to (row · (p, 1)) for each row.
struct Mat34 {
    float m[3][4] = {};
};

// ---- Vec3 ----
Vec3 add(Vec3 a, Vec3 b);
Vec3 subtract(Vec3 a, Vec3 b);
Vec3 negate(Vec3 v);
Vec3 scale(Vec3 v, float s);
Vec3 cross(Vec3 a, Vec3 b);
// The Euclidean length, but 1 for a zero vector so that callers may divide by it.
float length(Vec3 v);
// A zero vector stays zero.
Vec3 normalize(Vec3 v);

// ---- Mat34 ----
Mat34 identityMatrix();
Vec3 transform(const Mat34& m, Vec3 p);
// Each row's axis divided by its squared length, the fourth entries copied; for rows
// that are mutually orthogonal this inverts the transposed matrix. A zero-length row
// gives the identity and `singular` set.
Mat34 axesInverse(const Mat34& m, bool& singular);

// ---- Quat ----
Quat identityQuat();
Quat scale(Quat q, float s);
Quat add(Quat a, Quat b);
float norm(Quat q);
float dot(Quat a, Quat b);
float cosAngle(Quat a, Quat b);
Quat normalize(Quat q);
Quat mul(Quat a, Quat b);
Quat inverse(Quat q);
Quat unitConjugate(Quat q);
Quat fromAngleAxis(float angle, Vec3 axis);
// angle in radians; the axis is (0, 0, 0) when the angle is too small to define one.
void toAngleAxis(Quat q, float& angle, Vec3& axis);
Quat log(Quat q);
Quat logBetween(Quat a, Quat b);
Quat exp(Quat q);
// Spherical interpolation from q0 to q1 that turns `spins` extra half circles of the
// quaternion sphere (whole turns of the rotation) on the way.
Quat slerpSpin(Quat q0, Quat q1, int spins, float t);
