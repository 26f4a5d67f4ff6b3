#include "SommerfeldIntegrals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "BesselHankel.h"
#include "Console.h"
#include "RepeatedWarning.h"

namespace orvo {

namespace {

constexpr int kComponents = 6;

// Rom1: the finest subdivision of a piece, the relative tolerance of a step
// and the widening credit at which the step is doubled again.
constexpr int kMaxSubintervals = 131072;
constexpr double kRombergTolerance = 1e-4;
constexpr int kWideningCredit = 4;

// Gshank: the relative tolerance and the number of passes (two pieces each)
// before it gives up.
constexpr double kShanksTolerance = 1e-4;
constexpr int kMaxPasses = 20;

// A ground far from the usual ones holds Rom1 at its smallest step, or keeps
// Gshank from converging, at point after point of the grids: each report is
// printed once per run and counted.
RepeatedWarning stepLimit("ROM1 -- STEP SIZE LIMITED");
RepeatedWarning noConvergence("NO CONVERGENCE IN SUBROUTINE GSHANK");

// g = sqrt(lambda^2 - k^2) for the Bessel form: the principal root, taken as
// -j |Im g| on the branch cut where its real part is zero, so that the
// integrand decays below the ground.
DoubleComplex BesselFormRoot(const DoubleComplex& lambda, const DoubleComplex& kSquared) {
    const DoubleComplex g = std::sqrt(lambda * lambda - kSquared);
    if (g.real() == 0.0) return DoubleComplex(0.0, -std::abs(g.imag()));
    return g;
}

// g = sqrt(lambda + k) sqrt(lambda - k) for the Hankel form, on the branch
// whose cuts run from the branch points towards +j infinity.
DoubleComplex HankelFormRoot(const DoubleComplex& lambda, const DoubleComplex& k) {
    const DoubleComplex w = lambda - k;
    const DoubleComplex g = std::sqrt(lambda + k) * std::sqrt(w);
    if (w.real() < 0.0 && w.imag() >= 0.0) return -g;
    return g;
}

// g2 - g1. Where |lambda| is large the difference of the two roots cancels;
// it is then taken from its expansion in 1 / lambda, with the sign of the
// branch that lambda lies on.
DoubleComplex RootDifference(const SommerfeldState& state, const DoubleComplex& lambda,
                             const DoubleComplex& g1, const DoubleComplex& g2) {
    if (std::norm(lambda) < state.expansionLimit) return g2 - g1;
    double sign;
    if (lambda.imag() < 0.0) {
        sign = 1.0;
    } else if (lambda.real() < SommerfeldState::k2) {
        sign = -1.0;
    } else if (lambda.real() > state.k1Real) {
        sign = 1.0;
    } else {
        return g2 - g1;
    }
    const DoubleComplex y = 1.0 / (lambda * lambda);
    return sign * ((state.c3 * y + state.c2) * y + state.c1) / lambda;
}

bool WithinTolerance(const DoubleComplex& x, const DoubleComplex& y, double tolerance) {
    double relativeRe;
    double relativeIm;
    Test(x.real(), y.real(), relativeRe, x.imag(), y.imag(), relativeIm, 0.0);
    return relativeRe <= tolerance && relativeIm <= tolerance;
}

// The three-point (Simpson) estimate s3 of one step of length h from the
// values at its start, middle and end, with t2 the two-trapezoid estimate;
// true when the two agree for every component.
bool ThreePointStep(const SommerfeldVector& f0, const SommerfeldVector& f2,
                    const SommerfeldVector& f4, double h, SommerfeldVector& t2,
                    SommerfeldVector& s3) {
    bool agreed = true;
    for (int i = 0; i < kComponents; ++i) {
        const DoubleComplex t1 = (f0[i] + f4[i]) * 0.5 * h;
        t2[i] = (t1 + h * f2[i]) * 0.5;
        s3[i] = (4.0 * t2[i] - t1) / 3.0;
        if (!WithinTolerance(t2[i], s3[i], kRombergTolerance)) agreed = false;
    }
    return agreed;
}

// The five-point estimate r5 (Romberg from the four-trapezoid Simpson value s5
// and s3), with the values at the quarter points f1 and f3; true when s5 and
// r5 agree for every component.
bool FivePointStep(const SommerfeldVector& f1, const SommerfeldVector& f3,
                   const SommerfeldVector& t2, const SommerfeldVector& s3, double h,
                   SommerfeldVector& r5) {
    bool agreed = true;
    for (int i = 0; i < kComponents; ++i) {
        const DoubleComplex t4 = (t2[i] + 0.5 * h * (f1[i] + f3[i])) * 0.5;
        const DoubleComplex s5 = (4.0 * t4 - t2[i]) / 3.0;
        r5[i] = (16.0 * s5 - s3[i]) / 15.0;
        if (!WithinTolerance(s5, r5[i], kRombergTolerance)) agreed = false;
    }
    return agreed;
}

void Accumulate(SommerfeldVector& sum, const SommerfeldVector& part) {
    for (int i = 0; i < kComponents; ++i) sum[i] += part[i];
}

void PrintNumbers(std::initializer_list<double> numbers) {
    for (const double number : numbers) ConsolePrint("%12.5E", number);
}

// The step-limit report of Rom1: lambda, the step and the piece, and the
// five integrand values of every component.
void PrintStepLimit(const SommerfeldState& state, double z, double h,
                    const std::array<const SommerfeldVector*, 5>& values) {
    DoubleComplex lambda;
    DoubleComplex dlambda;
    Lambda(state, z, lambda, dlambda);
    ConsolePrint(" ROM1 -- STEP SIZE LIMITED AT LAMBDA =");
    PrintNumbers({lambda.real(), lambda.imag()});
    ConsolePrint("\n ");
    PrintNumbers({z, h, state.pa.real(), state.pa.imag(), state.pb.real(), state.pb.imag()});
    ConsolePrint("\n");
    for (int i = 0; i < kComponents; ++i) {
        ConsolePrint(" ");
        for (int point = 0; point < 5; ++point) {
            PrintNumbers({(*values[point])[i].real(), (*values[point])[i].imag()});
        }
        ConsolePrint("\n");
    }
}

// Where Rom1 stands on its piece: the parameter z, the subdivision nsub that
// the step corresponds to and the widening credit (2 per three-point step, 1
// per five-point step, cleared by a refinement).
struct RombergCursor {
    double z;
    int nsub;
    int credit;
};

// Integrates one step of length h from cursor.z, halving it until the
// three-point or the five-point estimate passes, or until the finest
// subdivision, where the five-point estimate is taken as it is. Adds the
// step's integral to result and returns the length of the step taken. f0
// holds the integrand at the start of the step on entry, at its end on return.
double IntegrateStep(const SommerfeldState& state, double h, RombergCursor& cursor,
                     SommerfeldVector& f0, SommerfeldVector& result) {
    SommerfeldVector f1, f2, f3, f4, t2, s3, r5;
    Saoa(state, cursor.z + 0.5 * h, f2);
    Saoa(state, cursor.z + h, f4);
    while (true) {
        if (ThreePointStep(f0, f2, f4, h, t2, s3)) {
            Accumulate(result, s3);
            cursor.credit += 2;
            break;
        }
        Saoa(state, cursor.z + 0.25 * h, f1);
        Saoa(state, cursor.z + 0.75 * h, f3);
        const bool agreed = FivePointStep(f1, f3, t2, s3, h, r5);
        if (!agreed) cursor.credit = 0;
        if (!agreed && cursor.nsub < kMaxSubintervals) {
            // Halve the step: the midpoint and the quarter point become the
            // new end and midpoint.
            cursor.nsub *= 2;
            h *= 0.5;
            f4 = f2;
            f2 = f1;
            continue;
        }
        if (!agreed && stepLimit.Occur()) {
            PrintStepLimit(state, cursor.z, h, {&f0, &f1, &f2, &f3, &f4});
        }
        Accumulate(result, r5);
        cursor.credit += 1;
        break;
    }
    f0 = f4;
    return h;
}

// The table of Shanks' transformation: entry [pass - 1][component].
using ShanksTable = std::array<SommerfeldVector, kMaxPasses>;

// Adds the partial sums sa and sb of this pass to the tables e1 and e2 and
// carries the transformation through the earlier columns. Returns the largest
// |Re| + |Im| of the newest e2 entries.
double ShanksPass(ShanksTable& e1, ShanksTable& e2, const SommerfeldVector& sa,
                  const SommerfeldVector& sb, int pass) {
    double big = 0.0;
    for (int i = 0; i < kComponents; ++i) {
        DoubleComplex w1 = sa[i];
        DoubleComplex w2 = sb[i];
        for (int k = 2; k <= pass; ++k) {
            const DoubleComplex o1 = e1[k - 2][i];
            const DoubleComplex o2 = e2[k - 2][i];
            DoubleComplex y1 = o1 + w1 - 2.0 * o2;
            y1 = (y1 != 0.0) ? o1 - (o2 - o1) * (o2 - o1) / y1 : o1;
            DoubleComplex y2 = o2 + w2 - 2.0 * w1;
            y2 = (y2 != 0.0) ? o2 - (w1 - o2) * (w1 - o2) / y2 : o2;
            e1[k - 2][i] = w1;
            e2[k - 2][i] = w2;
            w1 = y1;
            w2 = y2;
        }
        e1[pass - 1][i] = w1;
        e2[pass - 1][i] = w2;
        big = std::max(big, std::abs(w2.real()) + std::abs(w2.imag()));
    }
    return big;
}

double OneNorm(const DoubleComplex& x) { return std::abs(x.real()) + std::abs(x.imag()); }

// True when the two estimates of the last (up to) four columns agree for
// every component, relative to the estimate or to 1e-7 of the largest one.
bool ShanksConverged(const ShanksTable& e1, const ShanksTable& e2, int pass, double big) {
    const double low = 1e-3 * big * kShanksTolerance;
    for (int k = std::max(pass - 3, 1); k <= pass; ++k) {
        for (int i = 0; i < kComponents; ++i) {
            const double tolerance = std::max(OneNorm(e2[k - 1][i]) * kShanksTolerance, low);
            if (OneNorm(e1[k - 1][i] - e2[k - 1][i]) > tolerance) return false;
        }
    }
    return true;
}

void MeanOfColumn(const ShanksTable& e1, const ShanksTable& e2, int pass,
                  SommerfeldVector& result) {
    for (int i = 0; i < kComponents; ++i) result[i] = 0.5 * (e1[pass - 1][i] + e2[pass - 1][i]);
}

void PrintNoConvergence(const ShanksTable& e1, const ShanksTable& e2) {
    ConsolePrint(" **** NO CONVERGENCE IN SUBROUTINE GSHANK ****\n");
    for (int i = 0; i < kComponents; ++i) {
        ConsolePrint(" ");
        PrintNumbers({e1[kMaxPasses - 1][i].real(), e1[kMaxPasses - 1][i].imag(),
                      e2[kMaxPasses - 1][i].real(), e2[kMaxPasses - 1][i].imag()});
        ConsolePrint("\n");
    }
}

// How a run of Gshank's passes ended: with its result, or at the break point
// in the first or the second piece of a pass.
enum class PassesEnd { kResult, kBreakInFirstPiece, kBreakInSecondPiece };

// Gshank's passes from state.pb on: each integrates two pieces of length step,
// sa and sb being the partial sums after each, and applies Shanks'
// transformation; stops at the first piece whose end reaches breakRe when
// breakPending, else when converged or after 20 passes.
PassesEnd ShanksPasses(SommerfeldState& state, const DoubleComplex& step, bool breakPending,
                       double breakRe, SommerfeldVector& sa, SommerfeldVector& sb,
                       SommerfeldVector& result) {
    ShanksTable e1{};
    ShanksTable e2{};
    SommerfeldVector piece;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        state.pa = state.pb;
        state.pb += step;
        if (breakPending && state.pb.real() >= breakRe) return PassesEnd::kBreakInFirstPiece;
        Rom1(state, piece, 2);
        for (int i = 0; i < kComponents; ++i) sa[i] = sb[i] + piece[i];
        state.pa = state.pb;
        state.pb += step;
        if (breakPending && state.pb.real() >= breakRe) return PassesEnd::kBreakInSecondPiece;
        Rom1(state, piece, 2);
        for (int i = 0; i < kComponents; ++i) sb[i] = sa[i] + piece[i];
        const double big = ShanksPass(e1, e2, sa, sb, pass);
        if (ShanksConverged(e1, e2, pass, big)) {
            MeanOfColumn(e1, e2, pass, result);
            return PassesEnd::kResult;
        }
    }
    if (noConvergence.Occur()) PrintNoConvergence(e1, e2);
    MeanOfColumn(e1, e2, kMaxPasses, result);
    return PassesEnd::kResult;
}

}  // namespace

void Lambda(const SommerfeldState& state, const double& t, DoubleComplex& lambda,
            DoubleComplex& dlambda) {
    dlambda = state.pb - state.pa;
    lambda = state.pa + dlambda * t;
}

void Test(const double& xRe, const double& yRe, double& relativeRe, const double& xIm,
          const double& yIm, double& relativeIm, const double& floor) {
    const double den = std::max({std::abs(yRe), std::abs(yIm), floor});
    if (den < 1e-37) {
        relativeRe = 0.0;
        relativeIm = 0.0;
        return;
    }
    relativeRe = std::abs((xRe - yRe) / den);
    relativeIm = std::abs((xIm - yIm) / den);
}

void Saoa(const SommerfeldState& state, const double& t, SommerfeldVector& values) {
    DoubleComplex lambda;
    DoubleComplex dlambda;
    Lambda(state, t, lambda, dlambda);
    DoubleComplex bessel;       // 2 J0(lambda rho), or H0(lambda rho)
    DoubleComplex besselSlope;  // its derivative with respect to lambda rho
    DoubleComplex g1;           // sqrt(lambda^2 - k1^2)
    DoubleComplex g2;           // sqrt(lambda^2 - k2^2)
    if (state.form == IntegrandForm::kBessel) {
        Bessel(lambda * state.rho, bessel, besselSlope);
        bessel *= 2.0;
        besselSlope *= 2.0;
        g1 = BesselFormRoot(lambda, state.k1Squared);
        g2 = BesselFormRoot(lambda, SommerfeldState::k2Squared);
    } else {
        Hankel(lambda * state.rho, bessel, besselSlope);
        g1 = HankelFormRoot(lambda, state.k1);
        g2 = HankelFormRoot(lambda, SommerfeldState::k2);
    }
    const DoubleComplex dg = RootDifference(state, lambda, g1, g2);
    const DoubleComplex d2 =
        state.q0 * dg / (g2 * (state.k1Squared * g2 + SommerfeldState::k2Squared * g1));
    const DoubleComplex d1 = 1.0 / (g1 + g2) - state.q0 / g2;
    DoubleComplex w = dlambda * lambda * std::exp(-g2 * state.zh);
    values[5] = w * bessel * d1 / state.k1;
    w *= d2;
    besselSlope /= state.rho;
    values[0] = -w * lambda * (besselSlope + bessel * lambda);
    values[3] = w * lambda * besselSlope;
    values[1] = w * g2 * g2 * bessel;
    values[2] = -values[3] * g2 * state.rho;
    values[4] = w * bessel;
}

void Rom1(const SommerfeldState& state, SommerfeldVector& result, const int& nstart) {
    // Steps shorter than this at the end of the piece are dropped.
    const double eps0 = 1.0 / (1e4 * kMaxSubintervals);
    const double zlast = 1.0 - eps0;
    result.fill(0.0);
    RombergCursor cursor{0.0, nstart, 0};
    SommerfeldVector f0;
    Saoa(state, cursor.z, f0);
    while (true) {
        double h = 1.0 / cursor.nsub;
        if (cursor.z + h > 1.0) {
            h = 1.0 - cursor.z;
            if (h <= eps0) return;
        }
        cursor.z += IntegrateStep(state, h, cursor, f0, result);
        if (cursor.z > zlast) return;
        if (cursor.credit >= kWideningCredit && cursor.nsub > nstart) {
            cursor.nsub /= 2;
            cursor.credit = 1;
        }
    }
}

void Gshank(SommerfeldState& state, const DoubleComplex& start, const DoubleComplex& step,
            SommerfeldVector& result, const SommerfeldVector& seed, const int& breakFlag,
            const DoubleComplex& breakPoint, const DoubleComplex& step2) {
    // Copies first: a caller may pass the state's own path end as start or
    // break point, and the passes move it.
    const DoubleComplex breakAt = breakPoint;
    const DoubleComplex secondStep = step2;
    SommerfeldVector sa{};
    SommerfeldVector sb = seed;
    state.pb = start;
    const PassesEnd end = ShanksPasses(state, step, breakFlag != 0, breakAt.real(), sa, sb, result);
    if (end == PassesEnd::kResult) return;
    // The piece that reached the break point ends there; the passes start
    // again from it with the second step and a fresh table.
    state.pb = breakAt;
    SommerfeldVector piece;
    Rom1(state, piece, 2);
    const SommerfeldVector& before = (end == PassesEnd::kBreakInSecondPiece) ? sa : sb;
    for (int i = 0; i < kComponents; ++i) sb[i] = before[i] + piece[i];
    ShanksPasses(state, secondStep, false, 0.0, sa, sb, result);
}

}  // namespace orvo
