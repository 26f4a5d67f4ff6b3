#pragma once
// The Fresnel diffraction of a plane wave's beam at a straight edge of the
// aperture it leaves (the knife edge of Kirchhoff's theory): at a point a
// distance w inside the beam's geometrical boundary and rho from the edge, the
// field is the geometrical one times
//     K(nu) = (e^{j pi/4} / sqrt 2) integral_{-inf}^{nu} e^{-j pi t^2 / 2} dt,
//     nu = w sqrt(2 sin beta0 / (lambda rho)),
// beta0 the angle between the edge and the beam's direction: K is 1/2 on the
// boundary, tends to 1 inside and to 0 outside (M. Born and E. Wolf,
// "Principles of Optics", section 8.7; the edge's Keller cone sets the
// oblique edge's scale). Time dependence e^{j omega t}.

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

// K(nu).
Complex KnifeEdgeFactor(double nu);

// K for the edge through point along the unit vector edge, whose aperture
// lies on the side of the unit vector inward (across the edge, in the
// aperture's plane), for a beam travelling along the unit vector direction,
// at the point x; lengths in wavelengths. 1 when the beam runs along the
// edge (sin beta0 below 1e-6), which then bounds nothing.
Complex KnifeEdgeFactor(const Vector3& point, const Vector3& edge, const Vector3& inward,
                        const Vector3& direction, const Vector3& x);

}  // namespace orvo
