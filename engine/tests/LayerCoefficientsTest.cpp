// Layer-stack coefficients against closed forms: Fresnel half spaces, the Airy
// formula of a lossless slab, a quarter-wave matching layer and a thick lossy
// layer that hides its back face.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "DielectricLayer.h"
#include "LayerCoefficients.h"

namespace orvo {
namespace {

using Cd = std::complex<double>;
constexpr double K = 2.0 * 3.14159265358979323846;

Cd ToStd(const Complex& c) { return {c.Real(), c.Imag()}; }

// Fresnel coefficients from free space into (eps, mu), as the stack signs
// them: perp = (mu cos - q)/(mu cos + q), par = (eps cos - q)/(eps cos + q),
// q = sqrt(mu eps - sin^2).
void Fresnel(Cd eps, double theta, Cd& perp, Cd& par, double mu = 1.0) {
    const double c = std::cos(theta);
    const Cd q = std::sqrt(mu * eps - std::sin(theta) * std::sin(theta));
    perp = (mu * c - q) / (mu * c + q);
    par = (eps * c - q) / (eps * c + q);
}

TEST(LayerCoefficientsTest, ConductorAndHalfSpace) {
    const LayerCoefficientSet pec = LayerCoefficients({}, false, K, 0.3);
    EXPECT_EQ(pec.reflectionPerp, Complex(-1, 0));
    EXPECT_EQ(pec.reflectionPar, Complex(1, 0));
    const DielectricLayer half(1e9, 0.0, 4.0, 1.0);
    for (double theta : {0.0, 0.5, 1.2}) {
        const LayerCoefficientSet c = LayerCoefficients({&half}, false, K, theta);
        Cd perp;
        Cd par;
        Fresnel(4.0, theta, perp, par);
        // The same Fresnel forms: a few roundings.
        EXPECT_LT(std::abs(ToStd(c.reflectionPerp) - perp), 1e-14);
        EXPECT_LT(std::abs(ToStd(c.reflectionPar) - par), 1e-14);
    }
}

// The Airy reflection of a lossless slab of permittivity 4 and thickness d
// (wavelengths) from the interface's Fresnel coefficient r: round-trip
// phase 2 delta, delta = k d sqrt(eps - sin^2).
Cd AiryReflection(Cd r, double d, double theta) {
    const double delta = K * d * std::sqrt(4.0 - std::pow(std::sin(theta), 2));
    const Cd e = std::polar(1.0, -2.0 * delta);
    return r * (1.0 - e) / (1.0 - r * r * e);
}

// A lossless slab of permittivity 4, d wavelengths thick, against the Airy
// formula and power balance.
void ExpectAirySlab(const DielectricLayer& slab, double d, double theta) {
    const LayerCoefficientSet c = LayerCoefficients({&slab}, true, K, theta);
    Cd perp;
    Cd par;
    Fresnel(4.0, theta, perp, par);
    // Closed forms and power balance to a few roundings of the phase
    // depth (up to 16 radians).
    EXPECT_NEAR(std::abs(ToStd(c.reflectionPerp)), std::abs(AiryReflection(perp, d, theta)), 1e-13)
        << d;
    EXPECT_NEAR(std::abs(ToStd(c.reflectionPar)), std::abs(AiryReflection(par, d, theta)), 1e-13)
        << d;
    // Lossless: power balance |R|^2 + |T|^2 = 1.
    EXPECT_NEAR(std::norm(ToStd(c.reflectionPerp)) + std::norm(ToStd(c.transmissionPerp)), 1.0,
                1e-13)
        << d;
    EXPECT_NEAR(std::norm(ToStd(c.reflectionPar)) + std::norm(ToStd(c.transmissionPar)), 1.0, 1e-13)
        << d;
}

TEST(LayerCoefficientsTest, LosslessSlabMatchesAiry) {
    for (double d : {0.05, 0.13, 0.31}) {
        for (double theta : {0.0, 0.6}) ExpectAirySlab(DielectricLayer(d, 0.0, 4.0, 1.0), d, theta);
    }
}

TEST(LayerCoefficientsTest, FreeSpaceSlabIsInvisible) {
    const DielectricLayer air(0.0, 0.0, 1.0, 1.0);
    const LayerCoefficientSet c = LayerCoefficients({&air}, true, K, 0.0);
    EXPECT_LT(Abs(c.reflectionPerp), 1e-15);
    EXPECT_LT(Abs(c.transmissionPerp - Complex(1, 0)), 1e-15);
}

// Normal-incidence reflection of a stack from the transmission-line
// impedance recursion, layers listed in the order the wave meets them;
// loadImpedance is the normalised impedance behind the last layer (1 for free
// space, 0 for a conductor).
Cd ImpedanceReflection(const std::vector<std::pair<double, Cd>>& layers, Cd loadImpedance) {
    Cd z = loadImpedance;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const Cd n = std::sqrt(it->second);
        const Cd t = std::tan(2.0 * M_PI * n * it->first);
        const Cd zLayer = 1.0 / n;
        z = zLayer * (z + Cd(0, 1) * zLayer * t) / (zLayer + Cd(0, 1) * z * t);
    }
    // Perpendicular convention of the stack: (z - 1)/(z + 1).
    return (z - 1.0) / (z + 1.0);
}

// Regression: the recursion must see layer 1 first. Run from the wrong side a
// lossy stack gives another reflection (a lossless one only another phase).
TEST(LayerCoefficientsTest, LayerOneMeetsTheFieldFirst) {
    const double lossy = 2.0 / 59.96;  // eps'' = 2 at 1 m
    const DielectricLayer dielectric(0.1, 0.0, 2.0, 1.0);
    const DielectricLayer absorber(0.2, lossy, 4.0, 1.0);
    const std::vector<std::pair<double, Cd>> closed{{0.1, 2.0}, {0.2, Cd(4.0, -2.0)}};
    for (bool transparent : {true, false}) {
        const LayerCoefficientSet c =
            LayerCoefficients({&dielectric, &absorber}, transparent, K, 0.0);
        const Cd expected = ImpedanceReflection(closed, transparent ? 1.0 : 0.0);
        // The recursion against the stack: a few roundings.
        EXPECT_LT(std::abs(ToStd(c.reflectionPerp) - expected), 1e-13) << transparent;
        EXPECT_LT(std::abs(ToStd(c.reflectionPar) + expected), 1e-13) << transparent;
    }
}

// eps1 = sqrt(eps2), thickness lambda / (4 sqrt eps1): no reflection from the
// substrate, whether the substrate is a half space behind the layer or a
// thick, faintly lossy slab whose back face the loss hides.
TEST(LayerCoefficientsTest, QuarterWaveLayerMatchesSubstrate) {
    const DielectricLayer quarter(0.25 / std::sqrt(2.0), 0.0, 2.0, 1.0);
    const DielectricLayer halfSpace(1e9, 0.0, 4.0, 1.0);
    for (bool transparent : {true, false}) {
        const LayerCoefficientSet c =
            LayerCoefficients({&quarter, &halfSpace, &quarter}, transparent, K, 0.0);
        // Zero but for the rounding of sqrt(2) in the thickness.
        EXPECT_LT(Abs(c.reflectionPerp), 1e-13);
        EXPECT_LT(Abs(c.reflectionPar), 1e-13);
        EXPECT_EQ(c.transmissionPerp, Complex());
    }
    const double conductivity = 0.04 / 59.96;  // eps'' = 0.04 at 1 m
    const DielectricLayer substrate(0.49, conductivity, 4.0, 1.0);
    std::vector<const DielectricLayer*> stack{&quarter};
    for (int i = 0; i < 100; ++i) stack.push_back(&substrate);
    const LayerCoefficientSet matched = LayerCoefficients(stack, true, K, 0.0);
    EXPECT_LT(Abs(matched.reflectionPerp), 0.005);
    EXPECT_LT(Abs(matched.reflectionPar), 0.005);
    // Without the matching layer the substrate reflects |(1 - 2)/(1 + 2)|.
    stack.erase(stack.begin());
    const LayerCoefficientSet bare = LayerCoefficients(stack, true, K, 0.0);
    EXPECT_NEAR(Abs(bare.reflectionPerp), 1.0 / 3.0, 0.005);
}

TEST(LayerCoefficientsTest, ThickLossyLayerTendsToHalfSpace) {
    const double conductivity = 4.0 / 59.96;  // eps = 4 - 4j at 1 m
    const DielectricLayer thick(2.0, conductivity, 4.0, 1.0);
    for (bool transparent : {true, false}) {
        for (double theta : {0.0, 0.7}) {
            const LayerCoefficientSet c = LayerCoefficients({&thick}, transparent, K, theta);
            Cd perp;
            Cd par;
            Fresnel(Cd(4.0, -4.0), theta, perp, par);
            // The back face's echo comes back attenuated by
            // exp(-2 k d Im sqrt(eps - sin^2)), 1.1e-10 at normal incidence.
            EXPECT_LT(std::abs(ToStd(c.reflectionPerp) - perp), 1e-9) << transparent;
            EXPECT_LT(std::abs(ToStd(c.reflectionPar) - par), 1e-9) << transparent;
        }
    }
}

// A layer many skin depths (or magnetic decay lengths) thick reflects as the
// half space of its medium, as a metal does, and lets nothing through: 1 cm
// of 1e7 S/m is 1100 skin depths at 1 m, a permeability of 1e18 (loss of
// the card's least conductivity, 1e-6 S/m) decays by exp(-1900) over it. The
// stack was once carried with exponentials of the phase depth, which
// overflowed here and gave NaN.
TEST(LayerCoefficientsTest, ThickGoodConductorReflectsAsItsHalfSpace) {
    const double thickness = 0.01;
    const DielectricLayer metal(thickness, 1e7, 4.0, 1.0);
    const DielectricLayer magnetic(thickness, 1e-6, 1.0, 1e18);
    for (const DielectricLayer* layer : {&metal, &magnetic}) {
        const Cd eps = ToStd(layer->Permittivity());
        const double mu = layer->Permeability().Real();
        for (double theta : {0.0, 0.7}) {
            for (bool transparent : {true, false}) {
                const LayerCoefficientSet c = LayerCoefficients({layer}, transparent, K, theta);
                Cd perp;
                Cd par;
                Fresnel(eps, theta, perp, par, mu);
                // The back face's echo is below the doubles' range: the
                // half space's Fresnel forms to a few roundings.
                EXPECT_LT(std::abs(ToStd(c.reflectionPerp) - perp), 1e-12) << mu << theta;
                EXPECT_LT(std::abs(ToStd(c.reflectionPar) - par), 1e-12) << mu << theta;
                EXPECT_LT(Abs(c.transmissionPerp), 1e-300);
                EXPECT_LT(Abs(c.transmissionPar), 1e-300);
            }
        }
    }
    // The metal's surface impedance, 1 / sqrt(eps) = 4e-5, is all that
    // separates it from the perfect conductor at normal incidence.
    const LayerCoefficientSet c = LayerCoefficients({&metal}, false, K, 0.0);
    EXPECT_LT(Abs(c.reflectionPerp + Complex(1.0, 0.0)), 1e-4);
    EXPECT_LT(Abs(c.reflectionPar - Complex(1.0, 0.0)), 1e-4);
}

// A layer keeps its thickness at every frequency, however many wavelengths
// that makes it, and whatever frequencies came before. A layer more than half
// a wavelength thick once became a half space: a slab of air 0.51
// wavelengths thick stopped a plane wave, and a coating's conductor vanished
// from behind it.
TEST(LayerCoefficientsTest, LayerKeepsItsThicknessAtEveryFrequency) {
    DielectricLayer layer(0.2, 0.0, 4.0, 1.0);
    layer.SetFrequency(2.0 * 299.7925);  // 0.4 wavelengths
    EXPECT_NEAR(layer.Thickness(), 0.4, 1e-15);
    layer.SetFrequency(4.0 * 299.7925);
    EXPECT_NEAR(layer.Thickness(), 0.8, 1e-15);
    layer.SetFrequency(299.7925);
    EXPECT_NEAR(layer.Thickness(), 0.2, 1e-15);
    // The coefficients at a frequency do not depend on the frequencies before.
    DielectricLayer fresh(0.2, 0.0, 4.0, 1.0);
    fresh.SetFrequency(299.7925);
    const LayerCoefficientSet after = LayerCoefficients({&layer}, true, K, 0.3);
    const LayerCoefficientSet first = LayerCoefficients({&fresh}, true, K, 0.3);
    EXPECT_EQ(after.reflectionPerp.re, first.reflectionPerp.re);
    EXPECT_EQ(after.transmissionPar.im, first.transmissionPar.im);
    // A half space of its own (the ground's layer) stays one at every frequency.
    DielectricLayer ground(1e9, 0.01, 10.0, 1.0);
    for (double f : {1.0, 299.7925, 3000.0}) {
        ground.SetFrequency(f);
        EXPECT_EQ(ground.Thickness(), 1e9) << f;
    }
}

// Through half a wavelength and beyond, at frequencies that make 0.2 m that
// many wavelengths: a free-standing slab follows the Airy formula, a coating
// on the conductor the transmission-line model (its lossless coating
// reflects everything), on both sides of half a wavelength alike.
TEST(LayerCoefficientsTest, SlabsThickerThanHalfAWaveFollowTheirClosedForms) {
    for (double wavelengths : {0.49, 0.5, 0.51, 0.75, 1.3, 2.6}) {
        DielectricLayer layer(0.2, 0.0, 4.0, 1.0);
        layer.SetFrequency(wavelengths / 0.2 * 299.7925);
        for (double theta : {0.0, 0.6}) ExpectAirySlab(layer, wavelengths, theta);
        const LayerCoefficientSet coated = LayerCoefficients({&layer}, false, K, 0.0);
        const Cd expected = ImpedanceReflection({{wavelengths, 4.0}}, 0.0);
        // The recursion against the line model: a few roundings of the
        // phase depth.
        EXPECT_LT(std::abs(ToStd(coated.reflectionPerp) - expected), 1e-12) << wavelengths;
        EXPECT_NEAR(Abs(coated.reflectionPerp), 1.0, 1e-13) << wavelengths;
    }
}

// A ground's plane, crossed by a field that image theory carries on into the
// ground, passes it as the ground reflects it against a perfect ground's
// image (which passes it whole): the perpendicular part by minus the
// Fresnel coefficient, the rest by the parallel one, and it reflects
// nothing. Grounds of relative permittivity eps and conductivity sigma (S/m,
// at 1 m): lossless (whose parallel part passes nothing at the Brewster
// angle, atan 2), average, sea water, and a conductor so good that the
// plane passes the image's field whole within 2 / (sqrt|eps| cos theta),
// 2.6e-5 / cos theta: within 1e-4 up to 75 degrees from the normal.
TEST(LayerCoefficientsTest, MirrorPlanePassesTheFieldAsItsHalfSpaceReflectsIt) {
    struct Ground {
        double eps;
        double sigma;
    };
    const double brewster = std::atan(2.0);
    for (const Ground& g : {Ground{4.0, 0.0}, Ground{10.0, 0.01}, Ground{80.0, 5.0}}) {
        const DielectricLayer half(1e9, g.sigma, g.eps, 1.0);
        for (double theta : {0.0, 0.4, brewster, 1.2, 1.55}) {
            const LayerCoefficientSet c = MirrorPlaneCoefficients({&half}, K, theta);
            Cd perp;
            Cd par;
            Fresnel(Cd(g.eps, -59.96 * g.sigma), theta, perp, par);
            // The same Fresnel forms: a few roundings.
            EXPECT_LT(std::abs(ToStd(c.transmissionPerp) + perp), 1e-14) << g.eps << theta;
            EXPECT_LT(std::abs(ToStd(c.transmissionPar) - par), 1e-14) << g.eps << theta;
            EXPECT_EQ(c.reflectionPerp, Complex());
            EXPECT_EQ(c.reflectionPar, Complex());
        }
    }
    const DielectricLayer lossless(1e9, 0.0, 4.0, 1.0);
    EXPECT_LT(Abs(MirrorPlaneCoefficients({&lossless}, K, brewster).transmissionPar), 1e-15);
    const DielectricLayer conductor(1e9, 1e8, 10.0, 1.0);
    for (double theta : {0.0, 0.7, 1.2}) {
        const LayerCoefficientSet c = MirrorPlaneCoefficients({&conductor}, K, theta);
        EXPECT_LT(Abs(c.transmissionPerp - Complex(1.0, 0.0)), 1e-4) << theta;
        EXPECT_LT(Abs(c.transmissionPar - Complex(1.0, 0.0)), 1e-4) << theta;
    }
}

}  // namespace
}  // namespace orvo
