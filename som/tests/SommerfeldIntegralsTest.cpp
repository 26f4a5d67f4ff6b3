#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RepeatedWarning.h"
#include "SomTestSupport.h"
#include "SommerfeldGridGeneration.h"
#include "SommerfeldIntegrals.h"

namespace orvo {
namespace {

constexpr double kK2 = SommerfeldState::k2;

// A ground of eps_r = 10 and sigma = 0.01 S/m at 10 MHz: eps = 10 - j 17.988.
const DoubleComplex kMediumGround(10.0, -17.988);

SommerfeldState GroundAt(const DoubleComplex& eps, double rho, double zh, IntegrandForm form) {
    SommerfeldState state;
    SetGroundConstants(eps, state);
    state.rho = rho;
    state.zh = zh;
    state.form = form;
    return state;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// True when text is one number as "%12.5E" writes it: a blank or a minus,
// one digit, the point, five digits, "E", the exponent's sign and two digits.
bool IsNumberField(const std::string& text) {
    const std::string layout = "s9.99999E+99";
    if (text.size() != layout.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool fits = (layout[i] == '9')   ? std::isdigit(static_cast<unsigned char>(c)) != 0
                          : (layout[i] == 's') ? (c == ' ' || c == '-')
                          : (layout[i] == '+') ? (c == '+' || c == '-')
                                               : c == layout[i];
        if (!fits) return false;
    }
    return true;
}

// True when line is prefix followed by count numbers of the "%12.5E" layout.
bool IsNumberLine(const std::string& line, const std::string& prefix, int count) {
    if (line.size() != prefix.size() + 12 * static_cast<std::size_t>(count)) return false;
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    for (int n = 0; n < count; ++n) {
        if (!IsNumberField(line.substr(prefix.size() + 12 * n, 12))) return false;
    }
    return true;
}

TEST(RelativeDifferenceTest, ComparesRealAndImaginaryPartsOnOneScale) {
    const struct {
        const char* where;
        double xRe, yRe, xIm, yIm, floor;
        double relativeRe, relativeIm;
    } cases[] = {
        {"both estimates zero, no floor", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {"real part sets the scale", 1.9, 2.0, 0.5, 1.0, 0.0, 0.05, 0.25},
        {"imaginary part sets the scale", -3.0, -2.0, 4.2, 4.0, 0.0, 0.25, 0.05},
        {"floor sets the scale", 0.2, 0.1, 0.0, 0.0, 10.0, 0.01, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        double relativeRe = -1.0;
        double relativeIm = -1.0;
        orvo::Test(c.xRe, c.yRe, relativeRe, c.xIm, c.yIm, relativeIm, c.floor);
        EXPECT_NEAR(relativeRe, c.relativeRe, 1e-15);
        EXPECT_NEAR(relativeIm, c.relativeIm, 1e-15);
    }
}

// With the vacuum's constants (eps = 1) the ground is no ground: k1 = k2, and
// every integrand component of the correction vanishes, in both forms and
// where g2 - g1 comes from its expansion.
TEST(Saoa, VacuumGroundGivesNoCorrection) {
    const struct {
        const char* where;
        IntegrandForm form;
        double rho, zh;
        DoubleComplex pa, pb;
    } pieces[] = {
        {"Bessel form", IntegrandForm::kBessel, 0.1, 0.5, 0.0, {2.0, -2.0}},
        {"Hankel form",
         IntegrandForm::kHankel,
         0.5,
         0.1,
         {0.0, 0.4 * kK2},
         {0.6 * kK2, -0.2 * kK2}},
        {"expansion of g2 - g1", IntegrandForm::kBessel, 0.1, 0.5, {70.0, -1.0}, {100.0, -1.0}},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.where);
        SommerfeldState state = GroundAt(1.0, piece.rho, piece.zh, piece.form);
        state.pa = piece.pa;
        state.pb = piece.pb;
        for (const double t : {0.0, 0.3, 1.0}) {
            SommerfeldVector values;
            Saoa(state, t, values);
            for (const DoubleComplex& value : values) EXPECT_LT(std::abs(value), 1e-12);
        }
    }
}

// A composite Simpson rule on many points gives the integral of a smooth
// piece to far better than Rom1's 1e-4.
SommerfeldVector DenseSimpson(const SommerfeldState& state, int intervals) {
    SommerfeldVector sum{};
    for (int n = 0; n <= intervals; ++n) {
        const double weight = (n == 0 || n == intervals) ? 1.0 : (n % 2 == 1 ? 4.0 : 2.0);
        SommerfeldVector values;
        Saoa(state, static_cast<double>(n) / intervals, values);
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += weight * values[i];
    }
    for (DoubleComplex& value : sum) value /= 3.0 * intervals;
    return sum;
}

TEST(Rom1, AgreesWithADenseSimpsonRule) {
    const struct {
        const char* where;
        IntegrandForm form;
        double rho, zh;
        DoubleComplex pa, pb;
        int nstart;
    } pieces[] = {
        {"Hankel form, first piece",
         IntegrandForm::kHankel,
         0.3,
         0.05,
         {0.0, 0.4 * kK2},
         {0.6 * kK2, -0.2 * kK2},
         2},
        {"Hankel form, past the branch point k2",
         IntegrandForm::kHankel,
         0.3,
         0.05,
         {0.6 * kK2, -0.2 * kK2},
         {1.02 * kK2, -0.2 * kK2},
         2},
        {"Hankel form, just below the branch point k2",
         IntegrandForm::kHankel,
         0.3,
         0.05,
         {0.9 * kK2, -0.01},
         {1.1 * kK2, -0.01},
         2},
        {"Bessel form, from 0", IntegrandForm::kBessel, 0.05, 0.3, 0.0, {1.0 / 0.3, -1.0 / 0.3}, 1},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.where);
        SommerfeldState state = GroundAt(kMediumGround, piece.rho, piece.zh, piece.form);
        state.pa = piece.pa;
        state.pb = piece.pb;
        SommerfeldVector result;
        Rom1(state, result, piece.nstart);
        const SommerfeldVector expected = DenseSimpson(state, 20000);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "component " << i + 1);
            EXPECT_TRUE(Near(result[i], expected[i], 1e-12, 2e-4));
        }
    }
}

// A piece from just below the branch point k1 to 60000 j, for a point almost
// on the ground, varies far faster near its start than 131072 subintervals
// resolve: Rom1 reports the step limit the first time in the run and goes
// on; later limited steps are only counted.
TEST(Rom1, ReportsTheStepSizeLimitOncePerRun) {
    SommerfeldState state = GroundAt({4.0, -6.0}, 1e-5, 0.0, IntegrandForm::kHankel);
    state.pa = state.k1 - DoubleComplex(0.1, 0.2);
    state.pb = state.pa + DoubleComplex(0.0, 0.62831855 / 1e-5);
    SommerfeldVector result;
    RepeatedWarning::ResetAll();
    testing::internal::CaptureStdout();
    Rom1(state, result, 2);
    SommerfeldVector again;
    Rom1(state, again, 2);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(again, result);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(IsNumberLine(lines[0], " ROM1 -- STEP SIZE LIMITED AT LAMBDA =", 2)) << lines[0];
    EXPECT_TRUE(IsNumberLine(lines[1], " ", 6)) << lines[1];
    for (int i = 2; i < 8; ++i) EXPECT_TRUE(IsNumberLine(lines[i], " ", 10)) << lines[i];
    // The step at the limit is 1/131072 of the piece.
    double z = -1.0;
    double h = 0.0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%12lf%12lf", &z, &h), 2);
    EXPECT_NEAR(h, 1.0 / 131072, 1e-10);
    for (const DoubleComplex& value : result) EXPECT_TRUE(std::isfinite(std::abs(value)));
}

// Pieces of 0.001 along the real axis for a point almost on the ground: the
// partial sums creep on and Shanks' transformation cannot settle in 20 passes.
TEST(Gshank, ReportsNoConvergenceAndTakesTheMeanOfTheLastEstimates) {
    SommerfeldState state = GroundAt({4.0, -6.0}, 1e-8, 1e-7, IntegrandForm::kBessel);
    const SommerfeldVector seed{};
    SommerfeldVector result;
    RepeatedWarning::ResetAll();
    testing::internal::CaptureStdout();
    Gshank(state, 0.1, 0.001, result, seed, 0, 0.0, 0.0);
    // Printed the first time in the run only.
    SommerfeldVector again;
    Gshank(state, 0.1, 0.001, again, seed, 0, 0.0, 0.0);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], " **** NO CONVERGENCE IN SUBROUTINE GSHANK ****");
    for (int i = 0; i < 6; ++i) {
        const std::string& line = lines[i + 1];
        EXPECT_TRUE(IsNumberLine(line, " ", 4)) << line;
        double e1Re, e1Im, e2Re, e2Im;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf%lf%lf%lf", &e1Re, &e1Im, &e2Re, &e2Im), 4);
        const DoubleComplex mean = 0.5 * DoubleComplex(e1Re + e2Re, e1Im + e2Im);
        EXPECT_TRUE(Near(result[i], mean, 1e-30, 1e-5)) << "component " << i + 1;
    }
}

// A break point whose real part the path never reaches changes nothing, and
// its second step is never taken.
TEST(Gshank, UnreachedBreakPointIsNeverTaken) {
    SommerfeldState state = GroundAt(kMediumGround, 0.3, 0.05, IntegrandForm::kHankel);
    const DoubleComplex start(0.0, 0.4 * kK2);
    const DoubleComplex step = DoubleComplex(-1.0, 6.0) * (0.62831855 / 0.3) / std::sqrt(37.0);
    const SommerfeldVector seed{};
    SommerfeldVector plain;
    SommerfeldVector withBreak;
    Gshank(state, start, step, plain, seed, 0, 0.0, 0.0);
    Gshank(state, start, step, withBreak, seed, 1, {30.0, 0.0}, {1e6, 1e6});
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(withBreak[i], plain[i]) << "component " << i + 1;
}

}  // namespace
}  // namespace orvo
