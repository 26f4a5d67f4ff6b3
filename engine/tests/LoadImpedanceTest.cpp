// The impedances of the LD-card loads against circuit theory and the physics
// of lossy wires and coatings, computed here independently in double.
// Every impedance is per wavelength of segment: the segment's impedance
// divided by its length D in wavelengths.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "Constants.h"
#include "Current.h"
#include "FieldTestSupport.h"
#include "Load.h"

namespace orvo {
namespace {

using test::Cd;
using test::ExpectNear;
using test::FatalText;
using test::kPiD;

constexpr double kLightSpeed = 299.7925e6;  // m/s, as the engine's wavelength
constexpr double kMu0 = 4e-7 * kPiD;
constexpr double kEps0 = 8.854187817e-12;
const Cd kJ(0.0, 1.0);

double Omega(double frequencyMHz) { return 2.0 * kPiD * frequencyMHz * 1e6; }
double WavelengthMetres(double frequencyMHz) { return kLightSpeed / (frequencyMHz * 1e6); }

class LoadImpedanceTest : public testing::Test {
protected:
    LoadImpedanceTest() { InitConstants(); }
};

// Lumped and distributed R, L, C: the segment impedance from circuit theory,
// divided by D.
TEST_F(LoadImpedanceTest, CircuitLoadsMatchCircuitTheory) {
    const double r = 50.0;
    const double l = 1e-6;
    const double c = 1e-10;
    // Resonance of L and C: w0 = 1 / sqrt(LC), f0 = 15.9155 MHz.
    const double f0 = 1.0 / (2.0 * kPiD * std::sqrt(l * c)) / 1e6;
    const double d = 0.02;
    struct Case {
        const char* name;
        std::shared_ptr<Load> load;
        double frequency;
        Cd segmentImpedance;
    };
    const auto series = [&](double f) { return r + kJ * (Omega(f) * l - 1.0 / (Omega(f) * c)); };
    const auto parallel = [&](double f) {
        return 1.0 / (1.0 / r + kJ * Omega(f) * c + 1.0 / (kJ * Omega(f) * l));
    };
    // Per metre: the segment is D wavelengths long.
    const auto seriesPerMetre = [&](double f) {
        const double length = d * WavelengthMetres(f);
        return (r + kJ * Omega(f) * l) * length + 1.0 / (kJ * Omega(f) * c * length);
    };
    const auto parallelPerMetre = [&](double f) {
        const double length = d * WavelengthMetres(f);
        return 1.0 / (1.0 / (r * length) + kJ * Omega(f) * c * length +
                      1.0 / (kJ * Omega(f) * l * length));
    };
    const double fr = r, fl = l, fc = c;
    const Case cases[] = {
        {"series at resonance", std::make_shared<SeriesLoad>(1, 1, 1, fr, fc, fl), f0, Cd(r, 0.0)},
        {"series below resonance", std::make_shared<SeriesLoad>(1, 1, 1, fr, fc, fl), f0 / 3.0,
         series(f0 / 3.0)},
        {"series above resonance", std::make_shared<SeriesLoad>(1, 1, 1, fr, fc, fl), 2.0 * f0,
         series(2.0 * f0)},
        {"parallel at resonance", std::make_shared<ParallelLoad>(1, 1, 1, fr, fc, fl), f0,
         Cd(r, 0.0)},
        {"parallel above resonance", std::make_shared<ParallelLoad>(1, 1, 1, fr, fc, fl), 1.3 * f0,
         parallel(1.3 * f0)},
        {"series without capacitor", std::make_shared<SeriesLoad>(1, 1, 1, fr, 0.0, fl), 10.0,
         r + kJ * Omega(10.0) * l},
        {"series with negative capacitance", std::make_shared<SeriesLoad>(1, 1, 1, fr, -1e-9, fl),
         10.0, r + kJ * Omega(10.0) * l},
        {"parallel pure capacitor", std::make_shared<ParallelLoad>(1, 1, 1, 0.0, fc, 0.0), 10.0,
         1.0 / (kJ * Omega(10.0) * c)},
        {"parallel without capacitor", std::make_shared<ParallelLoad>(1, 1, 1, fr, 0.0, fl), 10.0,
         1.0 / (1.0 / r + 1.0 / (kJ * Omega(10.0) * l))},
        {"series per metre", std::make_shared<SeriesPerMeterLoad>(1, 1, 1, fr, fc, fl), 25.0,
         seriesPerMetre(25.0)},
        {"parallel per metre", std::make_shared<ParallelPerMeterLoad>(1, 1, 1, fr, fc, fl), 25.0,
         parallelPerMetre(25.0)},
        {"fixed impedance", std::make_shared<FixedImpedanceLoad>(1, 1, 1, 50.0, 25.0), 7.0,
         Cd(50.0, 25.0)},
    };
    for (const Case& c : cases) {
        const Complex z = c.load->impedance(c.frequency, d);
        // The reactances of L and C (about 100 ohms) cancel at resonance to
        // a few roundings of themselves, 1e-14 ohm; elsewhere a few
        // roundings of the impedance.
        ExpectNear(c.segmentImpedance / d, z, 1e-12 / d, 1e-13, c.name);
    }
}

// The internal impedance of a round wire of radius a and conductivity sigma
// is gamma / (2 pi a sigma) I0(gamma a) / I1(gamma a) per metre, gamma =
// sqrt(j w mu0 sigma). With x = |gamma a| and w mu0 lambda = 2 pi 60 (mu0 c
// taken as 120 pi, the constant 2368.705 = 4 pi^2 60), per wavelength of wire
// this is j sqrt(60 / s) W / r (s = sigma lambda, r = a / lambda), with the
// Kelvin-function ratio W = e^{-j pi/4} I0(x e^{j pi/4}) / I1(x e^{j pi/4}).
// The power series in double loses about e^{0.29 x} to cancellation: still
// eight digits at x = 80.
Cd ExactKelvinRatio(double x) {
    const Cd z = x * std::exp(kJ * kPiD / 4.0);
    const Cd quarterSquare = z * z / 4.0;
    Cd i0 = 0.0;
    Cd i1 = 0.0;
    Cd term = 1.0;  // (z^2/4)^k / (k!)^2
    for (int k = 0; k < 400; ++k) {
        i0 += term;
        i1 += term / double(k + 1);
        term *= quarterSquare / (double(k + 1) * double(k + 1));
    }
    i1 *= z / 2.0;
    return std::exp(-kJ * kPiD / 4.0) * i0 / i1;
}

TEST_F(LoadImpedanceTest, WireConductivityFollowsTheBesselSolution) {
    const double frequency = 10.0;
    const double sigma = 5.8e7;
    const double lambda = WavelengthMetres(frequency);
    const double s = sigma * lambda;
    // x = sqrt(2368.705 s) r picks the formula: the series up to 8, the
    // asymptotic forms up to 110.
    const WireConductivityLoad load(1, 1, 1, sigma);
    for (double x : {0.05, 1.0, 4.0, 7.99, 8.01, 15.0, 30.0, 60.0, 80.0}) {
        const double r = x / std::sqrt(2368.705 * s);
        const Complex z = load.impedance(frequency, r);
        const Cd expected = kJ * std::sqrt(60.0 / s) / r * ExactKelvinRatio(x);
        // The series and asymptotic forms are good to a few parts in 1e7
        // (2.2e-7 seen).
        ExpectNear(expected, z, 0.0, 1e-6, ("x = " + std::to_string(x)).c_str());
    }
}

TEST_F(LoadImpedanceTest, WireConductivityLimits) {
    // A thin, poor conductor at low frequency: the DC resistance per metre
    // times lambda, lambda / (pi sigma a^2).
    const double lambda = WavelengthMetres(1.0);
    const double a = 1e-4;
    const double sigma = 1e3;
    const Complex dc = WireConductivityLoad(1, 1, 1, sigma).impedance(1.0, a / lambda);
    ExpectNear(Cd(lambda / (kPiD * sigma * a * a), 0.0), dc, 0.0, 1e-4, "DC");
    // Beyond x = 110 the surface impedance (1 + j) sqrt(w mu0 / (2 sigma)) over
    // the circumference, per wavelength; the formula's 120 pi for mu0 c
    // differs from 376.73 by 7e-4.
    const double sigmaCopper = 5.8e7;
    const double aThick = 0.01;
    const double surface = std::sqrt(Omega(1.0) * kMu0 / (2.0 * sigmaCopper));
    const Complex skin = WireConductivityLoad(1, 1, 1, sigmaCopper).impedance(1.0, aThick / lambda);
    ExpectNear(Cd(1.0, 1.0) * surface / (2.0 * kPiD * aThick) * lambda, skin, 0.0, 1e-3, "skin");
}

// The coating: j w lambda (mu0 / 2 pi) ln(rc / a) (1 - 1 / eps) per
// wavelength, eps = eps_r - j sigma / (w eps0) (or eps_r + j sigma for a
// negative sigma, the imaginary part itself).
Cd ExactCoatingPerWavelength(double frequency, double eps, double sigma, double coatingRadius,
                             double a) {
    const Cd permittivity =
        sigma < 0.0 ? Cd(eps, sigma) : Cd(eps, -sigma / (Omega(frequency) * kEps0));
    return kJ * Omega(frequency) * WavelengthMetres(frequency) * kMu0 / (2.0 * kPiD) *
           std::log(coatingRadius / a) * (1.0 - 1.0 / permittivity);
}

TEST_F(LoadImpedanceTest, CoatingIsTheInductanceOfTheDielectricLayer) {
    const double frequency = 100.0;
    const double lambda = WavelengthMetres(frequency);
    const double a = 0.001;
    const double coatingRadius = 0.003;
    struct Case {
        double eps;
        double sigma;
    };
    for (const Case& c : {Case{3.0, 0.0}, Case{2.25, 1e-3}, Case{2.25, 0.05}, Case{4.0, -0.5}}) {
        const CoatedWireLoad load(1, 1, 1, c.sigma, c.eps, coatingRadius);
        const Cd expected = ExactCoatingPerWavelength(frequency, c.eps, c.sigma, coatingRadius, a);
        const std::string name =
            "eps " + std::to_string(c.eps) + " sigma " + std::to_string(c.sigma);
        // The coating loss does not depend on the segmentation: the same
        // value for short and long segments.
        for (double d : {0.005, 0.05, 0.2}) {
            const Complex z = load.impedance(frequency, d, a / lambda);
            ExpectNear(expected, z, 0.0, 3e-4, name.c_str());
            // A lossy coating absorbs power: a positive resistance.
            if (c.sigma != 0.0) {
                EXPECT_GT(z.re, 0.0) << name;
            }
        }
    }
}

TEST_F(LoadImpedanceTest, CoatingPowerLossIsTheDielectricLossOfTheCharge) {
    const double frequency = 100.0;
    const double lambda = WavelengthMetres(frequency);
    const double a = 0.001;
    const double coatingRadius = 0.003;
    const double eps = 3.0;
    const double sigma = 1e-4;
    const double d = 0.05;
    // The current normalised to the wavelength; A carries no charge.
    const CurrentCSC current(Complex(5.0, 5.0), Complex(0.002, 0.001), Complex(-0.001, 0.003));
    // The line charge q = (j / w) dI/dz of I(z) = lambda (A + B sin kz + C
    // cos kz) (amperes) sets the radial field q / (2 pi eps0 eps r) in the
    // coating, which loses w eps0 eps'' |E|^2 / 2 per volume: integrated over
    // the coating's cross-section, w eps'' |q|^2 ln(rc / a) / (4 pi eps0
    // |eps|^2) per metre; over the segment by Simpson's rule.
    const Cd permittivity(eps, -sigma / (Omega(frequency) * kEps0));
    const double k = 2.0 * kPiD / lambda;
    const Cd b(0.002, 0.001);
    const Cd c(-0.001, 0.003);
    const auto lossPerMetre = [&](double z) {
        const Cd slope = lambda * k * (b * std::cos(k * z) - c * std::sin(k * z));
        const double charge = std::norm(slope) / (Omega(frequency) * Omega(frequency));
        return Omega(frequency) * -permittivity.imag() * charge * std::log(coatingRadius / a) /
               (4.0 * kPiD * kEps0 * std::norm(permittivity));
    };
    const double length = d * lambda;
    const int intervals = 200;
    double integral = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        integral += weight * lossPerMetre(-length / 2.0 + length * i / intervals);
    }
    integral *= length / intervals / 3.0;
    const CoatedWireLoad load(1, 1, 1, sigma, eps, coatingRadius);
    const double loss = load.PowerLoss(frequency, d, a / lambda, current);
    // eps0 and the wave number of the engine's constants agree with the
    // physical ones to 2e-4.
    EXPECT_NEAR(loss, integral, 1e-3 * integral);
}

TEST_F(LoadImpedanceTest, ParallelLoadWithoutAdmittanceIsFatal) {
    const ParallelLoad load(3, 4, 6, 0.0, 0.0, 0.0);
    EXPECT_EQ(FatalText([&] { load.impedance(100.0, 0.1); }),
              "Load : The parallel load of tag 3, segments 4 to 6, has zero admittance at 100 MHz");
    const ParallelPerMeterLoad perMetre(3, 4, 6, 0.0, 0.0, 0.0);
    EXPECT_EQ(FatalText([&] { perMetre.impedance(100.0, 0.1); }),
              "Load : The parallel load of tag 3, segments 4 to 6, has zero admittance at 100 MHz");
}

TEST_F(LoadImpedanceTest, FormsALoadDoesNotAnswerAreFatal) {
    const SeriesLoad series(1, 1, 1, 1.0, 0.0, 0.0);
    const WireConductivityLoad wire(1, 1, 1, 1.0);
    const CoatedWireLoad coating(1, 1, 1, 0.0, 2.0, 0.002);
    const std::string message = "Load : Method impedance NOT implemented";
    EXPECT_EQ(FatalText([&] { series.impedance(1.0, 0.1, 0.001); }), message);
    EXPECT_EQ(FatalText([&] { wire.impedance(1.0, 0.1, 0.001); }), message);
    EXPECT_EQ(FatalText([&] { coating.impedance(1.0, 0.1); }), message);
}

}  // namespace
}  // namespace orvo
