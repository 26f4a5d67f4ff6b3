#include <gtest/gtest.h>

#include <cmath>

#include "BesselHankel.h"
#include "ExpectFatalError.h"
#include "SomTestSupport.h"

namespace orvo {
namespace {

constexpr double kPi = 3.141592653589793;
const DoubleComplex kJ(0.0, 1.0);

// Reference values from the standard tables of Bessel functions (J0, J1, Y0,
// Y1 of real arguments; I0, I1, K0, K1 for imaginary ones, with J0(jx) =
// I0(x), J1(jx) = j I1(x) and H0(jx) = -j (2/pi) K0(x), H1(jx) = -(2/pi)
// K1(x)), seven significant digits. The series are good to about 1e-8; the
// three-term asymptotic forms, used above |z| = 6.1 for J0 and |z| = 4.1 for
// H0, leave out terms of order 0.3 / |z|^5: about 1e-4 at |z| = 5.
constexpr double kSeries = 2e-7;
constexpr double kAsymptotic = 1e-4;

struct FunctionCase {
    const char* where;
    DoubleComplex z;
    DoubleComplex value;       // J0(z), or H0(z)
    DoubleComplex derivative;  // -J1(z), or -H1(z)
    double tolerance;          // relative to max(1, |value|)
};

void ExpectCase(const FunctionCase& c, const DoubleComplex& value,
                const DoubleComplex& derivative) {
    SCOPED_TRACE(c.where);
    const double scale = std::max(1.0, std::abs(c.value));
    EXPECT_TRUE(Near(value, c.value, c.tolerance * scale, 0.0));
    EXPECT_TRUE(Near(derivative, c.derivative, c.tolerance * scale, 0.0));
}

TEST(Bessel, MatchesTabulatedValues) {
    const FunctionCase cases[] = {
        {"tiny argument", 1e-7, 1.0, -0.5e-7, 1e-12},
        {"x = 1", 1.0, 0.7651977, -0.4400506, kSeries},
        {"x = 4", 4.0, -0.3971498, 0.0660433, kSeries},
        {"x = 5", 5.0, -0.1775968, 0.3275791, kSeries},
        {"x = 6, last series point", 6.0, 0.1506453, 0.2766839, kSeries},
        {"x = 10, asymptotic", 10.0, -0.2459358, -0.0434727, kAsymptotic},
        {"z = 1 + j", {1.0, 1.0}, {0.9376085, -0.4965299}, {-0.6141603, -0.3650280}, kSeries},
        {"z = j", {0.0, 1.0}, 1.2660659, {0.0, -0.5651591}, kSeries},
        {"z = 5j", {0.0, 5.0}, 27.239872, {0.0, -24.335642}, kSeries},
        {"z = 7j, asymptotic", {0.0, 7.0}, 168.59391, {0.0, -156.03909}, kAsymptotic},
    };
    for (const FunctionCase& c : cases) {
        DoubleComplex j0;
        DoubleComplex j0d;
        Bessel(c.z, j0, j0d);
        ExpectCase(c, j0, j0d);
    }
}

TEST(Hankel, MatchesTabulatedValues) {
    const double twoOverPi = 2.0 / kPi;
    const FunctionCase cases[] = {
        {"x = 1", 1.0, {0.7651977, 0.0882570}, {-0.4400506, 0.7812128}, kSeries},
        {"x = 4, last series point",
         4.0,
         {-0.3971498, -0.0169407},
         {0.0660433, -0.3979257},
         kSeries},
        {"x = 5, asymptotic", 5.0, {-0.1775968, -0.3085176}, {0.3275791, -0.1478631}, kAsymptotic},
        {"x = 10", 10.0, {-0.2459358, 0.0556712}, {-0.0434727, -0.2490154}, kAsymptotic},
        {"z = j", {0.0, 1.0}, -kJ * twoOverPi * 0.4210244, twoOverPi * 0.6019072, kSeries},
        {"z = 5j", {0.0, 5.0}, -kJ * twoOverPi * 0.0036911, twoOverPi * 0.0040446, kAsymptotic},
    };
    for (const FunctionCase& c : cases) {
        DoubleComplex h0;
        DoubleComplex h0d;
        Hankel(c.z, h0, h0d);
        ExpectCase(c, h0, h0d);
    }
}

// The Wronskian J0 Y0' - J0' Y0 = 2 / (pi z), written with H0 = J0 + j Y0 as
// J0 H0' - J0' H0 = 2j / (pi z): it ties the Bessel and the Hankel routine
// together at points of every form (series, blend, asymptotic) of each. Just
// above |z| = 4.1 the asymptotic H0 is good to a few parts in 1e4.
TEST(BesselHankel, WronskianHolds) {
    const DoubleComplex points[] = {
        {0.3, 0.0}, {2.0, 0.3}, {3.9, 0.5}, {4.05, 0.0}, {4.5, -0.5},  {6.02, 0.0},
        {6.0, 1.0}, {8.0, 2.0}, {3.0, 4.0}, {0.0, 0.5},  {12.0, -0.2}, {-2.0, 1.5},
    };
    for (const DoubleComplex& z : points) {
        SCOPED_TRACE(testing::Message() << "z = " << z);
        DoubleComplex j0, j0d, h0, h0d;
        Bessel(z, j0, j0d);
        Hankel(z, h0, h0d);
        const DoubleComplex expected = 2.0 * kJ / (kPi * z);
        EXPECT_TRUE(Near(j0 * h0d - j0d * h0, expected, 0.0, 5e-4));
    }
}

// The series and the asymptotic form are blended across a band of |z| 0.1
// wide; at both edges of the band the value must not jump.
TEST(BesselHankel, NoJumpAtTheEdgesOfTheBlendBands) {
    const double step = 1e-9;
    const struct {
        const char* where;
        double modulus;
        bool hankel;
    } edges[] = {{"J0 at |z| = 6", 6.0, false},
                 {"J0 at |z| = 6.1", 6.1, false},
                 {"H0 at |z| = 4", 4.0, true},
                 {"H0 at |z| = 4.1", 4.1, true}};
    const DoubleComplex direction = std::polar(1.0, 0.3);
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.where);
        DoubleComplex below, belowSlope, above, aboveSlope;
        const DoubleComplex zBelow = (edge.modulus - step) * direction;
        const DoubleComplex zAbove = (edge.modulus + step) * direction;
        if (edge.hankel) {
            Hankel(zBelow, below, belowSlope);
            Hankel(zAbove, above, aboveSlope);
        } else {
            Bessel(zBelow, below, belowSlope);
            Bessel(zAbove, above, aboveSlope);
        }
        EXPECT_TRUE(Near(above, below, 1e-7, 0.0));
        EXPECT_TRUE(Near(aboveSlope, belowSlope, 1e-7, 0.0));
    }
}

TEST(Hankel, ZeroArgumentIsFatal) {
    DoubleComplex h0(1.0, 1.0);
    DoubleComplex h0d(1.0, 1.0);
    ExpectFatalError([&] { Hankel(0.0, h0, h0d); }, "Hankel", "HANKEL NOT VALID FOR Z=0.");
    EXPECT_EQ(h0, DoubleComplex(0.0));
    EXPECT_EQ(h0d, DoubleComplex(0.0));
}

// An argument that is not a number never indexes the series' term-count
// table (it once read far outside it); the result is not a number either.
TEST(BesselHankel, ArgumentNotANumberGivesNotANumber) {
    const DoubleComplex z(std::nan(""), 0.0);
    DoubleComplex value;
    DoubleComplex slope;
    Bessel(z, value, slope);
    EXPECT_TRUE(std::isnan(value.real()) || std::isnan(value.imag()));
    Hankel(z, value, slope);
    EXPECT_TRUE(std::isnan(value.real()) || std::isnan(value.imag()));
}

}  // namespace
}  // namespace orvo
