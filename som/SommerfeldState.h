#pragma once
// The working record of the Sommerfeld grid routines (Somnec, Evlua and the
// integral routines Rom1, Gshank, Saoa, Lambda): the ground constants of one
// Somnec call, the grid point being evaluated, the form of the integrand and
// the straight piece of the integration path being integrated. One record is
// made per Somnec call and passed along by reference, so that the routines
// keep no hidden state of their own.
//
// Lengths are in wavelengths: the free-space wave number k2 is 2 pi. The
// integrals and the grids are evaluated in double precision.

#include <array>
#include <complex>

#include "Constants.h"

namespace orvo {

using DoubleComplex = std::complex<double>;

// The six integrand components of Saoa, or their integrals along a path.
using SommerfeldVector = std::array<DoubleComplex, 6>;

// Which function of lambda rho the integrand is built on.
enum class IntegrandForm {
    kBessel,  // J0: paths along the real axis, for points well above the ground
    kHankel   // H0: paths around the branch points, for points near the ground
};

struct SommerfeldState {
    // The free-space wave number 2 pi and its square. The square is formed in double from k2
    // itself, so that a vacuum ground gives k1 = k2 exactly.
    static constexpr double k2 = 2.0 * PI;
    static constexpr double k2Squared = k2 * k2;

    // The wave number of the ground for the conjugate permittivity, k1^2 =
    // k2^2 conj(eps), and its principal root.
    DoubleComplex k1Squared;
    DoubleComplex k1;
    double k1Real = 0.0;  // Re k1
    // Bessel-form paths longer than tk = 100 |k1| are integrated in two pieces.
    double besselPathLimit = 0.0;
    // Where |lambda|^2 reaches ts = 100 |k1|^2, g2 - g1 is taken from its
    // expansion in 1 / lambda.
    double expansionLimit = 0.0;
    // q0 = k2^2 / (k1^2 + k2^2) and the expansion coefficients
    // c1 = (k1^2 - k2^2) / 2, c2 = (k1^4 - k2^4) / 8, c3 = (k1^6 - k2^6) / 16.
    DoubleComplex q0;
    DoubleComplex c1;
    DoubleComplex c2;
    DoubleComplex c3;

    // The grid point: horizontal distance rho and height zh of the
    // observation point above the image of the source, in wavelengths.
    double rho = 0.0;
    double zh = 0.0;

    IntegrandForm form = IntegrandForm::kBessel;

    // The path piece: lambda runs from pa to pb as the path parameter runs
    // from 0 to 1.
    DoubleComplex pa;
    DoubleComplex pb;
};

}  // namespace orvo
