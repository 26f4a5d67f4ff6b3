#include <gtest/gtest.h>

#include <cmath>

#include "ComplexVector.h"
#include "Vector3.h"

namespace {

TEST(Vector3, CrossProductIsPerpendicularWithLagrangeLength) {
    const Vector3 a(1.0, 2.0, 3.0);
    const Vector3 b(-4.0, 0.5, 2.0);
    const Vector3 c = a.Cross(b);
    // The components are multiples of 1/2: every product and sum is exact.
    EXPECT_EQ(c.Dot(a), 0.0);
    EXPECT_EQ(c.Dot(b), 0.0);
    // |a x b|^2 = |a|^2 |b|^2 - (a . b)^2
    const double lagrange = a.Dot(a) * b.Dot(b) - a.Dot(b) * a.Dot(b);
    EXPECT_EQ(c.Dot(c), lagrange);
    // Right-handed: x cross y is z.
    EXPECT_TRUE(Vector3(1, 0, 0).Cross(Vector3(0, 1, 0)) == Vector3(0, 0, 1));
}

TEST(Vector3, LengthAndDistanceAreEuclidean) {
    EXPECT_DOUBLE_EQ(Vector3(3.0, 4.0, 12.0).Length(), 13.0);
    EXPECT_DOUBLE_EQ(Vector3(1.0, 1.0, 1.0).Distance(Vector3(4.0, 5.0, 1.0)), 5.0);
}

TEST(Vector3, EqualityToleranceIsOneMillionth) {
    const Vector3 p(1.0, 2.0, 3.0);
    EXPECT_TRUE(p == Vector3(1.0 + 5e-7, 2.0, 3.0 - 5e-7));
    EXPECT_FALSE(p == Vector3(1.0, 2.0 + 2e-6, 3.0));
    EXPECT_TRUE(p != Vector3(1.0, 2.0, 3.1));
}

TEST(Vector3, NormalizeKeepsZeroAndClampsZ) {
    Vector3 zero;
    zero.Normalize();
    EXPECT_TRUE(zero == Vector3());
    const Vector3 unit = Vector3(0.0, 3.0, 4.0).Normalized();
    EXPECT_DOUBLE_EQ(unit.y, 0.6);
    EXPECT_DOUBLE_EQ(unit.z, 0.8);
    // Many axial vectors whose normalised z must stay inside acos's domain.
    for (int i = 1; i < 2000; ++i) {
        const Vector3 axial = Vector3(0.0, 0.0, 0.1 * i).Normalized();
        EXPECT_LE(axial.z, 1.0);
        EXPECT_FALSE(std::isnan(std::acos(axial.z)));
    }
}

TEST(Vector3, ArithmeticOperators) {
    Vector3 p(1.0, -2.0, 4.0);
    EXPECT_TRUE(p + Vector3(1, 1, 1) == Vector3(2, -1, 5));
    EXPECT_TRUE(p - Vector3(1, 1, 1) == Vector3(0, -3, 3));
    EXPECT_TRUE(-p == Vector3(-1, 2, -4));
    EXPECT_TRUE(p * 2.0 == Vector3(2, -4, 8));
    EXPECT_TRUE(0.5 * p == Vector3(0.5, -1, 2));
    EXPECT_TRUE(p / 4.0 == Vector3(0.25, -0.5, 1));
    p *= 3.0;
    p /= 1.5;
    p += Vector3(0, 4, 0);
    p -= Vector3(2, 0, 0);
    EXPECT_TRUE(p == Vector3(0, 0, 8));
    const double xyz[3] = {7.0, 8.0, 9.0};
    p.Set(xyz);
    EXPECT_TRUE(p == Vector3(7, 8, 9));
}

TEST(Vector3, MixedComplexOperations) {
    const Vector3 r(1.0, 2.0, 3.0);
    const Complex c(0.5, -2.0);
    const ComplexVector scaled = r * c;
    EXPECT_DOUBLE_EQ(scaled.y.re, 1.0);
    EXPECT_DOUBLE_EQ(scaled.y.im, -4.0);
    const ComplexVector same = c * r;
    EXPECT_DOUBLE_EQ(same.z.re, 1.5);
    EXPECT_DOUBLE_EQ(same.z.im, -6.0);
    // No conjugation: (r c) . r = c |r|^2.
    const Complex dot = Dot(scaled, r);
    EXPECT_DOUBLE_EQ(dot.re, 0.5 * 14.0);
    EXPECT_DOUBLE_EQ(dot.im, -2.0 * 14.0);
}

}  // namespace
