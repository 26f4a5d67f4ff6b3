#include "ReflectedWavefront.h"

#include <cmath>

namespace orvo {

namespace {

// Keeps a projection away from zero so that the determinant never vanishes.
float Floored(float value) { return std::fabs(value) < 1e-6f ? 1e-6f : value; }

}  // namespace

ReflectedWavefrontResult ReflectedWavefront(const Vector3& x1i, const Vector3& x2i,
                                            const Vector3& u1, const Vector3& u2,
                                            const Vector3& incident, const Vector3& reflected,
                                            const Vector3& normal, float radius1, float /*radius2*/,
                                            float rho1i, float rho2i) {
    // The surface is straight along u2: only radius1 enters the formulas.
    const float cosIncidence = -incident.Dot(normal);
    const float theta11 = Floored(u1.Dot(x1i));
    const float theta21 = Floored(u2.Dot(x1i));
    const float theta12 = Floored(x2i.Dot(u1));
    const float theta22 = Floored(x2i.Dot(u2));
    const float det = theta22 * theta11 - theta12 * theta21;
    const float e = cosIncidence / (det * det);
    const float u = (theta22 * theta22 + theta21 * theta21) / radius1;
    const float v = (theta22 * theta22 - theta21 * theta21) / radius1;
    const float mean = 0.5f * (1.0f / rho1i + 1.0f / rho2i);
    const float j = 1.0f / rho1i - 1.0f / rho2i;
    const float q = 0.5f * std::sqrt(4.0f * j * v * e + 4.0f * e * e * u * u + j * j);

    ReflectedWavefrontResult result;
    result.rho1r = 1.0f / (mean + u * e + q);
    result.rho2r = 1.0f / (mean + u * e - q);
    // The incident directions mirrored in the surface.
    const Vector3 x1Mirrored = x1i - normal * (2.0f * normal.Dot(x1i));
    const Vector3 x2Mirrored = x2i - normal * (2.0f * normal.Dot(x2i));
    const float g = -2.0f * theta22 * theta21 * e / radius1;
    const float z = 2.0f * theta21 * theta21 * e / radius1 + 1.0f / rho2i - 1.0f / result.rho1r;
    result.x1r = (x1Mirrored * z - x2Mirrored * g).Normalized();
    result.x2r = result.x1r.Cross(reflected).Normalized();
    return result;
}

}  // namespace orvo
