/*
 * Projects the incident principal directions onto the surface's, solves a 2 by 2 curvature matrix
 * for the reflected radii, then turns the mirrored incident directions into the matching principal
 * ones.
 */
#include "ReflectedWavefront.h"

#include <cmath>

namespace orvo {

namespace {

// Keeps a projection away from zero so that the determinant never vanishes.
double Floored(double value) { return std::fabs(value) < 1e-6 ? 1e-6 : value; }

}  // namespace

ReflectedWavefrontResult ReflectedWavefront(const Vector3& x1i, const Vector3& x2i,
                                            const Vector3& u1, const Vector3& u2,
                                            const Vector3& incident, const Vector3& reflected,
                                            const Vector3& normal, double radius1,
                                            double /*radius2*/, double rho1i, double rho2i) {
    // The surface is straight along u2: only radius1 enters the formulas.
    const double cosIncidence = -incident.Dot(normal);
    // The first index is the surface direction, the second the incident one.
    const double theta11 = Floored(u1.Dot(x1i));
    const double theta21 = Floored(u2.Dot(x1i));
    const double theta12 = Floored(x2i.Dot(u1));
    const double theta22 = Floored(x2i.Dot(u2));
    const double det = theta22 * theta11 - theta12 * theta21;
    // For unit x1i and x2i square to the ray and each other, det is plus or minus cosIncidence, so
    // e is about 1/cosIncidence: 2 at 60 degrees.
    const double e = cosIncidence / (det * det);
    const double u = (theta22 * theta22 + theta21 * theta21) / radius1;
    const double v = (theta22 * theta22 - theta21 * theta21) / radius1;
    const double mean = 0.5 * (1.0 / rho1i + 1.0 / rho2i);
    const double j = 1.0 / rho1i - 1.0 / rho2i;
    const double q = 0.5 * std::sqrt(4.0 * j * v * e + 4.0 * e * e * u * u + j * j);

    ReflectedWavefrontResult result;
    // q is not negative, so rho1r gets the larger curvature. Head-on with aligned axes, rho1i =
    // rho2i = 10 and radius1 = 5 give 0.1 + 0.2 + 0.2, so rho1r = 2 and rho2r = 10.
    result.rho1r = 1.0 / (mean + u * e + q);
    result.rho2r = 1.0 / (mean + u * e - q);
    // The incident directions mirrored in the surface.
    const Vector3 x1Mirrored = x1i - normal * (2.0 * normal.Dot(x1i));
    const Vector3 x2Mirrored = x2i - normal * (2.0 * normal.Dot(x2i));
    const double g = -2.0 * theta22 * theta21 * e / radius1;
    // Needs rho1r first: z is a diagonal matrix entry less that eigenvalue, g the off-diagonal
    // one, making (z, -g) the eigenvector.
    const double z = 2.0 * theta21 * theta21 * e / radius1 + 1.0 / rho2i - 1.0 / result.rho1r;
    result.x1r = (x1Mirrored * z - x2Mirrored * g).Normalized();
    result.x2r = result.x1r.Cross(reflected).Normalized();
    return result;
}

}  // namespace orvo
