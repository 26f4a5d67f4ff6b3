// Segment currents of the constant + sine + cosine basis.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "ArrayComplex.h"
#include "ArrayDouble.h"
#include "BasisTerm.h"
#include "Current.h"
#include "PrintCapture.h"
#include "ReportError.h"

namespace orvo {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(CurrentTest, UnitPartsAddUpAtTheCentreAndAQuarterWavelength) {
    CurrentCSC current{Complex(), Complex(), Complex()};
    current.SetUnitParts();
    EXPECT_EQ(current.CentreValue(), Complex(2.0, 0.0));
    // 1 + sin(pi/2) + cos(pi/2), to a few roundings.
    EXPECT_NEAR(current.Value(0.25).re, 2.0, 4e-15);
    EXPECT_NEAR(current.Value(0.25).im, 0.0, 4e-15);
    EXPECT_EQ(current.GetKind(), 3);
    EXPECT_EQ(current.GetPartCount(), 3);
    current.Clear();
    EXPECT_EQ(current.Value(0.1), Complex());
}

TEST(CurrentTest, ChargeFollowsTheSlopeAlone) {
    // The charge density is j/w dI/ds: only the sine part has slope at the
    // centre.
    CurrentCSC flat(Complex(3.0, 1.0), Complex(), Complex(-2.0, 5.0));
    EXPECT_EQ(flat.Charge(100.0), Complex());
    CurrentCSC sloped(Complex(), Complex(2.0, -4.0), Complex());
    const Complex charge = sloped.Charge(200.0);
    // j x 1e-6 / 200 x (2 - 4j) = (4 + 2j) x 5e-9.
    EXPECT_DOUBLE_EQ(charge.re, 2e-8);
    EXPECT_DOUBLE_EQ(charge.im, 1e-8);
}

TEST(CurrentTest, TermsAddToTheCoefficients) {
    BasisTermCSC term;
    term.a = 1.0;
    term.b = -2.0;
    term.c = 0.5;
    CurrentCSC current(Complex(0.0, 1.0), Complex(0.0, 2.0), Complex(0.0, 3.0));
    current.AddRealTerm(term, 2.0);
    EXPECT_EQ(current.A(), Complex(2.0, 1.0));
    EXPECT_EQ(current.B(), Complex(-4.0, 2.0));
    EXPECT_EQ(current.C(), Complex(1.0, 3.0));
    current.AddTerm(term, Complex(0.0, 1.0));
    EXPECT_EQ(current.A(), Complex(2.0, 2.0));
    EXPECT_EQ(current.B(), Complex(-4.0, 0.0));
    EXPECT_EQ(current.C(), Complex(1.0, 3.5));
    // The slope of the term itself, B cos(2 pi s) - C sin(2 pi s).
    EXPECT_NEAR(current.Slope(term, 0.25), -0.5, 4e-15);
}

TEST(CurrentTest, PartsAndMoments) {
    CurrentCSC current(Complex(1.0, 0.0), Complex(2.0, 0.0), Complex(3.0, 0.0));
    ArrayComplex parts(3);
    current.PartValues(0.125, parts);
    EXPECT_EQ(parts[1], Complex(1.0, 0.0));
    // sin and cos of pi / 4, to a few roundings.
    EXPECT_NEAR(parts[2].re, 2.0 * std::sqrt(0.5), 4e-15);
    EXPECT_NEAR(parts[3].re, 3.0 * std::sqrt(0.5), 4e-15);
    EXPECT_EQ(current.PartValue(1, 0.3), Complex(1.0, 0.0));
    EXPECT_NEAR(current.PartValue(3, 0.125).re, parts[3].re, 4e-15);
    // sin and cos of pi / 2, to a few roundings.
    ArrayDouble basis(3);
    current.BasisValues(0.25, basis);
    EXPECT_EQ(basis[1], 1.0);
    EXPECT_NEAR(basis[2], 1.0, 4e-15);
    EXPECT_NEAR(basis[3], 0.0, 4e-15);
    // The mean of cos(ks) over a segment of length x is sin(pi x) / (pi x).
    EXPECT_NEAR(current.PartMoment(3, 0.5), 2.0 / kPi, 4e-15);
    EXPECT_EQ(current.PartMoment(2, 0.5), 0.0);
    EXPECT_EQ(current.PartMoment(1, 0.5), 1.0);
}

// The console text and the context of the run's end through Current::Error.
std::pair<std::string, std::string> CurrentError(const std::function<void()>& action) {
    testing::internal::CaptureStderr();
    std::string context = "no error";
    try {
        action();
    } catch (const FatalError& error) {
        context = error.Context();
    }
    return {testing::internal::GetCapturedStderr(), context};
}

TEST(CurrentTest, AnInvalidPartEndsTheRun) {
    CurrentCSC current{Complex(), Complex(), Complex()};
    EXPECT_EQ(
        CurrentError([&] { current.PartValue(4, 0.0); }),
        std::make_pair(
            std::string("ERROR Current : Current Error - Evaluating invalid current value \n"),
            std::string("Current")));
    EXPECT_EQ(
        CurrentError([&] { current.PartMoment(0, 0.1); }),
        std::make_pair(
            std::string("ERROR Current : Current Error - Current moment requested for illegal "
                        "basis function\n \n"),
            std::string("Current")));
}

TEST(CurrentTest, Print) {
    CurrentCSC current(Complex(1.0, -1.0), Complex(0.5, 0.0), Complex(0.0, 2.0));
    EXPECT_EQ(test::Captured([&](std::FILE* file) { current.Print(file); }),
              "A = (1.000000, -1.000000)\nB = (0.500000, 0.000000)\nC = (0.000000, 2.000000)\n\n");
}

}  // namespace
}  // namespace orvo
