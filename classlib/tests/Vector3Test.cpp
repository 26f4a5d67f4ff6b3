#include <gtest/gtest.h>

#include <cmath>

#include "ComplexVector.h"
#include "Vector3.h"

namespace {

TEST(Vector3, CrossProductIsPerpendicularWithLagrangeLength) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(-4.0f, 0.5f, 2.0f);
    const Vector3 c = a.Cross(b);
    EXPECT_NEAR(c.Dot(a), 0.0f, 1e-5f);
    EXPECT_NEAR(c.Dot(b), 0.0f, 1e-5f);
    // |a x b|^2 = |a|^2 |b|^2 - (a . b)^2
    const float lagrange = a.Dot(a) * b.Dot(b) - a.Dot(b) * a.Dot(b);
    EXPECT_NEAR(c.Dot(c), lagrange, 1e-4f * lagrange);
    // Right-handed: x cross y is z.
    EXPECT_TRUE(Vector3(1, 0, 0).Cross(Vector3(0, 1, 0)) == Vector3(0, 0, 1));
}

TEST(Vector3, LengthAndDistanceAreEuclidean) {
    EXPECT_FLOAT_EQ(Vector3(3.0f, 4.0f, 12.0f).Length(), 13.0f);
    EXPECT_FLOAT_EQ(Vector3(1.0f, 1.0f, 1.0f).Distance(Vector3(4.0f, 5.0f, 1.0f)), 5.0f);
}

TEST(Vector3, EqualityToleranceIsOneMillionth) {
    const Vector3 p(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(p == Vector3(1.0f + 5e-7f, 2.0f, 3.0f - 5e-7f));
    EXPECT_FALSE(p == Vector3(1.0f, 2.0f + 2e-6f, 3.0f));
    EXPECT_TRUE(p != Vector3(1.0f, 2.0f, 3.1f));
}

TEST(Vector3, NormalizeKeepsZeroAndClampsZ) {
    Vector3 zero;
    zero.Normalize();
    EXPECT_TRUE(zero == Vector3());
    const Vector3 unit = Vector3(0.0f, 3.0f, 4.0f).Normalized();
    EXPECT_FLOAT_EQ(unit.y, 0.6f);
    EXPECT_FLOAT_EQ(unit.z, 0.8f);
    // Many axial vectors whose normalised z must stay inside acos's domain.
    for (int i = 1; i < 2000; ++i) {
        const Vector3 axial = Vector3(0.0f, 0.0f, 0.1f * i).Normalized();
        EXPECT_LE(axial.z, 1.0f);
        EXPECT_FALSE(std::isnan(std::acos(axial.z)));
    }
}

TEST(Vector3, ArithmeticOperators) {
    Vector3 p(1.0f, -2.0f, 4.0f);
    EXPECT_TRUE(p + Vector3(1, 1, 1) == Vector3(2, -1, 5));
    EXPECT_TRUE(p - Vector3(1, 1, 1) == Vector3(0, -3, 3));
    EXPECT_TRUE(-p == Vector3(-1, 2, -4));
    EXPECT_TRUE(p * 2.0f == Vector3(2, -4, 8));
    EXPECT_TRUE(0.5f * p == Vector3(0.5f, -1, 2));
    EXPECT_TRUE(p / 4.0f == Vector3(0.25f, -0.5f, 1));
    p *= 3.0f;
    p /= 1.5f;
    p += Vector3(0, 4, 0);
    p -= Vector3(2, 0, 0);
    EXPECT_TRUE(p == Vector3(0, 0, 8));
    const float xyz[3] = {7.0f, 8.0f, 9.0f};
    p.Set(xyz);
    EXPECT_TRUE(p == Vector3(7, 8, 9));
}

TEST(Vector3, MixedComplexOperations) {
    const Vector3 r(1.0f, 2.0f, 3.0f);
    const Complex c(0.5f, -2.0f);
    const ComplexVector scaled = r * c;
    EXPECT_FLOAT_EQ(scaled.y.re, 1.0f);
    EXPECT_FLOAT_EQ(scaled.y.im, -4.0f);
    const ComplexVector same = c * r;
    EXPECT_FLOAT_EQ(same.z.re, 1.5f);
    EXPECT_FLOAT_EQ(same.z.im, -6.0f);
    // No conjugation: (r c) . r = c |r|^2.
    const Complex dot = Dot(scaled, r);
    EXPECT_FLOAT_EQ(dot.re, 0.5f * 14.0f);
    EXPECT_FLOAT_EQ(dot.im, -2.0f * 14.0f);
}

}  // namespace
