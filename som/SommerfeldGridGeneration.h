#pragma once
// Generation of the Sommerfeld interpolation grids: Somnec fills the three
// grids of a SommerfeldGrid for one ground and one frequency, evaluating each
// grid point with Evlua, which chooses the integration path of the point in
// the complex plane of the integration variable lambda and combines six
// Sommerfeld integrals along it into the four components of the correction
// field. The integrals run in double precision; the grids are single
// precision. Non-convergence of the quadrature is reported on the console by
// the integral routines, and the evaluation goes on with the values reached.

#include "SommerfeldGrid.h"
#include "SommerfeldState.h"

namespace orvo {

// Fills grid (its description and all its elements) for a ground of real
// relative permittivity relativePermittivity and conductivity conductivity in
// S/m (not negative) at frequency in MHz. The wavelength is 299.8 / frequency
// metres. A ground whose constants k1^2 ... k1^6 are not finite numbers is a
// fatal error (context "Somnec"), after which grid holds its description
// only.
void Somnec(const double& relativePermittivity, const double& conductivity, const double& frequency,
            SommerfeldGrid& grid);

// Sets the ground constants of state (k1 and the values derived from it) for
// a ground of complex relative permittivity eps = eps_r - j 59.96 lambda sigma
// (lambda the wavelength in metres). The integrals are evaluated for the
// conjugate permittivity; Evlua conjugates its results back.
void SetGroundConstants(const DoubleComplex& eps, SommerfeldState& state);

// The components ERV, EZV, ERH and EPH of the correction field at the point
// state.rho, state.zh (wavelengths; rho at least 1e-8), for the ground
// constants of state. Sets the form and the path piece of state.
void Evlua(SommerfeldState& state, DoubleComplex& erv, DoubleComplex& ezv, DoubleComplex& erh,
           DoubleComplex& eph);

}  // namespace orvo
