#include "MixedPrecisionLU.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "BlasBuffers.h"
#include "ThreadBudget.h"
#include "ThreadLimit.h"

namespace orvo {

namespace {

// The double-precision rounding unit, LAPACK's dlamch('Epsilon').
constexpr double kRoundingUnit = std::numeric_limits<double>::epsilon() / 2.0;
constexpr double kLargestSingle = std::numeric_limits<float>::max();

// |re| + |im|, the modulus LAPACK's refinement tests with.
double ModulusSum(const Complex& value) { return std::fabs(value.re) + std::fabs(value.im); }

// The largest |re| + |im| of the first n elements.
double LargestElement(const ArrayComplex& v, int n) {
    double largest = 0.0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, ModulusSum(v[i]));
    return largest;
}

bool InSingleRange(double value) { return std::fabs(value) <= kLargestSingle; }

}  // namespace

bool MixedPrecisionLU::Factor(const Complex* a, int n) {
    const std::int64_t elements = static_cast<std::int64_t>(n) * n;
    if (n <= 0) return false;
    if (elements > capacity_) {
        factors_ = MapArray<SingleComplex>(static_cast<std::size_t>(elements));
        capacity_ = factors_ ? elements : 0;
        if (!factors_) return false;
    }
    order_ = n;
    const double norm = CopyToSingle(a);
    if (norm < 0.0) return false;
    tolerance_ = std::sqrt(static_cast<double>(n)) * kRoundingUnit * norm;
    pivots_.resize(static_cast<std::size_t>(n));
    work_.resize(static_cast<std::size_t>(n));
    // The copy took its room first: the call's buffers must still fit (else
    // the caller factors in double precision, which asks again).
    const BlasBuffers::Factorisation factorisation(omp_get_max_threads());
    if (!factorisation.Fits()) return false;
    const FortranInt order = n;
    FortranInt info = 0;
    cgetrf_(&order, &order, factors_.get(), &order, pivots_.data(), &info);
    return info == 0;
}

double MixedPrecisionLU::CopyToSingle(const Complex* a) {
    const std::int64_t n = order_;
    SingleComplex* const single = factors_.get();
    std::vector<double> rowSums(static_cast<std::size_t>(n), 0.0);
    int outOfRange = 0;
    const int threads = ElementPhaseThreads(n * n, omp_get_max_threads());
#pragma omp parallel num_threads(threads) reduction(| : outOfRange)
    {
        const std::int64_t threads = omp_get_num_threads();
        const std::int64_t thread = omp_get_thread_num();
        const std::int64_t first = n * thread / threads;
        const std::int64_t last = n * (thread + 1) / threads;
        for (std::int64_t j = 0; j < n; ++j) {
            const Complex* column = a + j * n;
            SingleComplex* target = single + j * n;
            for (std::int64_t i = first; i < last; ++i) {
                const double re = column[i].re;
                const double im = column[i].im;
                outOfRange |= !(InSingleRange(re) && InSingleRange(im));
                target[i] = SingleComplex(static_cast<float>(re), static_cast<float>(im));
                rowSums[static_cast<std::size_t>(i)] += std::sqrt(re * re + im * im);
            }
        }
    }
    if (outOfRange != 0) return -1.0;
    return *std::max_element(rowSums.begin(), rowSums.end());
}

bool MixedPrecisionLU::SolveSingle(const ArrayComplex& v) {
    for (int i = 0; i < order_; ++i) {
        const Complex& value = v[static_cast<std::size_t>(i) + 1];
        if (!(InSingleRange(value.re) && InSingleRange(value.im))) return false;
        work_[static_cast<std::size_t>(i)] =
            SingleComplex(static_cast<float>(value.re), static_cast<float>(value.im));
    }
    const FortranInt order = order_;
    const FortranInt oneColumn = 1;
    FortranInt info = 0;
    // On one thread: BLAS's triangular solves change their roundings with
    // their thread count.
    const ThreadLimit oneThread(1);
    cgetrs_("N", &order, &oneColumn, factors_.get(), &order, pivots_.data(), work_.data(), &order,
            &info, 1);
    return info == 0;
}

MixedPrecisionLU::Refinement MixedPrecisionLU::Solve(const ArrayComplex& b, ArrayComplex& x,
                                                     const Residual& residual) {
    Refinement refinement;
    const int n = order_;
    if (!SolveSingle(b)) return refinement;
    for (int i = 0; i < n; ++i) {
        const SingleComplex& value = work_[static_cast<std::size_t>(i)];
        x[static_cast<std::size_t>(i) + 1] = Complex(value.real(), value.imag());
    }
    ArrayComplex r(static_cast<std::size_t>(n));
    double previous = std::numeric_limits<double>::infinity();
    for (;; ++refinement.steps) {
        residual(x, r);
        const double largestResidual = LargestElement(r, n);
        if (largestResidual <= tolerance_ * LargestElement(x, n)) {
            refinement.converged = true;
            return refinement;
        }
        // Not a number fails this test too.
        const bool halved = largestResidual < 0.5 * previous;
        if (refinement.steps == kMostSteps || !halved || !SolveSingle(r)) return refinement;
        previous = largestResidual;
        for (int i = 0; i < n; ++i) {
            const SingleComplex& correction = work_[static_cast<std::size_t>(i)];
            x[static_cast<std::size_t>(i) + 1] += Complex(correction.real(), correction.imag());
        }
    }
}

}  // namespace orvo
