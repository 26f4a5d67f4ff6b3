// The Sommerfeld ground and the Sommerfeld/Norton ground: interpolation in
// the grids, the limits of a vacuum and of a conductor, and the agreement of
// the Sommerfeld, Norton and reflection-coefficient solutions where each
// holds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Constants.h"
#include "GndFinite.h"
#include "GndSG.h"
#include "GndSN.h"
#include "GroundTestSupport.h"

namespace orvo {
namespace test {
namespace {

// 10 MHz: a wavelength of 29.98 m.
constexpr double kFrequency = 10.0;

class SommerfeldGroundTest : public testing::Test {
protected:
    SommerfeldGroundTest() { InitConstants(); }

    static std::unique_ptr<GndSN> ScaledGround(double sigma, double epsr) {
        auto ground = std::make_unique<GndSN>(sigma, epsr, 0, -1e10, 1e10);
        ground->SetFrequency(kFrequency);
        return ground;
    }

    TestFieldStore store_;
};

// The cubics through the grid points reproduce the grid at every node.
TEST_F(SommerfeldGroundTest, InterpolationReproducesTheGridAtItsNodes) {
    auto ground = ScaledGround(0.01, 10.0);
    GndSG& sommerfeld = ground->Sommerfeld();
    const SommerfeldGrid& grid = sommerfeld.Grid();
    for (int g = 1; g <= 3; ++g) {
        const std::size_t n = static_cast<std::size_t>(g);
        const Array3DComplex& table = grid.Table(g);
        for (int i = 1; i <= grid.distanceCount[n]; i += 3) {
            for (int j = 1; j <= grid.angleCount[n]; j += 2) {
                const double r = grid.firstDistance[n] + double(i - 1) * grid.distanceStep[n];
                const double theta = grid.firstAngle[n] + double(j - 1) * grid.angleStep[n];
                // Grid 1 reaches R = 0.2, where grid 2 starts: the node at
                // its outer edge belongs to grid 1 (R <= 0.2).
                if (g > 1 && r <= grid.firstDistance[2]) continue;
                const SommerfeldComponents c = sommerfeld.Interpolate(r, theta);
                const Complex* values[] = {&c.erv, &c.ezv, &c.erh, &c.eph};
                for (std::size_t k = 1; k <= 4; ++k) {
                    const Complex expected =
                        table(static_cast<std::size_t>(i), static_cast<std::size_t>(j), k);
                    // At a node the interpolation gives the node's value
                    // but for the rounding of its weighted sums (4.6e-12
                    // seen).
                    EXPECT_LE(Abs(*values[k - 1] - expected), 1e-10 * (Abs(expected) + 1e-3))
                        << "grid " << g << " node " << i << "," << j << " component " << k;
                }
            }
        }
    }
}

struct ElementCase {
    Vector3 position;
    Vector3 axis;
    Vector3 point;
};

// Elements within the Sommerfeld range (squared distance from the image at
// most 0.95).
const ElementCase kNearImage[] = {
    {{0.0, 0.0, 0.1}, {1.0, 0.0, 0.0}, {0.3, 0.1, 0.2}},
    {{0.0, 0.0, 0.05}, {0.0, 0.0, 1.0}, {0.4, -0.2, 0.05}},
    {{0.1, 0.1, 0.2}, {0.6, 0.0, 0.8}, {-0.2, 0.3, 0.1}},
};

// With vacuum parameters the ground is no ground: no reflected field.
TEST_F(SommerfeldGroundTest, VacuumParametersGiveFreeSpace) {
    auto ground = ScaledGround(0.0, 1.0);
    for (const ElementCase& c : kNearImage) {
        ElementRadiator radiator(&store_, c.position, c.axis, 0.01);
        const CVec direct = TakePart1(radiator.ThinWireField(c.point, 0.0));
        const CVec reflected = TakePart1(ground->FindEField(radiator, c.point, 0.0));
        // Nothing but rounding.
        EXPECT_LT(Norm(reflected), 1e-13 * Norm(direct));
    }
    EXPECT_EQ(0, store_.OnLoan());
}

// A highly conducting ground approaches the perfect one.
TEST_F(SommerfeldGroundTest, HugeConductivityApproachesThePerfectGround) {
    auto ground = ScaledGround(1e3, 1.0);
    GndPerfect perfect(0, -1e10, 1e10);
    perfect.SetFrequency(kFrequency);
    for (const ElementCase& c : kNearImage) {
        ElementRadiator radiator(&store_, c.position, c.axis, 0.01);
        const CVec reference = TakePart1(perfect.FindEField(radiator, c.point, 0.0));
        const CVec reflected = TakePart1(ground->FindEField(radiator, c.point, 0.0));
        EXPECT_LT(DistanceBetween(reflected, reference), 0.01 * Norm(reference));
    }
}

// Scanning a point away from the image across the switch (squared distance
// 0.95), the Sommerfeld and the Norton answers meet within 3 % over a
// well-conducting ground (|eps| near 900), where Norton's approximation
// holds at one wavelength.
TEST_F(SommerfeldGroundTest, NoJumpAtTheSommerfeldNortonSwitch) {
    auto ground = ScaledGround(0.5, 15.0);
    for (const Vector3& axis : {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0.6, 0.8, 0)}) {
        ElementRadiator radiator(&store_, Vector3(0, 0, 0.2), axis, 0.01);
        // Squared distance from the image (0, 0, -0.2): x^2 + (z + 0.2)^2.
        const double z = 0.3;
        const double xSwitch = std::sqrt(0.95 - 0.25);
        for (const double dx : {-0.01, 0.01}) {
            const Vector3 point(xSwitch + dx, 0.0, z);
            const CVec sommerfeld =
                TakePart1(ground->Sommerfeld().FindEField(radiator, point, 0.0));
            const CVec norton = TakePart1(ground->Norton().FindEField(radiator, point, 0.0));
            EXPECT_LT(DistanceBetween(sommerfeld, norton), 0.03 * Norm(sommerfeld));
        }
        // Which ground answers on each side.
        const Vector3 near(0.0, 0.0, 0.3);  // squared distance 0.25
        EXPECT_EQ(TakePart1(ground->Sommerfeld().FindEField(radiator, near, 0.0)),
                  TakePart1(ground->FindEField(radiator, near, 0.0)));
        const Vector3 far(1.0, 0.0, 0.3);  // squared distance 1.25
        EXPECT_EQ(TakePart1(ground->Norton().FindEField(radiator, far, 0.0)),
                  TakePart1(ground->FindEField(radiator, far, 0.0)));
    }
    EXPECT_EQ(0, store_.OnLoan());
}

// The reflected field of a vertical current element of moment p at height h
// over a ground of relative permittivity eps, at horizontal distance rho and
// height z, by direct quadrature of the Sommerfeld integrals (in double):
// with u0 = sqrt(l^2 - k^2), u1 = sqrt(l^2 - eps k^2) and the TM coefficient
// R = (eps u0 - u1) / (eps u0 + u1),
//   E_z = C Integral R J0(l rho) e^{-u0 (z + h)} l^3 / u0 dl,
//   E_rho = C Integral R J1(l rho) e^{-u0 (z + h)} l^2 dl,  C = p eta / (j 4 pi k).
// The path runs along the real axis: l = k sin(t) up to k, l = k cosh(s) beyond,
// which removes the branch point's 1/u0.
struct Cylindrical {
    Cd radial;
    Cd vertical;
};
Cylindrical VerticalElementReflection(Cd eps, double p, double h, double rho, double z) {
    const double k = kWaveNumberD;
    const double zeta = z + h;
    const Cd c = p * kEta0 / (Cd(0.0, 4.0 * kPiD) * k);
    Cylindrical sum{};
    // One sample at l with u0 and the path's dl / u0.
    auto add = [&](double l, Cd u0, Cd weight) {
        Cd u1 = std::sqrt(l * l - eps * k * k);
        if (u1.real() < 0.0) u1 = -u1;
        const Cd r = (eps * u0 - u1) / (eps * u0 + u1);
        const Cd e = r * std::exp(-u0 * zeta) * weight;
        sum.vertical += e * std::cyl_bessel_j(0.0, l * rho) * l * l * l;
        sum.radial += e * std::cyl_bessel_j(1.0, l * rho) * l * l * u0;
    };
    const int n = 20000;
    // l = k sin(t), u0 = j k cos(t), dl / u0 = -j dt.
    const double ht = 0.5 * kPiD / n;
    for (int i = 0; i <= n; ++i) {
        const double t = i * ht;
        const double w = (i == 0 || i == n) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        add(k * std::sin(t), Cd(0.0, k * std::cos(t)), Cd(0.0, -w * ht / 3.0));
    }
    // l = k cosh(s), u0 = k sinh(s), dl / u0 = ds, up to e^{-u0 zeta} = e^{-45}.
    const double sEnd = std::asinh(45.0 / (k * zeta));
    const double hs = sEnd / n;
    for (int i = 0; i <= n; ++i) {
        const double s = i * hs;
        const double w = (i == 0 || i == n) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        add(k * std::cosh(s), Cd(k * std::sinh(s), 0.0), Cd(w * hs / 3.0, 0.0));
    }
    return Cylindrical{c * sum.radial, c * sum.vertical};
}

// A vertical element 0.2 wavelengths over a poor ground (eps = 15 - 9j): the
// Sommerfeld ground is exact within its grids (image distance up to 1
// wavelength); the Norton ground approaches the exact field only farther out.
TEST_F(SommerfeldGroundTest, VerticalElementMatchesTheSommerfeldIntegrals) {
    auto ground = ScaledGround(0.005, 15.0);
    const Complex z = ground->GetImpedanceRatio();
    const Cd eps = 1.0 / (ToCd(z) * ToCd(z));
    const double height = 0.2;
    ElementRadiator radiator(&store_, Vector3(0, 0, height), Vector3(0, 0, 1), 0.01);
    for (const double x : {0.1, 0.3, 0.6, 0.9}) {
        const Cylindrical expected = VerticalElementReflection(eps, 0.01, height, x, 0.3);
        const CVec e = TakePart1(ground->Sommerfeld().FindEField(radiator, {x, 0, 0.3}, 0.0));
        const double scale = std::hypot(std::abs(expected.radial), std::abs(expected.vertical));
        ExpectNear(expected.radial, ToComplex(e[0]), 2e-3 * scale, 0.0, "E rho");
        ExpectNear(expected.vertical, ToComplex(e[2]), 2e-3 * scale, 0.0, "E z");
        // No azimuthal field by symmetry: rounding only.
        EXPECT_LT(std::abs(e[1]), 1e-13 * scale);
    }
    // Four wavelengths out, Norton's approximation is within 3 %.
    const Cylindrical far = VerticalElementReflection(eps, 0.01, height, 4.0, 0.3);
    const CVec norton = TakePart1(ground->Norton().FindEField(radiator, {4.0, 0, 0.3}, 0.0));
    const CVec exact{far.radial, Cd(), far.vertical};
    EXPECT_LT(DistanceBetween(norton, exact), 0.03 * Norm(exact));
}

TEST_F(SommerfeldGroundTest, NearFieldBeforeAnyFrequencyIsFatal) {
    ElementRadiator radiator(&store_, Vector3(0, 0, 0.2), Vector3(1, 0, 0), 0.01);
    const Vector3 point(0.1, 0.0, 0.3);
    GndSN sn(0.01, 10.0, 0, -1e10, 1e10);
    EXPECT_EQ("GndSN : Ground not frequency scaled",
              FatalText([&] { sn.FindEField(radiator, point, 0.0); }));
    EXPECT_EQ("GndSG : Ground not frequency scaled",
              FatalText([&] { sn.Sommerfeld().FindEField(radiator, point, 0.0); }));
    EXPECT_EQ("GndNG : Ground not frequency scaled",
              FatalText([&] { sn.Norton().FindEField(radiator, point, 0.0); }));
    EXPECT_EQ(0, store_.OnLoan());
}

// An observation point of radius 0 on a wire lying on the ground: the point
// is the image of a source point (R = 0), where the correction field of a
// current element is singular. Refused, not divided by zero.
TEST_F(SommerfeldGroundTest, PointAtTheImageOfTheSourceIsRefused) {
    auto ground = ScaledGround(0.01, 10.0);
    ElementRadiator radiator(&store_, Vector3(0, 0, 0), Vector3(1, 0, 0), 0.01);
    const std::string text =
        FatalText([&] { ground->FindEField(radiator, Vector3(0, 0, 0), 0.0); });
    EXPECT_EQ(0u, text.find("GndSG : Observation point at the image of the source segment"));
    // With the wire's radius the point moves off the image: a finite field
    // (the point lies on the wire, away from the element's own centre).
    const CVec e = TakePart1(ground->FindEField(radiator, Vector3(0.004, 0, 0), 1e-3));
    EXPECT_TRUE(std::isfinite(Norm(e)));
}

// A negative conductivity sets Im eps = -|sigma| at the first frequency and
// is an ordinary conductivity from then on.
TEST_F(SommerfeldGroundTest, NegativeConductivityIsConvertedOnce) {
    GndSN ground(-5.0, 10.0, 0, -1e10, 1e10);
    ground.SetFrequency(10.0);
    const Complex z1 = ground.GetImpedanceRatio();
    const Complex eps1 = 1.0 / (z1 * z1);
    // eps back from the impedance ratio 1 / sqrt(eps): a few roundings.
    EXPECT_NEAR(10.0, eps1.re, 1e-13);
    EXPECT_NEAR(-5.0, eps1.im, 1e-13);
    const double sigma = 5.0 / (59.96 * 29.979250);
    EXPECT_NEAR(sigma, ground.GetConductivity(), 1e-15 * sigma);
    ground.SetFrequency(20.0);
    const Complex z2 = ground.GetImpedanceRatio();
    const Complex eps2 = 1.0 / (z2 * z2);
    EXPECT_NEAR(-2.5, eps2.im, 1e-13);
    EXPECT_NEAR(sigma, ground.GetConductivity(), 1e-15 * sigma);
}

}  // namespace
}  // namespace test
}  // namespace orvo
