#pragma once
// The Sommerfeld integrals along the integration path of one grid point: the
// integrand Saoa of six components, adaptive Romberg integration Rom1 along
// one straight piece of the path, and Gshank, which sums pieces out to
// infinity and accelerates the series of partial integrals with Shanks'
// transformation. All read the grid point, the ground constants and the path
// piece from the SommerfeldState; lengths are in wavelengths.
//
// Everything is evaluated in double precision: the integrals are long sums of
// oscillating terms, and Shanks' transformation divides by differences of
// nearly equal partial sums, where single precision loses the digits that the
// 1e-4 convergence tests rely on.
//
// Rom1 and Gshank report a limited step size and a failed convergence on the
// console, the first of each kind per run only, and go on with the values
// reached.

#include "SommerfeldState.h"

namespace orvo {

// The point of the path piece at parameter t (0 at pa, 1 at pb):
// lambda = pa + (pb - pa) t, and its derivative dlambda = pb - pa.
void Lambda(const SommerfeldState& state, const double& t, DoubleComplex& lambda,
            DoubleComplex& dlambda);

// The relative differences of the real and imaginary parts of two estimates
// x and y, both taken relative to den = max(|Re y|, |Im y|, floor); both are 0
// when den is below 1e-37.
void Test(const double& xRe, const double& yRe, double& relativeRe, const double& xIm,
          const double& yIm, double& relativeIm, const double& floor);

// The six integrand values at path parameter t, the path derivative
// dlambda included.
void Saoa(const SommerfeldState& state, const double& t, SommerfeldVector& values);

// result = the integral of the integrand over the path piece from state.pa to
// state.pb, starting with nstart subintervals (1 or more).
void Rom1(const SommerfeldState& state, SommerfeldVector& result, const int& nstart);

// result = seed + the integral from start to infinity, in pieces of the
// complex length step; when breakFlag is not 0, the piece that would cross
// the real part of breakPoint ends at breakPoint and the pieces go on from
// there with the length step2. Leaves the last piece in state.pa, state.pb.
void Gshank(SommerfeldState& state, const DoubleComplex& start, const DoubleComplex& step,
            SommerfeldVector& result, const SommerfeldVector& seed, const int& breakFlag,
            const DoubleComplex& breakPoint, const DoubleComplex& step2);

}  // namespace orvo
