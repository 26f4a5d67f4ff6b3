#pragma once
// The adaptive (variable-interval) Romberg scheme behind RombergIntegrate,
// written once over a table of values that holds either the n components of
// a vector integrand or a single complex value. The scalar table lets the
// compiler keep every value in registers and call the integrand inline,
// which is where the thin-wire kernel's fill spends its time.
//
// A Table provides
//   std::size_t Count() const;              the components, at least 1
//   Complex* operator[](RombergSlot slot);  a slot's Count() values
//   void Evaluate(double z, RombergSlot s); the integrand at z into slot s
//
// The scheme: steps 1 to 6 integrate [z, z + dz] with the three-point and
// five-point Romberg estimates, halving dz until one converges (on the
// first component) or the subinterval limit is reached; four easy steps in
// a row widen dz again.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Complex.h"

// The values the scheme keeps: the integral so far, the integrand at z,
// z + dz/4, z + dz/2, z + 3dz/4 and z + dz, and the Romberg table (tij is
// the i-th extrapolation of the 2^j-panel trapezoid rule).
enum RombergSlot {
    kRombergSum,
    kG1,
    kG2,
    kG3,
    kG4,
    kG5,
    kT00,
    kT01,
    kT10,
    kT02,
    kT11,
    kT20,
    kRombergSlots
};

// The convergence test of two estimates: relative to the largest part of b
// and floor, both parts agree within 1e-4; or that scale is below 1e-37.
inline bool RombergConverged(const Complex& a, const Complex& b, double floor) {
    const double scale = std::max({std::fabs(b.re), std::fabs(b.im), floor});
    if (scale < 1e-37) return true;
    const double realChange = std::fabs(a.re - b.re) / scale;
    const double imaginaryChange = std::fabs(a.im - b.im) / scale;
    return realChange <= 1e-4 && imaginaryChange <= 1e-4;
}

// A step accepted unconverged at the smallest step size at z: a console line
// the first time in a run (RepeatedWarning).
void RombergStepLimited(double z);

template <class Table>
class RombergScheme {
public:
    // atA and atB, where given, hold the integrand at the ends (Count()
    // values each), which are then not evaluated.
    RombergScheme(Table& table, double floor, const Complex* atA, const Complex* atB)
        : table_(table), n_(table.Count()), floor_(floor), atA_(atA), atB_(atB) {}

    // The integral from a to b (a <= b) into the sum slot.
    void Integrate(double a, double b);

private:
    // Never more subintervals than this per unit step.
    static constexpr double kMaxSubintervals = 65536.0;

    // Steps 3 to 6 over [z, z + dz]: adds the converged estimate.
    void IntegrateStep();
    // t00, t01 and t10 over the current step.
    void ThreePointEstimate();
    // t02, t11 and t20 (needs g2 and g4).
    void FivePointEstimate();
    // The integrand at z into slot: the known values where given.
    void Evaluate(double z, const Complex* known, RombergSlot slot);
    void Copy(RombergSlot target, const Complex* from);
    void Add(RombergSlot target, RombergSlot source);
    bool Converged(RombergSlot a, RombergSlot b) {
        return RombergConverged(*table_[a], *table_[b], floor_);
    }

    Table& table_;
    const std::size_t n_;
    const double floor_;
    const Complex* const atA_;
    const Complex* const atB_;
    double z_ = 0.0;
    double dz_ = 0.0;
    // The number of subintervals of the interval length: dz = (b - a) / ns.
    double subintervals_ = 1.0;
    // Counts recent easy steps; enough of them widen the step again.
    int easySteps_ = 0;
};

template <class Table>
void RombergScheme<Table>::Integrate(double a, double b) {
    Complex* sum = table_[kRombergSum];
    for (std::size_t i = 0; i < n_; ++i) sum[i] = Complex();
    const double span = b - a;
    // span / (10000 x 65536): closer to b than this counts as the end.
    const double endTolerance = span * 1.52587890625e-9;
    const double zEnd = b - endTolerance;
    z_ = a;
    dz_ = span;
    Evaluate(z_, atA_, kG1);
    while (true) {
        table_.Evaluate(z_ + dz_ / 2.0, kG3);
        // A step reaching b ends there.
        Evaluate(z_ + dz_, z_ + dz_ >= zEnd ? atB_ : nullptr, kG5);
        IntegrateStep();
        z_ += dz_;
        if (z_ >= zEnd) return;
        Copy(kG1, table_[kG5]);
        if (easySteps_ >= 4 && subintervals_ > 1.0) {
            subintervals_ /= 2.0;
            easySteps_ = 1;
        }
        dz_ = span / subintervals_;
        if (z_ + dz_ > b) {
            dz_ = b - z_;
            if (std::fabs(dz_) <= endTolerance) return;
        }
    }
}

template <class Table>
void RombergScheme<Table>::IntegrateStep() {
    while (true) {
        ThreePointEstimate();
        if (Converged(kT01, kT10)) {
            Add(kRombergSum, kT10);
            easySteps_ += 2;
            return;
        }
        table_.Evaluate(z_ + dz_ * 0.25, kG2);
        table_.Evaluate(z_ + dz_ * 0.75, kG4);
        FivePointEstimate();
        if (Converged(kT11, kT20)) {
            Add(kRombergSum, kT20);
            easySteps_ += 1;
            return;
        }
        easySteps_ = 0;
        if (subintervals_ >= kMaxSubintervals) {
            RombergStepLimited(z_);
            Add(kRombergSum, kT20);
            easySteps_ = 1;
            return;
        }
        // Halve the step, reusing the midpoint and the quarter point.
        subintervals_ *= 2.0;
        dz_ *= 0.5;
        Copy(kG5, table_[kG3]);
        Copy(kG3, table_[kG2]);
    }
}

template <class Table>
void RombergScheme<Table>::ThreePointEstimate() {
    const Complex* g1 = table_[kG1];
    const Complex* g3 = table_[kG3];
    const Complex* g5 = table_[kG5];
    Complex* t00 = table_[kT00];
    Complex* t01 = table_[kT01];
    Complex* t10 = table_[kT10];
    for (std::size_t i = 0; i < n_; ++i) {
        t00[i] = (g1[i] + g5[i]) * (dz_ / 2.0);
        t01[i] = (t00[i] + dz_ * g3[i]) * 0.5;
        t10[i] = (4.0 * t01[i] - t00[i]) / 3.0;
    }
}

template <class Table>
void RombergScheme<Table>::FivePointEstimate() {
    const Complex* g2 = table_[kG2];
    const Complex* g4 = table_[kG4];
    const Complex* t01 = table_[kT01];
    const Complex* t10 = table_[kT10];
    Complex* t02 = table_[kT02];
    Complex* t11 = table_[kT11];
    Complex* t20 = table_[kT20];
    for (std::size_t i = 0; i < n_; ++i) {
        t02[i] = (t01[i] + (g2[i] + g4[i]) * (dz_ / 2.0)) * 0.5;
        t11[i] = (4.0 * t02[i] - t01[i]) / 3.0;
        t20[i] = (16.0 * t11[i] - t10[i]) / 15.0;
    }
}

template <class Table>
void RombergScheme<Table>::Evaluate(double z, const Complex* known, RombergSlot slot) {
    if (known == nullptr) {
        table_.Evaluate(z, slot);
        return;
    }
    Copy(slot, known);
}

template <class Table>
void RombergScheme<Table>::Copy(RombergSlot target, const Complex* from) {
    Complex* to = table_[target];
    for (std::size_t i = 0; i < n_; ++i) to[i] = from[i];
}

template <class Table>
void RombergScheme<Table>::Add(RombergSlot target, RombergSlot source) {
    Complex* to = table_[target];
    const Complex* from = table_[source];
    for (std::size_t i = 0; i < n_; ++i) to[i] += from[i];
}

// The integral from a to b into the table's sum slot; with b below a, the
// integral from b to a negated.
template <class Table>
void RombergIntegrateTable(Table& table, double a, double b, double floor, const Complex* atA,
                           const Complex* atB) {
    if (b < a) {
        RombergScheme<Table>(table, floor, atB, atA).Integrate(b, a);
        Complex* sum = table[kRombergSum];
        for (std::size_t i = 0; i < table.Count(); ++i) sum[i] = -sum[i];
        return;
    }
    RombergScheme<Table>(table, floor, atA, atB).Integrate(a, b);
}
