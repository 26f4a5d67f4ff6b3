#include "Load.h"

#include <cmath>

#include "ColumnPrint.h"
#include "Constants.h"
#include "Current.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The angular frequency times the wavelength, 2 pi 299.7925e6, rad m / s.
constexpr double kW0 = 2.0 * PI * 299.7925e6;
// The permeability of free space, 4 pi 1e-7 H/m.
constexpr double kMu0 = PI * 4.0 * 1e-7;
// Values at or below it mean that a branch or a capacitor is absent.
constexpr double kAbsent = 1e-20;

// The wavelength in metres at frequency (MHz).
double Wavelength(double frequency) { return SPEED_OF_LIGHT / frequency; }

// j w value for the angular frequency w = 2 pi f 1e6 of frequency (MHz).
Complex JOmega(double frequency, double value) {
    return Complex(0.0, 2.0 * PI * frequency * 1e6 * value);
}

// 1 / (j x).
Complex InverseJ(double x) { return Complex(0.0, -1.0 / x); }

// The impedance 1 / admittance of a parallel load; a zero admittance (no
// branch, or branches that cancel exactly) has no impedance: a fatal error
// naming the load, 0 then.
Complex ParallelImpedance(const Complex& admittance, const Load& load, double frequency) {
    if (admittance.re == 0.0 && admittance.im == 0.0) {
        ReportError("Load",
                    "The parallel load of tag %i, segments %i to %i, has zero admittance at "
                    "%g MHz",
                    load.GetTag(), load.GetFirstSegment(), load.GetLastSegment(), frequency);
        return Complex();
    }
    return 1.0 / admittance;
}

// The row formats of the loading block; the blank runs place each value under
// its column (RESISTANCE, INDUCTANCE, CAPACITANCE, IMPEDANCE REAL and
// IMAGINARY, CONDUCTIVITY), and the results reader parses them back.
constexpr const char* kRLCRow =
    "  %5d%5d%5d   %13.3E%13.3E%13.3E                                           %s\n\n";
constexpr const char* kFixedImpedanceRow =
    "  %5d%5d%5d                                           %13.3E%13.3E                FIXED "
    "IMPEDANCE\n\n";
constexpr const char* kConductivityRow =
    "  %5d%5d%5d                                                                     %13.3E   "
    "WIRE\n\n";
constexpr const char* kCoatingRow =
    "  %5d%5d%5d       SIGMA=%8.4f, EPSILONR=%8.4f, RADIUS=%8.4f                              WIRE "
    "DIELECTRIC COATING\n";

}  // namespace

Load::Load(int tag, int firstSegment, int lastSegment)
    : referenceCount_(0),
      printed_(0),
      tag_(tag),
      firstSegment_(firstSegment),
      lastSegment_(lastSegment) {}

void Load::Release(Load*& load) {
    if (load == nullptr) return;
    if (--load->referenceCount_ <= 0) delete load;
    load = nullptr;
}

void Load::Display(std::FILE* out) {
    if (printed_ != 0) return;
    PrintRow(out);
    printed_ = 1;
}

RLCLoadBase::RLCLoadBase(int tag, int firstSegment, int lastSegment, double resistance,
                         double capacitance, double inductance)
    : Load(tag, firstSegment, lastSegment),
      resistance_(resistance),
      capacitance_(capacitance),
      inductance_(inductance) {}

void RLCLoadBase::PrintRLCRow(std::FILE* out, const char* kind) const {
    std::fprintf(out, kRLCRow, GetTag(), GetFirstSegment(), GetLastSegment(), resistance_,
                 inductance_, capacitance_, kind);
}

SeriesLoad::SeriesLoad(int tag, int firstSegment, int lastSegment, double resistance,
                       double capacitance, double inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void SeriesLoad::PrintRow(std::FILE* out) const { PrintRLCRow(out, "SERIES"); }

ParallelLoad::ParallelLoad(int tag, int firstSegment, int lastSegment, double resistance,
                           double capacitance, double inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void ParallelLoad::PrintRow(std::FILE* out) const { PrintRLCRow(out, "PARALLEL"); }

SeriesPerMeterLoad::SeriesPerMeterLoad(int tag, int firstSegment, int lastSegment,
                                       double resistance, double capacitance, double inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void SeriesPerMeterLoad::PrintRow(std::FILE* out) const { PrintRLCRow(out, "SERIES (PER METER)"); }

ParallelPerMeterLoad::ParallelPerMeterLoad(int tag, int firstSegment, int lastSegment,
                                           double resistance, double capacitance, double inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void ParallelPerMeterLoad::PrintRow(std::FILE* out) const {
    PrintRLCRow(out, "PARALLEL (PER METER)");
}

FixedImpedanceLoad::FixedImpedanceLoad(int tag, int firstSegment, int lastSegment,
                                       double resistance, double reactance)
    : Load(tag, firstSegment, lastSegment), resistance_(resistance), reactance_(reactance) {}

void FixedImpedanceLoad::PrintRow(std::FILE* out) const {
    std::fprintf(out, kFixedImpedanceRow, GetTag(), GetFirstSegment(), GetLastSegment(),
                 resistance_, reactance_);
}

WireConductivityLoad::WireConductivityLoad(int tag, int firstSegment, int lastSegment,
                                           double conductivity)
    : Load(tag, firstSegment, lastSegment), conductivity_(conductivity) {}

void WireConductivityLoad::PrintRow(std::FILE* out) const {
    std::fprintf(out, kConductivityRow, GetTag(), GetFirstSegment(), GetLastSegment(),
                 conductivity_);
}

CoatedWireLoad::CoatedWireLoad(int tag, int firstSegment, int lastSegment, double conductivity,
                               double permittivity, double coatingRadius)
    : Load(tag, firstSegment, lastSegment),
      coatingRadius_(coatingRadius),
      permittivity_(permittivity),
      conductivity_(conductivity) {}

void CoatedWireLoad::PrintRow(std::FILE* out) const {
    PrintInColumns(out, kCoatingRow, GetTag(), GetFirstSegment(), GetLastSegment(), conductivity_,
                   permittivity_, coatingRadius_);
}

// The kinds answer only the form of impedance that their segments ask them
// for; the other form is a fault of the caller.
Complex Load::impedance(double, double, double) const {
    ReportError("Load", "Method impedance NOT implemented");
    return Complex();
}

Complex Load::impedance(double, double) const {
    ReportError("Load", "Method impedance NOT implemented");
    return Complex();
}

Complex SeriesLoad::impedance(double frequency, double length) const {
    Complex z = Complex(Resistance(), 0.0) + JOmega(frequency, Inductance());
    z = z / length;
    if (Capacitance() > kAbsent) z += 1.0 / JOmega(frequency, Capacitance() * length);
    return z;
}

Complex ParallelLoad::impedance(double frequency, double length) const {
    Complex admittance = JOmega(frequency, Capacitance() * length);
    if (std::fabs(Inductance()) > kAbsent) {
        admittance += length / JOmega(frequency, Inductance());
    }
    if (std::fabs(Resistance()) > kAbsent) {
        admittance += Complex(length / Resistance(), 0.0);
    }
    return ParallelImpedance(admittance, *this, frequency);
}

Complex SeriesPerMeterLoad::impedance(double frequency, double length) const {
    Complex z(Resistance() * Wavelength(frequency), kW0 * Inductance());
    if (Capacitance() > kAbsent) {
        z += InverseJ(kW0 * Capacitance() * length * length);
    }
    return z;
}

Complex ParallelPerMeterLoad::impedance(double frequency, double length) const {
    Complex admittance(0.0, kW0 * Capacitance() * length * length);
    if (std::fabs(Inductance()) > kAbsent) admittance += InverseJ(kW0 * Inductance());
    if (std::fabs(Resistance()) > kAbsent) {
        admittance += Complex(1.0 / (Resistance() * Wavelength(frequency)), 0.0);
    }
    return ParallelImpedance(admittance, *this, frequency);
}

Complex FixedImpedanceLoad::impedance(double, double length) const {
    return Complex(resistance_, reactance_) / length;
}

Complex WireConductivityLoad::impedance(double frequency, double radius) const {
    return InternalImpedance(conductivity_ * Wavelength(frequency), radius);
}

namespace {

// 1 / sqrt(2): the parts of exp(j pi / 4).
const double kRootHalf = std::sqrt(0.5);

// The 14 coefficients of the asymptotic skin-effect series: c1..c7 of theta,
// c8..c14 of phi (real, imaginary).
const Complex kSkinSeries[14] = {
    {6e-7, 1.9e-6},      {-3.4e-6, 5.1e-6},       {-2.52e-5, 0.0},   {-9.06e-5, -9.01e-5},
    {0.0, -0.0009765},   {0.0110486, -0.0110485}, {0.0, -0.3926991}, {1.6e-6, -3.2e-6},
    {1.17e-5, -2.4e-6},  {3.46e-5, 3.38e-5},      {5e-7, 0.0002452}, {-0.0013813, 0.0013811},
    {-0.0625001, -1e-7}, {0.7071068, 0.7071068}};

// ((((((c[0] d + c[1]) d + c[2]) d + ...) d + c[6]): theta for first 0, phi for
// first 7.
Complex SkinPolynomial(int first, double d) {
    Complex value = kSkinSeries[first];
    for (int i = first + 1; i < first + 7; ++i) value = value * d + kSkinSeries[i];
    return value;
}

// The power series of the Kelvin functions in q = (x/8)^4, highest power
// first: ber, bei / y, ber' / (y x) and bei' / x (y = (x/8)^2), as the
// ratio W needs them.
constexpr double kBer[8] = {-9.01e-6,   0.00122552, -0.08349609, 2.641914,
                            -32.363456, 113.77778,  -64.0,       1.0};
constexpr double kBei[7] = {0.00011346, -0.01103667, 0.52185615, -10.567658,
                            72.817777,  -113.77778,  16.0};
constexpr double kBerPrime[7] = {-3.94e-6,   0.00045957, -0.02609253, 0.66047849,
                                 -6.0681481, 14.222222,  -4.0};
constexpr double kBeiPrime[7] = {0.00004609, -0.00379386, 0.14677204, -2.3116751,
                                 11.377778,  -10.666667,  0.5};

// c[0] q^(N-1) + c[1] q^(N-2) + ... + c[N-1] by Horner's rule.
template <std::size_t N>
double Horner(const double (&c)[N], double q) {
    double value = c[0];
    for (std::size_t i = 1; i < N; ++i) value = value * q + c[i];
    return value;
}

// The Kelvin-function ratio W of x <= 8 by the power series.
Complex KelvinSeriesRatio(double x) {
    const double y = (x / 8.0) * (x / 8.0);
    const double q = y * y;
    const double ber = Horner(kBer, q);
    const double bei = Horner(kBei, q) * y;
    const double ber2 = Horner(kBerPrime, q) * y * x;
    const double bei2 = Horner(kBeiPrime, q) * x;
    return Complex(ber, bei) / Complex(ber2, bei2);
}

// The Kelvin-function ratio W of 8 < x <= 110 by the asymptotic forms.
Complex KelvinAsymptoticRatio(double x) {
    const Complex rotation(kRootHalf, kRootHalf);
    const double d = 8.0 / x;
    const Complex f = std::sqrt(PI / 2.0 / x) * Exp(-(rotation * x) + SkinPolynomial(0, -d));
    const Complex g = Exp(rotation * x + SkinPolynomial(0, d)) / std::sqrt(2.0 * PI * x);
    const Complex jfOverPi = Complex(-f.im, f.re) / PI;
    return (g + jfOverPi) / (g * SkinPolynomial(7, d) - jfOverPi * SkinPolynomial(7, -d));
}

}  // namespace

Complex WireConductivityLoad::InternalImpedance(double s, double radius) {
    const double x = std::sqrt(2368.705 * s) * radius;
    Complex ratio;
    if (x > 110.0) {
        ratio = Complex(kRootHalf, -kRootHalf);
    } else if (x > 8.0) {
        ratio = KelvinAsymptoticRatio(x);
    } else {
        ratio = KelvinSeriesRatio(x);
    }
    // j sqrt(60 / s) W / r.
    const double scale = std::sqrt(60.0 / s) / radius;
    return Complex(-ratio.im * scale, ratio.re * scale);
}

Complex CoatedWireLoad::Permittivity(double frequency) const {
    if (conductivity_ < 0.0) return Complex(permittivity_, conductivity_);
    return Complex(permittivity_, -59.96 * Wavelength(frequency) * conductivity_);
}

namespace {

// ln(rc / (lambda r)): the coating radius rc in metres over the wire radius r
// given in wavelengths.
double CoatingLogarithm(double coatingRadius, double frequency, double radius) {
    return std::log(coatingRadius / (Wavelength(frequency) * radius));
}

}  // namespace

Complex CoatedWireLoad::impedance(double frequency, double, double radius) const {
    const Complex eps = Permittivity(frequency);
    const double factor =
        kW0 * kMu0 * CoatingLogarithm(coatingRadius_, frequency, radius) / (2.0 * PI);
    // j factor (eps - 1) / eps.
    const Complex ratio = (eps - 1.0) / eps;
    return Complex(-factor * ratio.im, factor * ratio.re);
}

double CoatedWireLoad::PowerLoss(double frequency, double length, double radius,
                                 const Current& current) const {
    const Complex eps = Permittivity(frequency);
    const double lambda = Wavelength(frequency);
    // K = W0 sqrt(mu0 eps0): the phase per wavelength of wire.
    const double k = kW0 * std::sqrt(kMu0 * EPS0);
    // The sine coefficient B is the sine part at s = 1/4, the cosine
    // coefficient C the cosine part at s = 0; u and v in amperes.
    const double u = Abs(current.PartValue(2, 0.25)) * lambda;
    const double v = Abs(current.PartValue(3, 0.0)) * lambda;
    const double squaredSum = u * u + v * v;
    const double squaredDifference = u * u - v * v;
    const double epsSquared = eps.re * eps.re + eps.im * eps.im;
    const double loss = (length * squaredSum + std::sin(k * length) / k * squaredDifference) * k *
                        k * CoatingLogarithm(coatingRadius_, frequency, radius) * -eps.im /
                        (8.0 * PI * kW0 * EPS0 * epsSquared);
    return loss;
}

}  // namespace orvo
