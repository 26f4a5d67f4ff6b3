#pragma once
// The principal radii and directions of the wavefront reflected at a surface
// that is curved in one principal direction and straight in the other (the
// curved-surface reflection of the cylinders). Lengths in wavelengths.

#include "Vector3.h"

namespace orvo {

// The reflected wavefront of an incident one at a point of a surface.
struct ReflectedWavefrontResult {
    double rho1r = 0.0;
    double rho2r = 0.0;
    Vector3 x1r;
    Vector3 x2r;
};

// x1i and x2i are the incident principal directions with radii rho1i and rho2i;
// u1 and u2 the surface's principal directions, radius of curvature
// radius1 along u1 and radius2 along u2 (callers pass 1e20: straight);
// incident and reflected the unit ray directions, normal the unit surface
// normal.
ReflectedWavefrontResult ReflectedWavefront(const Vector3& x1i, const Vector3& x2i,
                                            const Vector3& u1, const Vector3& u2,
                                            const Vector3& incident, const Vector3& reflected,
                                            const Vector3& normal, double radius1, double radius2,
                                            double rho1i, double rho2i);

}  // namespace orvo
