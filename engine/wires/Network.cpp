#include "Network.h"

#include <cmath>
#include <cstring>

#include "ColumnPrint.h"
#include "Constants.h"
#include "ReportError.h"

namespace orvo {

namespace {

// Below this |det Y| the admittance matrix counts as singular, siemens^2.
constexpr double kSingularDeterminant = 1e-6;
// The inverse of a singular matrix, and the quotient of an open port, ohms.
constexpr double kLargeValue = 1e6;
// A port current or voltage at or below this is taken as zero.
constexpr double kZeroPortValue = 1e-15;
// The smallest |sin(beta l)| a line is given (0.001 rad of electrical
// length): at whole half wavelengths the admittance matrix does not exist,
// and close to them its elements outgrow the structure's by many orders of
// magnitude.
constexpr double kMinimumLineSine = 1e-3;

double PortPower(const Complex& v, const Complex& i) { return 0.5 * (v.re * i.re + v.im * i.im); }

// numerator / denominator; 1e6 + j 1e6 for a denominator at or below 1e-15.
Complex Quotient(const Complex& numerator, const Complex& denominator) {
    if (Abs(denominator) <= kZeroPortValue) return Complex(kLargeValue, kLargeValue);
    return numerator / denominator;
}

// sin and cos of the electrical length beta l (radians). Within 0.001 rad of
// a whole half wavelength the length is moved to 0.001 rad from it, so that
// the pair stays that of a real line.
struct LinePhase {
    double sine;
    double cosine;
};

LinePhase ElectricalLength(double betaL) {
    LinePhase phase{std::sin(betaL), std::cos(betaL)};
    if (std::fabs(phase.sine) >= kMinimumLineSine) return phase;
    phase.sine = phase.sine < 0.0 ? -kMinimumLineSine : kMinimumLineSine;
    const double cosine = std::sqrt(1.0 - kMinimumLineSine * kMinimumLineSine);
    phase.cosine = phase.cosine < 0.0 ? -cosine : cosine;
    return phase;
}

}  // namespace

Network::Network(int port1Tag, int port1Segment, int port2Tag, int port2Segment)
    : port1Segment_(port1Segment),
      port2Segment_(port2Segment),
      port1Tag_(port1Tag),
      port2Tag_(port2Tag) {}

void Network::Update(double frequency) {
    SetFrequency(frequency);
    frequency_ = frequency;
}

void Network::SetFrequency(double) { Invert(); }

void Network::SetAdmittances(const Complex& y11, const Complex& y12, const Complex& y21,
                             const Complex& y22) {
    y11_ = y11;
    y12_ = y12;
    y21_ = y21;
    y22_ = y22;
}

void Network::Invert() {
    const Complex det = y11_ * y22_ - y12_ * y21_;
    if (Abs(det) < kSingularDeterminant) {
        // Every kind of network reports under the line's name.
        ReportWarning("TransmissionLine", "Network Matrix is singular");
        const Complex large(kLargeValue, 0.0);
        z11_ = z22_ = z12_ = z21_ = large;
        return;
    }
    z11_ = y22_ / det;
    z22_ = y11_ / det;
    z12_ = -y12_ / det;
    z21_ = -y21_ / det;
}

void Network::ComputeCurrents() {
    i1_ = y11_ * v1_ + y12_ * v2_;
    i2_ = y21_ * v1_ + y22_ * v2_;
}

double Network::Power1() const { return PortPower(v1_, i1_); }

double Network::Power2() const { return PortPower(v2_, i2_); }

Complex Network::PortImpedance(int port) const {
    return Quotient(PortVoltage(port), PortCurrent(port));
}

Complex Network::PortAdmittance(int port) const {
    return Quotient(PortCurrent(port), PortVoltage(port));
}

void Network::PrintExcitation(std::FILE* out, int port) const {
    const Complex& v = PortVoltage(port);
    const Complex& i = PortCurrent(port);
    const Complex z = PortImpedance(port);
    const Complex y = PortAdmittance(port);
    PrintInColumns(out, "%5d %5d% 11.4E% 11.4E% 11.4E% 11.4E% 11.4E% 11.4E% 11.4E% 11.4E% 11.4E\n",
                   port == 1 ? port1Tag_ : port2Tag_, PortSegment(port), v.re, v.im, i.re, i.im,
                   z.re, z.im, y.re, y.im, port == 1 ? Power1() : Power2());
}

TwoPortNetwork::TwoPortNetwork(int port1Tag, int port1Segment, int port2Tag, int port2Segment,
                               const Complex& y11, const Complex& y12, const Complex& y21,
                               const Complex& y22)
    : Network(port1Tag, port1Segment, port2Tag, port2Segment) {
    SetAdmittances(y11, y12, y21, y22);
}

void TwoPortNetwork::Display(std::FILE* out) const {
    std::fprintf(out, "   %5d %5d %5d %5d   %11.2E   %11.2E   %11.2E   %11.2E   %11.2E   %11.2E \n",
                 Port1Tag(), Port1Segment(), Port2Tag(), Port2Segment(), Y11().re, Y11().im,
                 Y12().re, Y12().im, Y22().re, Y22().im);
}

bool TwoPortNetwork::IsType(const char* word) const {
    return std::strcmp(word, "two-port network") == 0;
}

TransmissionLine::TransmissionLine(int port1Tag, int port1Segment, int port2Tag, int port2Segment,
                                   double length, double impedance, const Complex& endOneAdmittance,
                                   const Complex& endTwoAdmittance, int crossed)
    : Network(port1Tag, port1Segment, port2Tag, port2Segment),
      length_(length),
      impedance_(std::fabs(impedance)),
      endOneAdmittance_(endOneAdmittance),
      endTwoAdmittance_(endTwoAdmittance),
      crossed_(crossed) {}

void TransmissionLine::SetFrequency(double frequency) {
    const double betaL = length_ / (299.7925 / frequency) * (2.0 * PI);
    const LinePhase phase = ElectricalLength(betaL);
    const double s = 1.0 / (impedance_ * phase.sine);
    const Complex diagonal(0.0, -s * phase.cosine);
    const Complex coupling(0.0, crossed_ != 0 ? -s : s);
    SetAdmittances(endOneAdmittance_ + diagonal, coupling, coupling, endTwoAdmittance_ + diagonal);
    Network::SetFrequency(frequency);
}

void TransmissionLine::Display(std::FILE* out) const {
    std::fprintf(
        out, "   %5d %5d %5d %5d    %11.3E   %11.3E   %11.3E   %11.3E   %11.3E   %11.3E   %8s \n",
        Port1Tag(), Port1Segment(), Port2Tag(), Port2Segment(), impedance_, length_,
        endOneAdmittance_.re, endOneAdmittance_.im, endTwoAdmittance_.re, endTwoAdmittance_.im,
        crossed_ != 0 ? "CROSSED" : "STRAIGHT");
}

bool TransmissionLine::IsType(const char* word) const {
    return std::strcmp(word, "transmission line") == 0;
}

}  // namespace orvo
