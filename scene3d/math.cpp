// Vector, matrix and quaternion operations of the mesh engine.
#include "scene3d/math.h"

#include <cmath>

namespace {
// The limit of atan for an unbounded argument; log and logBetween take it when their cosine term
// is zero rather than dividing by zero.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159265359f;

float vectorLength(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }
}  // namespace

Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 subtract(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 negate(Vec3 v) { return {-v.x, -v.y, -v.z}; }
Vec3 scale(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(Vec3 v) {
    float l = vectorLength(v.x, v.y, v.z);
    return l == 0 ? 1.0f : l;
}

Vec3 normalize(Vec3 v) {
    float l = length(v);
    return {v.x / l, v.y / l, v.z / l};
}

Mat34 identityMatrix() {
    Mat34 m;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 1;
    return m;
}

Vec3 transform(const Mat34& m, Vec3 p) {
    float r[3];
    for (int i = 0; i < 3; ++i) r[i] = m.m[i][0] * p.x + m.m[i][1] * p.y + m.m[i][2] * p.z + m.m[i][3];
    return {r[0], r[1], r[2]};
}

Mat34 axesInverse(const Mat34& m, bool& singular) {
    Mat34 result;
    singular = false;
    for (int i = 0; i < 3; ++i) {
        const float* row = m.m[i];
        // For a row (2, 0, 0, t) squared is 4 and the axis becomes (0.5, 0, 0), the reciprocal
        // scale along that axis.
        float squared = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
        if (squared == 0) {
            singular = true;
            // Rows already written are dropped, so any zero row gives exactly the identity.
            return identityMatrix();
        }
        for (int j = 0; j < 3; ++j) result.m[i][j] = row[j] / squared;
        result.m[i][3] = row[3];
    }
    return result;
}

Quat identityQuat() { return {1, 0, 0, 0}; }
Quat scale(Quat q, float s) { return {q.w * s, q.x * s, q.y * s, q.z * s}; }
Quat add(Quat a, Quat b) { return {a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z}; }
float norm(Quat q) { return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z); }
float dot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }
float cosAngle(Quat a, Quat b) { return dot(a, b) / (norm(a) * norm(b)); }
Quat normalize(Quat q) { return scale(q, 1.0f / norm(q)); }

Quat mul(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

Quat inverse(Quat q) {
    float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    // The exact-1 test skips only the division; otherwise the conjugate is divided by the squared
    // norm, so (2, 0, 0, 0) inverts to (0.5, 0, 0, 0).
    float f = n == 1.0f ? 1.0f : 1.0f / n;
    return {q.w * f, -q.x * f, -q.y * f, -q.z * f};
}

Quat unitConjugate(Quat q) {
    Quat m = normalize(q);
    return {m.w, -m.x, -m.y, -m.z};
}

Quat fromAngleAxis(float angle, Vec3 axis) {
    // The axis is used as given, so only a unit axis yields a unit quaternion; angle π about (0,
    // 0, 1) gives about (0, 0, 0, 1).
    float s = std::sin(angle / 2);
    return {std::cos(angle / 2), s * axis.x, s * axis.y, s * axis.z};
}

void toAngleAxis(Quat q, float& angle, Vec3& axis) {
    Quat m = normalize(q);
    // Rounding can put a unit quaternion's w a hair past 1, where acos is undefined.
    float h = std::acos(m.w > 1 ? 1.0f : (m.w < -1 ? -1.0f : m.w));
    angle = 2 * h;
    float s = std::sin(h);
    if (std::fabs(s) > 1e-6f)
        axis = {m.x / s, m.y / s, m.z / s};
    else
        axis = {0, 0, 0};
}

Quat log(Quat q) {
    // For a unit q with w > 0, |v| / w is the tangent of the half angle, so theta is that half
    // angle.
    float theta = q.w != 0 ? std::atan(vectorLength(q.x, q.y, q.z) / q.w) : kHalfPi;
    return {0, theta * q.x, theta * q.y, theta * q.z};
}

Quat logBetween(Quat a, Quat b) {
    // For unit a and b, r.w equals dot(a, b), so d and l are the cosine and sine of r's half
    // angle, and dividing by l scales r's axis to that half angle; equal inputs give l = 0 and the
    // zero quaternion.
    Quat r = mul(inverse(a), b);
    float l = vectorLength(r.x, r.y, r.z);
    float d = cosAngle(a, b);
    float theta = d != 0 ? std::atan(l / d) : kHalfPi;
    if (l != 0) theta /= l;
    return {0, theta * r.x, theta * r.y, theta * r.z};
}

Quat exp(Quat q) {
    float alpha = vectorLength(q.x, q.y, q.z);
    // sin(α)/α tends to 1 as α shrinks, so a zero vector part maps to the identity (1, 0, 0, 0).
    float k = alpha > 0 ? std::sin(alpha) / alpha : 1.0f;
    return {std::cos(alpha), k * q.x, k * q.y, k * q.z};
}

Quat slerpSpin(Quat q0, Quat q1, int spins, float t) {
    float c = dot(q0, q1);
    float w0, w1;
    // Nearly equal or opposite quaternions make sinTheta vanish, and rounding can push |c| past 1
    // where acos fails; this branch blends linearly and drops the spins.
    if (1 - std::fabs(c) < 1e-6f) {
        w0 = 1 - t;
        w1 = t;
    } else {
        float theta = std::acos(c);
        // With theta = π/2, spins = 1 and t = 1, thetaT = 3π/2, so w0 = sin(−π) = 0 and w1 = −1:
        // the path ends at −q1, the same rotation.
        float thetaT = (theta + static_cast<float>(spins) * kPi) * t;
        float sinTheta = std::sin(theta);
        w0 = std::sin(theta - thetaT) / sinTheta;
        w1 = std::sin(thetaT) / sinTheta;
    }
    return add(scale(q0, w0), scale(q1, w1));
}
