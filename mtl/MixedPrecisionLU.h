#pragma once
// The LU factors of a double-precision matrix computed in single precision,
// and the iterative refinement that turns them into double-precision
// solutions (the mixed-precision scheme of LAPACK's zcgesv). The single
// factorisation runs at about twice the rate of the double one; each
// refinement step costs two passes over the matrices (a residual in double
// precision against the matrix itself, a correction from the single
// factors), so a well-conditioned matrix reaches the backward error of a
// double-precision solve after two or three steps. Refinement converges only
// while the condition number times the single-precision rounding stays well
// below 1; beyond that the caller factors in double precision.
//
// Matrices are n x n, column-major with leading dimension n (as LAPACK reads
// them); the single copy takes 8 n^2 bytes beside the 16 n^2 of the matrix.

#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

#include "ArrayComplex.h"
#include "Complex.h"
#include "LapackBlas.h"
#include "MappedPages.h"

namespace orvo {

class MixedPrecisionLU {
public:
    // Refinement steps at most: a step that does not halve the residual also
    // ends the refinement, so a matrix that refinement cannot serve costs a
    // few steps at most.
    static constexpr int kMostSteps = 10;

    // How one solve ended.
    struct Refinement {
        // True when the solution reached the backward error of a
        // double-precision solve.
        bool converged = false;
        // Correction steps taken after the first solution.
        int steps = 0;
    };

    // Copies a (n x n, unchanged) into single precision and factors the copy
    // with cgetrf. False when the copy cannot be had (no memory), an element
    // lies beyond the range of single precision (or is not a number), the
    // address space has no room left for BLAS's buffers (BlasBuffers.h), or
    // the single factors have an exactly zero pivot: the caller then factors
    // in double precision. The copy is kept for later factorisations of the
    // same order.
    bool Factor(const Complex* a, int n);

    // Sets r = b - A x in double precision, for the matrix A that Factor
    // was given (unchanged since).
    using Residual = std::function<void(const ArrayComplex& x, ArrayComplex& r)>;

    // x = A^-1 b: the single factors' solution, refined through residual
    // until the largest residual |r_i| (|re| + |im|) is at most
    // sqrt(n) eps ||A||_inf max |x_i|, eps the double-precision rounding unit.
    // b and x hold at least n elements; x holds the last iterate also when
    // refinement fails.
    Refinement Solve(const ArrayComplex& b, ArrayComplex& x, const Residual& residual);

    // The order of the last factorisation (0 before any).
    int Order() const { return order_; }

private:
    using SingleComplex = std::complex<float>;

    // factors_ = a in single precision, each thread taking a band of rows of
    // every column so that the row sums add up in column order whatever the
    // thread count (the threads the size pays for). Returns ||A||_inf, or -1 when an element is out of range.
    double CopyToSingle(const Complex* a);
    // work_ = A^-1 v through the single factors; false when an element of v is
    // out of single precision's range.
    bool SolveSingle(const ArrayComplex& v);

    MappedArray<SingleComplex> factors_;
    std::int64_t capacity_ = 0;
    std::vector<FortranInt> pivots_;
    int order_ = 0;
    // sqrt(n) eps ||A||_inf.
    double tolerance_ = 0.0;
    std::vector<SingleComplex> work_;
};

}  // namespace orvo
