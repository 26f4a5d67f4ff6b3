#include <gtest/gtest.h>

#include <cmath>

#include "ComplexVector.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "Vector3.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// A few double roundings of values of order 1 to 4 (spacing up to 8.9e-16).
constexpr double kRounding = 1e-14;

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

double Determinant(const RotationMatrix& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

struct Angles {
    double ax;
    double ay;
    double az;
};

const Angles kAngleTable[] = {
    {0, 0, 0}, {30, 0, 0}, {0, -45, 0}, {0, 0, 120}, {10, 20, 30}, {-170, 80, -60}, {45, -89, 179},
};

TEST(RotationMatrix, SetGivesAProperRotation) {
    for (const Angles& a : kAngleTable) {
        const RotationMatrix m(a.ax, a.ay, a.az);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double product = m(i, 0) * m(j, 0) + m(i, 1) * m(j, 1) + m(i, 2) * m(j, 2);
                EXPECT_NEAR(product, i == j ? 1.0 : 0.0, kRounding);
            }
        }
        EXPECT_NEAR(Determinant(m), 1.0, kRounding);
    }
}

TEST(RotationMatrix, TurnsAboutXThenYThenZ) {
    Vector3 v(1, 0, 0);
    RotationMatrix(0, 0, 90).Rotate(v);
    ExpectVectorNear(v, Vector3(0, 1, 0), kRounding);
    v = Vector3(0, 1, 0);
    RotationMatrix(90, 0, 0).Rotate(v);
    ExpectVectorNear(v, Vector3(0, 0, 1), kRounding);
    // x turned about y by 90 degrees goes to -z, then about z changes nothing.
    v = Vector3(1, 0, 0);
    RotationMatrix(0, 90, 90).Rotate(v);
    ExpectVectorNear(v, Vector3(0, 0, -1), kRounding);
    // y about x by 90 -> z, then about y by 90 -> x.
    v = Vector3(0, 1, 0);
    RotationMatrix(90, 90, 0).Rotate(v);
    ExpectVectorNear(v, Vector3(1, 0, 0), kRounding);
}

TEST(RotationMatrix, AnglesRoundTrip) {
    // At 89 degrees the angle about y comes out of asin, which magnifies the
    // rounding of its argument by 1 / cos(89 deg) = 57.
    for (const Angles& a : kAngleTable) {
        const RotationMatrix m(a.ax, a.ay, a.az);
        EXPECT_NEAR(m.AngleX(), a.ax * kDegree, 1e-13) << a.ax << " " << a.ay << " " << a.az;
        EXPECT_NEAR(m.AngleY(), a.ay * kDegree, 1e-13) << a.ax << " " << a.ay << " " << a.az;
        EXPECT_NEAR(m.AngleZ(), a.az * kDegree, 1e-13) << a.ax << " " << a.ay << " " << a.az;
    }
}

TEST(RotationMatrix, InverseRotateUndoesRotate) {
    const RotationMatrix m(10, 20, 30);
    Vector3 v(0.3, -1.2, 2.5);
    m.Rotate(v);
    m.InverseRotate(v);
    ExpectVectorNear(v, Vector3(0.3, -1.2, 2.5), kRounding);
    ComplexVector field(Complex(1, 2), Complex(-3, 0.5), Complex(0, 4));
    m.Rotate(field);
    // A rotation keeps the length of the real and of the imaginary parts.
    const Vector3 real(field.x.re, field.y.re, field.z.re);
    const Vector3 imaginary(field.x.im, field.y.im, field.z.im);
    EXPECT_NEAR(real.Length(), std::sqrt(10.0), kRounding);
    EXPECT_NEAR(imaginary.Length(), std::sqrt(20.25), kRounding);
    m.InverseRotate(field);
    EXPECT_NEAR(field.y.re, -3.0, kRounding);
    EXPECT_NEAR(field.z.im, 4.0, kRounding);
}

TEST(RotationMatrix, TransformAndMultiplyInto) {
    Vector3 p(1, 0, 0);
    RotationMatrix(0, 0, 90).Transform(p, Vector3(1, 1, 1));
    ExpectVectorNear(p, Vector3(1, 2, 1), kRounding);
    RotationMatrix product(0, 0, 60);
    RotationMatrix(0, 0, 30).MultiplyInto(product);
    const RotationMatrix expected(0, 0, 90);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(product(i, j), expected(i, j), kRounding);
    }
    // The product applies the right factor first.
    RotationMatrix turned(90, 0, 0);
    RotationMatrix(0, 0, 90).MultiplyInto(turned);
    Vector3 v(0, 1, 0);
    turned.Rotate(v);
    ExpectVectorNear(v, Vector3(0, 0, 1), kRounding);
}

TEST(RotationMatrix, ReflectAlongAxisMirrorsOneCoordinate) {
    RotationMatrix m;
    m.ReflectAlongAxis(Vector3(0, 1, 0));
    EXPECT_NEAR(Determinant(m), -1.0, kRounding);
    Vector3 v(1, 2, 3);
    m.Rotate(v);
    ExpectVectorNear(v, Vector3(1, -2, 3), kRounding);
    testing::internal::CaptureStderr();
    EXPECT_THROW(m.ReflectAlongAxis(Vector3(-1, 0, 0)), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR RotationMatrix : Reflecting matrix along illegal axis\n");
    EXPECT_DOUBLE_EQ(m(1, 1), -1.0);
    EXPECT_DOUBLE_EQ(m(0, 0), 1.0);
}

TEST(RotationMatrix, NegateColumnTurnsALocalAxisRound) {
    // A mirror in y followed by turning local y round is a proper rotation
    // again: the mirror image of a quarter turn about z, the opposite turn.
    RotationMatrix m(0, 0, 90);
    m.ReflectAlongAxis(Vector3(0, 1, 0));
    m.NegateColumn(1);
    EXPECT_NEAR(Determinant(m), 1.0, kRounding);
    Vector3 v(1, 2, 3);
    m.Rotate(v);
    ExpectVectorNear(v, Vector3(2, -1, 3), kRounding);
    testing::internal::CaptureStderr();
    EXPECT_THROW(m.NegateColumn(3), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR RotationMatrix : Accessing invalid location of RotationMatrix\n");
    EXPECT_NEAR(m(1, 0), -1.0, kRounding);
}

TEST(RotationMatrix, TransposedUndoesTheRotation) {
    for (const Angles& a : kAngleTable) {
        const RotationMatrix m(a.ax, a.ay, a.az);
        const RotationMatrix back = m.Transposed();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) EXPECT_EQ(back(i, j), m(j, i));
        }
        RotationMatrix product = m;
        back.MultiplyInto(product);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, kRounding);
        }
    }
}

TEST(RotationMatrix, SetAxesChecksPerpendicularity) {
    const struct {
        double thetaX;
        bool accepted;
    } cases[] = {{80.0, false}, {85.0, true}, {90.0, true}, {120.0, true}};
    for (const auto& c : cases) {
        // z axis along z; x axis tilted thetaX from it in the xz plane.
        RotationMatrix m;
        testing::internal::CaptureStdout();
        bool threw = false;
        try {
            m.SetAxes(0.0, 0.0, c.thetaX, 0.0);
        } catch (const FatalError& error) {
            threw = true;
            EXPECT_EQ(error.Message(), "The z axis of the matrix is not perpendicular to x axis");
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(threw, !c.accepted) << c.thetaX;
        if (!c.accepted) continue;
        // Rows are x (made perpendicular to z), y = z x x and z.
        ExpectVectorNear(Vector3(m(0, 0), m(0, 1), m(0, 2)), Vector3(1, 0, 0), kRounding);
        ExpectVectorNear(Vector3(m(1, 0), m(1, 1), m(1, 2)), Vector3(0, 1, 0), kRounding);
        ExpectVectorNear(Vector3(m(2, 0), m(2, 1), m(2, 2)), Vector3(0, 0, 1), kRounding);
    }
    RotationMatrix tilted;
    tilted.SetAxes(90.0, 90.0, 90.0, 0.0);  // z along y, x along x
    Vector3 v(0, 1, 0);
    tilted.Rotate(v);
    ExpectVectorNear(v, Vector3(0, 0, 1), kRounding);
}

TEST(RotationMatrix, RotateAnglesTurnsTheDirection) {
    const RotationMatrix m(25, -40, 70);
    const struct {
        double theta;
        double phi;
    } cases[] = {{0.3, 0.2}, {1.2, 4.0}, {2.9, 2.0}, {(kPi / 2.0), 5.5}};
    for (const auto& c : cases) {
        Vector3 direction(std::sin(c.theta) * std::cos(c.phi), std::sin(c.theta) * std::sin(c.phi),
                          std::cos(c.theta));
        m.Rotate(direction);
        double theta = c.theta;
        double phi = c.phi;
        m.RotateAngles(theta, phi);
        EXPECT_GE(phi, 0.0);
        EXPECT_LE(phi, 2.0 * kPi);
        ExpectVectorNear(Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                 std::cos(theta)),
                         direction, kRounding);
    }
    // Onto the z axis: theta 0 and phi 0, never NaN.
    double theta = kPi / 2.0;
    double phi = 0.0;
    RotationMatrix(0, -90, 0).RotateAngles(theta, phi);
    // acos turns a rounding of 1.1e-16 below 1 into 1.5e-8.
    EXPECT_NEAR(theta, 0.0, 1e-7);
    EXPECT_FALSE(std::isnan(phi));
    theta = 0.0;
    phi = 1.0;
    RotationMatrix().RotateAngles(theta, phi);
    EXPECT_EQ(theta, 0.0);
    EXPECT_EQ(phi, 0.0);
}

TEST(RotationMatrix, ElementAccessOutsideIsAnError) {
    RotationMatrix m;
    m(2, 1) = 0.5;
    const double elements[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_DOUBLE_EQ(m(2, 1), 0.5);
    m.Assign(elements);
    EXPECT_DOUBLE_EQ(m(1, 2), 6.0);
    testing::internal::CaptureStderr();
    EXPECT_THROW(m(3, 0), FatalError);
    EXPECT_THROW(m(0, -1), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR RotationMatrix : Accessing invalid location of RotationMatrix\n"
              "ERROR RotationMatrix : Accessing invalid location of RotationMatrix\n");
}

}  // namespace
