#include "SommerfeldGridGeneration.h"

#include <algorithm>
#include <cmath>

#include "ReportError.h"
#include "SommerfeldIntegrals.h"

namespace orvo {

namespace {

constexpr double kSpeedOfLight = 299.8;  // metres times MHz, for these grids
constexpr double kConductivityFactor = 59.96;
// The normalising factor of a grid point is -j 4.77147 R e^(j k2 R); the
// closed-form column at R = 0 uses -j 188.37 (eps - 1) / (eps + 1).
constexpr double kNormalisingFactor = 4.77147;
constexpr double kStaticFactor = 188.37;

// The pieces of the paths to infinity are a tenth of 2 pi divided by
// max(rho, zh) long.
constexpr double kTailStep = PI / 5.0;

const DoubleComplex kJ(0.0, 1.0);

// One grid's row of the description: NR, R(1), DR, NTH, THET(1), DTH (angles
// of 10, 5 and 20 degrees in radians).
struct GridLayout {
    int distanceCount;
    double firstDistance;
    double distanceStep;
    int angleCount;
    double firstAngle;
    double angleStep;
};

constexpr GridLayout kLayouts[SommerfeldGrid::kGrids] = {
    {11, 0.0, 0.02, 10, 0.0, PI / 18.0},
    {17, 0.2, 0.05, 5, 0.0, PI / 36.0},
    {9, 0.2, 0.1, 8, PI / 9.0, PI / 18.0},
};

void DescribeGrids(SommerfeldGrid& grid) {
    for (int g = 1; g <= SommerfeldGrid::kGrids; ++g) {
        const GridLayout& layout = kLayouts[g - 1];
        grid.distanceCount[g] = layout.distanceCount;
        grid.firstDistance[g] = layout.firstDistance;
        grid.distanceStep[g] = layout.distanceStep;
        grid.angleCount[g] = layout.angleCount;
        grid.firstAngle[g] = layout.firstAngle;
        grid.angleStep[g] = layout.angleStep;
    }
}

Complex ToComplex(const DoubleComplex& value) { return Complex(value.real(), value.imag()); }

// Fills the numerically integrated points of grid g. R and THET accumulate
// their steps from the first value, the accumulated values being the grid
// positions.
void FillGrid(int g, SommerfeldState& state, SommerfeldGrid& grid) {
    const GridLayout& layout = kLayouts[g - 1];
    Array3DComplex& table = grid.Table(g);
    // Grid 1's first column, R = 0, has a closed form.
    const int firstIndex = (g == 1) ? 2 : 1;
    double r = (g == 1) ? layout.firstDistance : layout.firstDistance - layout.distanceStep;
    for (int ir = firstIndex; ir <= layout.distanceCount; ++ir) {
        r += layout.distanceStep;
        double thet = layout.firstAngle - layout.angleStep;
        const DoubleComplex factor =
            -kJ * kNormalisingFactor * r * std::exp(kJ * (SommerfeldState::k2 * r));
        for (int ith = 1; ith <= layout.angleCount; ++ith) {
            thet += layout.angleStep;
            // At 90 degrees rho is rounding noise, possibly negative: the
            // integrand needs rho > 0.
            state.rho = r * std::cos(thet);
            state.zh = r * std::sin(thet);
            if (state.rho < 1e-7) state.rho = 1e-8;
            if (state.zh < 1e-7) state.zh = 0.0;
            DoubleComplex components[SommerfeldGrid::kComponents];
            Evlua(state, components[0], components[1], components[2], components[3]);
            for (int c = 1; c <= SommerfeldGrid::kComponents; ++c) {
                table(ir, ith, c) = ToComplex(components[c - 1] * factor);
            }
        }
    }
}

// Grid 1 at R = 0 in closed form (already normalised): with
// L2 = -j 188.37 (eps - 1) / (eps + 1) and L1 = L2 / (eps + 1), EZV = eps L1
// at every angle, and ERV, ERH, EPH from u1 = (1 - sin THET) / cos THET and
// u2 = u1 / cos THET; at 90 degrees, where u1 and u2 have the limits 0 and
// 1/2, ERV = 0 and ERH = -EPH = L2 - L1 / 2.
void FillZeroDistanceColumn(const DoubleComplex& eps, SommerfeldGrid& grid) {
    const GridLayout& layout = kLayouts[0];
    const DoubleComplex l2 = -kJ * kStaticFactor * (eps - 1.0) / (eps + 1.0);
    const DoubleComplex l1 = l2 / (eps + 1.0);
    const DoubleComplex ezv = eps * l1;
    double thet = layout.firstAngle - layout.angleStep;
    for (int ith = 1; ith <= layout.angleCount; ++ith) {
        thet += layout.angleStep;
        DoubleComplex erv = 0.0;
        DoubleComplex erh = l2 - 0.5 * l1;
        DoubleComplex eph = -erh;
        if (ith < layout.angleCount) {
            const double co = std::cos(thet);
            const double u1 = (1.0 - std::sin(thet)) / co;
            const double u2 = u1 / co;
            erv = eps * l1 * u1;
            erh = l1 * (u2 - 1.0) + l2;
            eph = l1 * u2 - l2;
        }
        grid.grid1(1, ith, 1) = ToComplex(erv);
        grid.grid1(1, ith, 2) = ToComplex(ezv);
        grid.grid1(1, ith, 3) = ToComplex(erh);
        grid.grid1(1, ith, 4) = ToComplex(eph);
    }
}

// The Bessel-form path (points well above the ground, 2 rho <= zh), with
// distance = max(rho, zh): from 0 along lambda = x (1 - j) out to
// x = 1 / distance, then along the real axis to infinity, where J0 oscillates
// and the exponential decays.
void BesselFormPath(SommerfeldState& state, double distance, SommerfeldVector& a) {
    state.form = IntegrandForm::kBessel;
    state.pa = 0.0;
    const double d = 1.0 / distance;
    SommerfeldVector s;
    if (d <= state.besselPathLimit) {
        state.pb = DoubleComplex(d, -d);
        Rom1(state, s, 2);
    } else {
        const double knee = 0.1 * state.besselPathLimit;
        state.pb = DoubleComplex(knee, -knee);
        Rom1(state, s, 2);
        state.pa = state.pb;
        state.pb = DoubleComplex(d, -d);
        SommerfeldVector t;
        Rom1(state, t, 2);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] += t[i];
    }
    const DoubleComplex tailStart = state.pb;
    Gshank(state, tailStart, kTailStep * d, a, s, 0, tailStart, tailStart);
}

// True when the Hankel-form path must pass below both branch points rather
// than between the branch cuts.
bool PassesBelowBranchPoints(const SommerfeldState& state, const DoubleComplex& p3) {
    const double k2 = SommerfeldState::k2;
    if (state.rho * (state.k1Real - k2) < 2.0 * k2 || state.rho < 1e-10) return true;
    if (state.zh < 1e-10) return false;
    const DoubleComplex br = DoubleComplex(-state.zh, state.rho) * (state.k1 - p3);
    return -br.real() / std::abs(br.imag()) > 4.0 * state.rho / state.zh;
}

// The continuation of the Hankel-form path along the branch cut of k1, after
// the piece from p1 that a holds: towards +j infinity from q1, just below and
// left of k1, and from p3; the piece from q1 to q2 below k1; and the tail
// from q2 to infinity in pieces of tail. Leaves the whole integral in a.
void BranchCutPath(SommerfeldState& state, const DoubleComplex& p3, double d,
                   const DoubleComplex& tail, SommerfeldVector& a) {
    const DoubleComplex q1 = state.k1 - DoubleComplex(0.1, 0.2);
    const DoubleComplex q2 = q1 + 0.2;
    const DoubleComplex up = kJ * d;
    SommerfeldVector s;
    Gshank(state, q1, up, s, a, 0, up, up);
    state.pa = q1;
    state.pb = q2;
    Rom1(state, a, 1);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] -= s[i];
    Gshank(state, p3, up, s, a, 0, up, up);
    Gshank(state, q2, tail, a, s, 0, up, up);
}

// The Hankel-form path (points near the ground, 2 rho > zh): from p3 back to
// p1 past the branch point k2, from p1 towards +j infinity, and then either
// along the branch cut of k1 or below both branch points out to +infinity.
// distance = max(rho, zh).
void HankelFormPath(SommerfeldState& state, double distance, SommerfeldVector& a) {
    const double k2 = SommerfeldState::k2;
    state.form = IntegrandForm::kHankel;
    const DoubleComplex p1(0.0, 0.4 * k2);
    const DoubleComplex p2(0.6 * k2, -0.2 * k2);
    const DoubleComplex p3(1.02 * k2, -0.2 * k2);
    SommerfeldVector s;
    SommerfeldVector t;
    state.pa = p1;
    state.pb = p2;
    Rom1(state, s, 2);
    state.pa = p2;
    state.pb = p3;
    Rom1(state, t, 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = -(s[i] + t[i]);
    // The direction of the paths to infinity follows the angle of the point.
    const double slope = (state.zh > 0.001 * state.rho) ? state.rho / state.zh : 1000.0;
    const double d = kTailStep / distance;
    const DoubleComplex step1 = DoubleComplex(-1.0, slope) * d / std::sqrt(1.0 + slope * slope);
    const DoubleComplex step2 = -std::conj(step1);
    Gshank(state, p1, step1, a, s, 0, p1, p1);
    if (PassesBelowBranchPoints(state, p3)) {
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = -a[i];
        const double reach = std::max(1.01 * state.k1Real, k2 + 1.0);
        const DoubleComplex br(reach, 0.99 * state.k1.imag());
        const DoubleComplex toBreak = (br - p3) * d / std::abs(br - p3);
        Gshank(state, p3, toBreak, a, s, 1, br, step2);
        return;
    }
    BranchCutPath(state, p3, d, step2, a);
}

// True when every ground constant of state is a finite number: the
// integrands are built from k1^6 at most, which overflows only for grounds
// far beyond any card value, and a permittivity that is not a number
// would reach the Bessel and Hankel series as their argument.
bool IsFinite(const SommerfeldState& state) {
    for (const DoubleComplex& value :
         {state.k1Squared, state.k1, state.q0, state.c1, state.c2, state.c3}) {
        if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) return false;
    }
    return std::isfinite(state.expansionLimit);
}

}  // namespace

void SetGroundConstants(const DoubleComplex& eps, SommerfeldState& state) {
    const double k2Squared = SommerfeldState::k2Squared;
    state.k1Squared = k2Squared * std::conj(eps);
    state.k1 = std::sqrt(state.k1Squared);
    state.k1Real = state.k1.real();
    state.besselPathLimit = 100.0 * std::abs(state.k1);
    state.expansionLimit = 100.0 * std::norm(state.k1);
    state.q0 = k2Squared / (state.k1Squared + k2Squared);
    state.c1 = 0.5 * (state.k1Squared - k2Squared);
    DoubleComplex ground = state.k1Squared * state.k1Squared;  // k1^4
    double space = k2Squared * k2Squared;                      // k2^4
    state.c2 = 0.125 * (ground - space);
    ground *= state.k1Squared;
    space *= k2Squared;
    state.c3 = 0.0625 * (ground - space);
}

void Evlua(SommerfeldState& state, DoubleComplex& erv, DoubleComplex& ezv, DoubleComplex& erh,
           DoubleComplex& eph) {
    const double distance = (state.rho > state.zh) ? state.rho : state.zh;
    SommerfeldVector a;
    if (2.0 * state.rho <= state.zh) {
        BesselFormPath(state, distance, a);
    } else {
        HankelFormPath(state, distance, a);
    }
    const double k2Squared = SommerfeldState::k2Squared;
    a[5] *= state.k1;
    erv = std::conj(state.k1Squared * a[2]);
    ezv = std::conj(state.k1Squared * (a[1] + k2Squared * a[4]));
    erh = std::conj(k2Squared * (a[0] + a[5]));
    eph = -std::conj(k2Squared * (a[3] + a[5]));
}

void Somnec(const double& relativePermittivity, const double& conductivity, const double& frequency,
            SommerfeldGrid& grid) {
    DescribeGrids(grid);
    const double wavelength = kSpeedOfLight / frequency;
    const DoubleComplex eps(relativePermittivity, -kConductivityFactor * wavelength * conductivity);
    SommerfeldState state;
    SetGroundConstants(eps, state);
    if (!IsFinite(state)) {
        ReportError("Somnec",
                    "The ground of relative permittivity %g and conductivity %g S/m at %g MHz is "
                    "out of the range of the Sommerfeld integrals",
                    relativePermittivity, conductivity, frequency);
        return;
    }
    for (int g = 1; g <= SommerfeldGrid::kGrids; ++g) FillGrid(g, state, grid);
    FillZeroDistanceColumn(eps, grid);
}

}  // namespace orvo
