#pragma once
// The Bessel function J0 and the Hankel function of the first kind H0 of a
// complex argument, with their derivatives, for the Sommerfeld integrand.
// Power series for small arguments, the asymptotic form for large ones, and a
// cosine blend of the two across a narrow band between them. Evaluated in
// double precision; about six correct digits (the series stop once a term
// bound falls below 1e-6, and the asymptotic forms keep three terms).

#include "SommerfeldState.h"

namespace orvo {

// j0 = J0(z) and j0d = J0'(z) = -J1(z).
void Bessel(const DoubleComplex& z, DoubleComplex& j0, DoubleComplex& j0d);

// h0 = H0(z) = J0(z) + j Y0(z) and h0d = H0'(z). H0 is singular at z = 0:
// that argument is a fatal error (context "Hankel"), after which both
// outputs are 0.
void Hankel(const DoubleComplex& z, DoubleComplex& h0, DoubleComplex& h0d);

}  // namespace orvo
