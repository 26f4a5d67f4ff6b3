// The reflection on a cylinder's curved surface against the exact field of
// an electric dipole parallel to the axis of an infinite perfectly
// conducting circular cylinder: the eigenfunction series of the scattered
// potential in each axial wave number, summed over the modes and integrated
// over the wave numbers (propagating ones with Hankel functions, evanescent
// ones with modified Bessel functions). Lengths in wavelengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "Cylinder.h"
#include "RayTestSupport.h"

namespace orvo {
namespace {

using test::Cd;
using test::HybridModel;
using test::Total;

constexpr double kPi = 3.14159265358979323846;
constexpr double kK = 2.0 * kPi;

// The integral of f over [a, b] by 10-point Gauss-Legendre rules on panels.
template <typename F>
Cd Integrate(F f, double a, double b, int panels) {
    static const double x[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                0.8650633666889845, 0.9739065285171717};
    static const double w[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                0.1494513491505806, 0.0666713443086881};
    const double h = (b - a) / panels;
    Cd sum = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double middle = a + (p + 0.5) * h;
        for (int i = 0; i < 5; ++i) {
            sum += w[i] * 0.5 * h * (f(middle - 0.5 * h * x[i]) + f(middle + 0.5 * h * x[i]));
        }
    }
    return sum;
}

// Sums the modes n = 0, 1, .. of term(n) (the modes -n and n alike) until
// they no longer count or overflow.
template <typename Term>
Cd SumModes(Term term) {
    Cd sum = 0.0;
    for (int n = 0; n < 400; ++n) {
        const Cd t = (n == 0 ? 1.0 : 2.0) * term(n);
        if (!std::isfinite(std::abs(t))) break;
        sum += t;
        if (n > 10 && std::abs(t) < 1e-15 * std::abs(sum)) break;
    }
    return sum;
}

// The scattered E_z at (rho, 0, z), over I l / (j omega epsilon), of a
// z-directed dipole at (rho, 0, 0) beside the cylinder of radius a on the z
// axis: -1/(8 pi j) times the integral over k_z of k_rho^2 cos(k_z z) times
// the sum over n of J_n(k_rho a) / H_n(k_rho a) H_n(k_rho rho)^2.
Cd ScatteredEz(double a, double rho, double z) {
    const auto propagating = [&](double t) {  // k_z = k cos t
        const double kr = kK * std::sin(t);
        const Cd modes = SumModes([&](int n) {
            const double ja = std::cyl_bessel_j(n, kr * a);
            const Cd ha(ja, -std::cyl_neumann(n, kr * a));
            const Cd h(std::cyl_bessel_j(n, kr * rho), -std::cyl_neumann(n, kr * rho));
            return ja / ha * h * h;
        });
        return kr * kr * modes * kK * std::sin(t) * std::cos(kK * std::cos(t) * z);
    };
    const auto evanescent = [&](double u) {  // k_z = k cosh u
        const double kappa = kK * std::sinh(u);
        const Cd modes = SumModes([&](int n) {
            return Cd(0.0, 2.0 / kPi) * std::cyl_bessel_i(n, kappa * a) *
                   (std::cyl_bessel_k(n, kappa * rho) / std::cyl_bessel_k(n, kappa * a)) *
                   std::cyl_bessel_k(n, kappa * rho);
        });
        return -kappa * kappa * modes * kK * std::sinh(u) * std::cos(kK * std::cosh(u) * z);
    };
    // The evanescent waves die as exp(-2 kappa (rho - a)): to exp(-45).
    const double last = std::asinh(45.0 / (kK * 2.0 * (rho - a)));
    const Cd integral =
        Integrate(propagating, 0.0, 0.5 * kPi, 60) + Integrate(evanescent, 0.0, last, 60);
    return -2.0 * integral / Cd(0.0, 8.0 * kPi);
}

// The free-space E_z, over I l / (j omega epsilon), of the dipole at the
// distance r broadside.
Cd FreeEz(double r) {
    return std::exp(Cd(0.0, -kK * r)) / (4.0 * kPi * r) * Cd(kK * kK - 1.0 / (r * r), -kK / r);
}

// E_z at observer of a segment 0.01 long along z at (x, 0, 0) carrying 1 A:
// with the cylinder of radius a (20 long) its reflection alone, else the
// direct field.
Cd SegmentEz(double x, const Vector3& observer, double a) {
    HybridModel model;
    model.AddWire(1, 1, Vector3(x, 0.0, -0.005), Vector3(x, 0.0, 0.005), 0.0001);
    if (a > 0.0) model.AddCylinder(new Cylinder(1, Vector3(), 20.0, a, a, 0.0, 0.0, 1, 1));
    model.UseComponents(test::ComponentWords({UTDFieldComponents::kCylinderReflection}));
    model.Finish();
    model.SetCurrents(Cd(1.0, 0.0), Cd(), Cd());
    model.Finder().SetComponents(a > 0.0 ? 0 : 1, 0);
    return Total(model.Finder().EField(model.Segment(1), observer, 0.0))[2];
}

struct SeriesCase {
    double radius;
    double distance;  // of the dipole from the surface
    // The reflection's error, phase (degrees) and amplitude (share): the
    // curvature's own correction, which geometric optics leaves out, 2.3 and
    // 1.1 degrees and 1.4 and 0.6 % at radii 1 and 2.
    double phase;
    double amplitude;
};

// Back at the dipole (0.03 above it), the reflected field against the
// series: a ray of any length carries the near-field terms of the whole
// path, as the image does on a flat surface. Before, a reflected ray longer
// than a wavelength carried the radiator's far field from the specular
// point on, 4 degrees ahead of the series at 1.15 wavelengths from radii of
// 1 and 2, and stepped by as much against the shorter rays, which take the
// image's field.
TEST(CylinderSeries, ReflectionFollowsTheExactSeries) {
    const SeriesCase cases[] = {{1.0, 0.6, 2.5, 0.02}, {1.0, 1.15, 2.5, 0.02},
                                {2.0, 0.6, 1.3, 0.01}, {2.0, 1.15, 1.3, 0.01}};
    // The engine's units against the series': the direct field 1 away.
    const Cd unit = SegmentEz(0.0, Vector3(1.0, 0.0, 0.0), 0.0) / FreeEz(1.0);
    for (const SeriesCase& c : cases) {
        const double x = c.radius + c.distance;
        const Cd exact = ScatteredEz(c.radius, x, 0.03) * unit;
        const Cd ray = SegmentEz(x, Vector3(x, 0.0, 0.03), c.radius);
        EXPECT_LE(std::fabs(std::arg(ray / exact)) * 180.0 / kPi, c.phase)
            << "radius " << c.radius << ", distance " << c.distance;
        EXPECT_LE(std::fabs(std::abs(ray / exact) - 1.0), c.amplitude)
            << "radius " << c.radius << ", distance " << c.distance;
    }
}

// On a thin cylinder (radius 0.2, ka 1.3), with the dipole and observer in
// the plane of the axis, the reflection a few degrees off normal incidence
// against the series. The curvature's correction there is that of the
// cross-section: the flat plane of incidence (which contains the axis) left
// it out from a degree on, 9 % and 9 degrees off the series.
TEST(CylinderSeries, ThinCylinderNearNormalReflectionFollowsTheSeries) {
    const double radius = 0.2;
    const double x = radius + 1.15;
    const Cd unit = SegmentEz(0.0, Vector3(1.0, 0.0, 0.0), 0.0) / FreeEz(1.0);
    for (const double z : {0.0, 0.05, 0.1, 0.15, 0.2}) {
        const Cd exact = ScatteredEz(radius, x, z) * unit;
        const Cd ray = SegmentEz(x, Vector3(x, 0.0, z), radius);
        EXPECT_LE(std::fabs(std::arg(ray / exact)) * 180.0 / kPi, 3.0) << "height " << z;
        EXPECT_LE(std::fabs(std::abs(ray / exact) - 1.0), 0.04) << "height " << z;
    }
}

// Far out in the plane of the axis, the thin cylinder's reflection alone in
// steps of 0.02 degree across normal incidence: its level (dB) bends by no
// more than the geometry's own curvature. The coefficients passed from
// those of the cross-section to the flat plane of incidence's within a
// degree, a second difference of 0.003 dB here (0.1 dB in a pattern in
// steps of 0.2 degree); now 0.00003.
TEST(CylinderSeries, ReflectionIsSmoothAcrossNormalIncidence) {
    const double radius = 0.2;
    const double x = radius + 0.35;
    const double distance = 200.0;
    const double step = 0.02 * kPi / 180.0;
    std::vector<double> level;
    for (int i = -50; i <= 100; ++i) {
        const double angle = i * step;
        const Vector3 observer(radius + distance * std::cos(angle), 0.0,
                               distance * std::sin(angle));
        level.push_back(20.0 * std::log10(std::abs(SegmentEz(x, observer, radius))));
    }
    double worst = 0.0;
    for (size_t i = 1; i + 1 < level.size(); ++i) {
        worst = std::max(worst, std::fabs(level[i - 1] + level[i + 1] - 2.0 * level[i]));
    }
    EXPECT_LT(worst, 0.0003);
}

}  // namespace
}  // namespace orvo
