#include "RombergIntegrate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Console.h"
#include "ProgressLine.h"
#include "RepeatedWarning.h"

namespace {

// Never more subintervals than this per unit step: beyond it a step is
// accepted unconverged, with a line on the console.
constexpr double kMaxSubintervals = 65536.0;

// An electrically huge segment holds the step at the limit for millions of
// steps: the line is printed once per run.
RepeatedWarning stepLimit("Step size limited");

// The work arrays, kept between calls so that the kernels' near zone does not
// allocate per segment pair. One set per thread: the matrix fill integrates on
// several threads at once.
struct RombergWork {
    static constexpr std::size_t kInitialSize = 9;

    // Ensures room for n components in every array.
    void Reserve(std::size_t n) {
        for (ArrayComplex* array :
             {&sum, &g1, &g2, &g3, &g4, &g5, &t00, &t01, &t10, &t02, &t11, &t20}) {
            if (array->Size() < n) array->Grow(n);
        }
    }

    ArrayComplex sum{kInitialSize};
    // The integrand at z, z + dz/4, z + dz/2, z + 3dz/4 and z + dz.
    ArrayComplex g1{kInitialSize}, g2{kInitialSize}, g3{kInitialSize}, g4{kInitialSize},
        g5{kInitialSize};
    // The Romberg table: tij is the i-th extrapolation of the 2^j-panel
    // trapezoid rule.
    ArrayComplex t00{kInitialSize}, t01{kInitialSize}, t10{kInitialSize}, t02{kInitialSize},
        t11{kInitialSize}, t20{kInitialSize};
};

RombergWork& Work() {
    thread_local RombergWork work;
    return work;
}

void CopyInto(ArrayComplex& target, const ArrayComplex& source, std::size_t n) {
    std::copy(source.Data(), source.Data() + n, target.Data());
}

void AddInto(ArrayComplex& target, const ArrayComplex& source, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) target.Data()[i] += source.Data()[i];
}

// One integration from a to b (a <= b) over the work arrays.
class RombergRun {
public:
    RombergRun(Integrand& integrand, double a, double b, double floor, std::size_t n,
               const Complex* atA, const Complex* atB)
        : integrand_(integrand),
          work_(Work()),
          a_(a),
          b_(b),
          floor_(floor),
          n_(n),
          atA_(atA),
          atB_(atB) {}

    void Integrate();

private:
    // Steps 3 to 6: integrates [z, z + dz], halving dz until an estimate
    // converges or the subinterval limit is reached, and adds the estimate.
    void IntegrateStep();
    // The three-point estimates t00, t01 and t10 over the current step.
    void ThreePointEstimate();
    // The five-point estimates t02, t11 and t20 (needs g2 and g4).
    void FivePointEstimate();
    // The integrand at z into values: the known values where given.
    void Evaluate(double z, const Complex* known, ArrayComplex& values);

    Integrand& integrand_;
    RombergWork& work_;
    const double a_;
    const double b_;
    const double floor_;
    const std::size_t n_;
    const Complex* const atA_;
    const Complex* const atB_;
    double z_ = 0.0;
    double dz_ = 0.0;
    // The number of subintervals of the interval length: dz = (b - a) / ns.
    double subintervals_ = 1.0;
    // Counts recent easy steps; enough of them widen the step again.
    int easySteps_ = 0;
};

void RombergRun::Integrate() {
    std::fill(work_.sum.Data(), work_.sum.Data() + n_, Complex());
    const double span = b_ - a_;
    // span / (10000 x 65536): closer to b than this counts as the end.
    const double endTolerance = span * 1.52587890625e-9;
    const double zEnd = b_ - endTolerance;
    z_ = a_;
    dz_ = span;
    Evaluate(z_, atA_, work_.g1);
    while (true) {
        integrand_.evaluate(z_ + dz_ / 2.0, work_.g3);
        // A step reaching b ends there.
        Evaluate(z_ + dz_, z_ + dz_ >= zEnd ? atB_ : nullptr, work_.g5);
        IntegrateStep();
        z_ += dz_;
        if (z_ >= zEnd) return;
        CopyInto(work_.g1, work_.g5, n_);
        if (easySteps_ >= 4 && subintervals_ > 1.0) {
            subintervals_ /= 2.0;
            easySteps_ = 1;
        }
        dz_ = span / subintervals_;
        if (z_ + dz_ > b_) {
            dz_ = b_ - z_;
            if (std::fabs(dz_) <= endTolerance) return;
        }
    }
}

void RombergRun::Evaluate(double z, const Complex* known, ArrayComplex& values) {
    if (known == nullptr) {
        integrand_.evaluate(z, values);
        return;
    }
    std::copy(known, known + n_, values.Data());
}

void RombergRun::IntegrateStep() {
    while (true) {
        ThreePointEstimate();
        if (integrand_.Converged(work_.t01, work_.t10, floor_)) {
            AddInto(work_.sum, work_.t10, n_);
            easySteps_ += 2;
            return;
        }
        integrand_.evaluate(z_ + dz_ * 0.25, work_.g2);
        integrand_.evaluate(z_ + dz_ * 0.75, work_.g4);
        FivePointEstimate();
        if (integrand_.Converged(work_.t11, work_.t20, floor_)) {
            AddInto(work_.sum, work_.t20, n_);
            easySteps_ += 1;
            return;
        }
        easySteps_ = 0;
        if (subintervals_ >= kMaxSubintervals) {
            if (stepLimit.Occur()) {
                // The matrix fill integrates between its progress marks.
                BreakProgressLine();
                ConsolePrint(" Step size limited at z = %10.5f \n", z_);
            }
            AddInto(work_.sum, work_.t20, n_);
            easySteps_ = 1;
            return;
        }
        // Halve the step, reusing the midpoint and the quarter point.
        subintervals_ *= 2.0;
        dz_ *= 0.5;
        CopyInto(work_.g5, work_.g3, n_);
        CopyInto(work_.g3, work_.g2, n_);
    }
}

void RombergRun::ThreePointEstimate() {
    for (std::size_t i = 0; i < n_; ++i) {
        const Complex t00 = (work_.g1.Data()[i] + work_.g5.Data()[i]) * (dz_ / 2.0);
        const Complex t01 = (t00 + dz_ * work_.g3.Data()[i]) * 0.5;
        work_.t00.Data()[i] = t00;
        work_.t01.Data()[i] = t01;
        work_.t10.Data()[i] = (4.0 * t01 - t00) / 3.0;
    }
}

void RombergRun::FivePointEstimate() {
    for (std::size_t i = 0; i < n_; ++i) {
        const Complex t02 =
            (work_.t01.Data()[i] + (work_.g2.Data()[i] + work_.g4.Data()[i]) * (dz_ / 2.0)) * 0.5;
        const Complex t11 = (4.0 * t02 - work_.t01.Data()[i]) / 3.0;
        work_.t02.Data()[i] = t02;
        work_.t11.Data()[i] = t11;
        work_.t20.Data()[i] = (16.0 * t11 - work_.t10.Data()[i]) / 15.0;
    }
}

}  // namespace

bool Integrand::Converged(const ArrayComplex& a, const ArrayComplex& b, double floor) const {
    const Complex& estimateA = a[1];
    const Complex& estimateB = b[1];
    const double scale = std::max({std::fabs(estimateB.re), std::fabs(estimateB.im), floor});
    if (scale < 1e-37) return true;
    const double realChange = std::fabs(estimateA.re - estimateB.re) / scale;
    const double imaginaryChange = std::fabs(estimateA.im - estimateB.im) / scale;
    return realChange <= 1e-4 && imaginaryChange <= 1e-4;
}

const ArrayComplex& RombergIntegrate(Integrand& integrand, double a, double b, double floor, int n,
                                     const Complex* atA, const Complex* atB) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    RombergWork& work = Work();
    work.Reserve(count);
    // Without components there is nothing to test convergence on.
    if (count == 0) return work.sum;
    if (b < a) {
        RombergRun(integrand, b, a, floor, count, atB, atA).Integrate();
        for (std::size_t i = 0; i < count; ++i) work.sum.Data()[i] = -work.sum.Data()[i];
        return work.sum;
    }
    RombergRun(integrand, a, b, floor, count, atA, atB).Integrate();
    return work.sum;
}
