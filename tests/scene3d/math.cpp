// The engine's vector, matrix and quaternion operations against values worked out by
// hand: the zero-length rules of length and normalize, the axes inverse and its
// singular case, the exact-one rule of inverse, unitConjugate (normalized conjugate,
// not negation), log and logBetween with the one-argument arc tangent, exp, and
// slerpSpin with extra half circles and without sign flips.
#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/math.h"

namespace {

constexpr float kPi = 3.14159265f;

void expectQuat(Quat actual, Quat expected, const char* what) {
    EXPECT_NEAR(actual.w, expected.w, 1e-6) << what;
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

void expectVec(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

// A turn of `angle` radians about engine y.
Quat turnAboutY(float angle) { return {std::cos(angle / 2), 0, std::sin(angle / 2), 0}; }

TEST(MathVector, LengthNormalizeCross) {
    EXPECT_EQ(length({0, 0, 0}), 1);  // so that a zero vector may be divided by it
    EXPECT_EQ(length({3, 4, 0}), 5);
    expectVec(normalize(Vec3{0, 0, 0}), {0, 0, 0}, "zero stays zero");
    expectVec(normalize(Vec3{0, 3, 4}), {0, 0.6f, 0.8f}, "unit");
    expectVec(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, "x cross y");
    expectVec(cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1}, "y cross x");
}

TEST(MathMatrix, TransformAndAxesInverse) {
    Mat34 m;
    const float rows[3][4] = {{1, 2, 3, 4}, {0, 1, 0, -1}, {0, 0, 2, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = rows[r][c];
    expectVec(transform(m, {1, 1, 1}), {10, 0, 2}, "rows dotted with (p, 1)");

    // Each axis over its squared length; the fourth entries are copied.
    Mat34 axes;
    const float axisRows[3][4] = {{2, 0, 0, 5}, {0, 4, 0, 6}, {0, 0, 1, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) axes.m[r][c] = axisRows[r][c];
    bool singular = true;
    const Mat34 inverse = axesInverse(axes, singular);
    EXPECT_FALSE(singular);
    const float expected[3][4] = {{0.5f, 0, 0, 5}, {0, 0.25f, 0, 6}, {0, 0, 1, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(inverse.m[r][c], expected[r][c]) << r << "," << c;

    axes.m[1][1] = 0;  // a zero-length axis
    const Mat34 identity = axesInverse(axes, singular);
    EXPECT_TRUE(singular);
    const Mat34 reference = identityMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(identity.m[r][c], reference.m[r][c]) << r << "," << c;
}

struct QuatCase {
    const char* what;
    Quat actual;
    Quat expected;
};

TEST(MathQuat, Operations) {
    const float half = std::sqrt(0.5f);
    const QuatCase cases[] = {
        {"i times j is k", mul({0, 1, 0, 0}, {0, 0, 1, 0}), {0, 0, 0, 1}},
        {"j times i is -k", mul({0, 0, 1, 0}, {0, 1, 0, 0}), {0, 0, 0, -1}},
        {"turns about one axis add", mul(turnAboutY(0.5f), turnAboutY(0.25f)), turnAboutY(0.75f)},
        {"inverse divides by the squared norm", inverse({2, 0, 0, 0}), {0.5f, 0, 0, 0}},
        {"inverse of a unit quaternion is its conjugate", inverse({0, 0, 0, 1}), {0, 0, 0, -1}},
        {"unitConjugate normalizes, then negates the vector part", unitConjugate({2, 0, 0, 2}),
         {half, 0, 0, -half}},
        {"fromAngleAxis", fromAngleAxis(1, {0, 1, 0}), turnAboutY(1)},
        // log keeps the vector part's length in: theta times v, not times v / |v|.
        {"log with w 0 takes a quarter circle", log({0, 1, 0, 0}), {0, 1.5707964f, 0, 0}},
        {"log of a turn about y", log(turnAboutY(1)), {0, 0, 0.5f * std::sin(0.5f), 0}},
        {"logBetween of a turn about y", logBetween({1, 0, 0, 0}, turnAboutY(1)), {0, 0, 0.5f, 0}},
        // Past a half circle the cosine is negative and the arc tangent turns back.
        {"logBetween with a negative cosine", logBetween({1, 0, 0, 0}, turnAboutY(4)), {0, 0, 2 - kPi, 0}},
        {"logBetween with a zero cosine", logBetween({1, 0, 0, 0}, {0, 1, 0, 0}), {0, 1.5707964f, 0, 0}},
        {"exp of zero", exp({0, 0, 0, 0}), {1, 0, 0, 0}},
        {"exp undoes logBetween", exp({0, 0, 0.5f, 0}), turnAboutY(1)},
    };
    for (const QuatCase& c : cases) expectQuat(c.actual, c.expected, c.what);
    EXPECT_NEAR(cosAngle({2, 0, 0, 0}, {1, 1, 0, 0}), half, 1e-6);
}

TEST(MathQuat, ToAngleAxis) {
    struct Case {
        Quat q;
        float angle;
        Vec3 axis;
    };
    const Case cases[] = {
        {turnAboutY(1), 1, {0, 1, 0}},
        {{2, 0, 0, 0}, 0, {0, 0, 0}},  // normalized first; no axis without an angle
        {{0, 0, 0, 3}, kPi, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        float angle = -1;
        Vec3 axis{9, 9, 9};
        toAngleAxis(c.q, angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-6) << c.angle;
        expectVec(axis, c.axis, "axis");
    }
}

// From the identity towards a turn of 1 radian about y (angle 0.5 on the quaternion
// sphere), each extra spin adds half a circle there, a whole turn of the rotation:
// the result is the point at (0.5 + spins · pi) · t along that great circle.
TEST(MathQuat, SlerpSpinTravelsExtraHalfCircles) {
    const Quat q0{1, 0, 0, 0};
    const Quat q1 = turnAboutY(1);
    for (int spins : {-1, 0, 1, 2}) {
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
            const float along = (0.5f + static_cast<float>(spins) * kPi) * t;
            const Quat q = slerpSpin(q0, q1, spins, t);
            EXPECT_NEAR(q.w, std::cos(along), 1e-5) << spins << " " << t;
            EXPECT_NEAR(q.y, std::sin(along), 1e-5) << spins << " " << t;
            EXPECT_NEAR(q.x, 0, 1e-6);
            EXPECT_NEAR(q.z, 0, 1e-6);
        }
    }
    // Nearly parallel ends blend linearly, and a negative cosine flips no sign.
    expectQuat(slerpSpin(q0, q0, 3, 0.3f), q0, "equal ends");
    expectQuat(slerpSpin(q0, {-1, 0, 0, 0}, 0, 0.3f), {0.4f, 0, 0, 0}, "opposite ends");
}

}  // namespace
