#include "CSCPropagatorTW.h"

#include <cmath>

#include "ColumnPrint.h"
#include "Constants.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The wave number in wavelength units, 2 pi.
constexpr double kWaveNumber = 2.0 * PI;
// Distances from the axis below this count as on the axis (wavelengths).
constexpr double kOnAxis = 1e-10;
// rho / (z - L/2) below this is a point close to the axis beyond the end.
constexpr double kNearAxis = 0.001;
// 1 / (8 pi).
constexpr double kOneOver8Pi = 1.0 / (8.0 * PI);

// e^{-j x}.
Complex ExpMinusJ(double x) { return Complex(std::cos(x), -std::sin(x)); }

// The integrands' distance R (k times it) from the point at t (k times the
// axial coordinate) to the observation point at k z and (k rho)^2, its
// square and its sine and cosine.
struct IntegrandPhase {
    IntegrandPhase(double t, double kz, double kRhoSquared)
        : r2((t - kz) * (t - kz) + kRhoSquared),
          r(std::sqrt(r2)),
          sine(std::sin(r)),
          cosine(std::cos(r)) {}
    double r2;
    double r;
    double sine;
    double cosine;
};

}  // namespace

void CSCPropagatorTW::EndTerms(double k, double a, double b, Complex& g, Complex& d) {
    const double r2 = a * a + b * b;
    const double r = std::sqrt(r2);
    const double kr = k * r;
    g = ExpMinusJ(kr) / r;
    d = -(Complex(1.0, kr) * g) / r2;
}

// The electric integrand at t (k times the axial coordinate): the conjugate
// of e^{-jR} / R; the self term leaves out the static 1/R, which SingularTerm
// integrates in closed form.
Complex CSCPropagatorTW::ElectricIntegrand::operator()(double t) const {
    const IntegrandPhase phase(t, kz, kRhoSquared);
    const double r = phase.r;
    double real = phase.cosine / r;
    if (withoutStatic) {
        // (cos R - 1) / R as -2 sin^2(R / 2) / R: the difference would cancel
        // for small R.
        const double halfSine = std::sin(0.5 * r);
        real = -2.0 * halfSine * halfSine / r;
    }
    return Complex(real, phase.sine / r);
}

// The magnetic integrand at t: (1 + jR) e^{-jR} / R^3, conjugated.
Complex CSCPropagatorTW::MagneticIntegrand::operator()(double t) const {
    const IntegrandPhase phase(t, kz, kRhoSquared);
    const double r2 = phase.r2;
    const double r3 = r2 * phase.r;
    return Complex(phase.cosine / r3 + phase.sine / r2, phase.cosine / r2 - phase.sine / r3);
}

Complex CSCPropagatorTW::SingularTerm(double b, double s, double c, double d) const {
    return Complex(2.0 * (std::log((std::sqrt(b * b + s * s) + s) / b) + c), 2.0 * d);
}

Complex CSCPropagatorTW::ElectricIntegral(double halfPhase, double kz, double kRho, int self,
                                          const Complex* atEnds) {
    const ElectricIntegrand integrand{kz, kRho * kRho, SelfTerm() == 1};
    if (self != 1) {
        const Complex* atEnd = atEnds != nullptr ? atEnds + 1 : nullptr;
        return RombergIntegrateScalar(integrand, -halfPhase, halfPhase, 0.0, atEnds, atEnd);
    }
    // The self term integrates half the segment and doubles it.
    const Complex half = RombergIntegrateScalar(integrand, -halfPhase, 0.0, 0.0);
    return SingularTerm(kRho, halfPhase, half.re, half.im);
}

ElecField* CSCPropagatorTW::ExactField(NECSeg& segment, double rho, double z, int self) {
    SetSelfTerm(self);
    const double length = segment.GetLength();
    // Checked before a field is lent, so that the error leaves none on loan.
    if (rho < kOnAxis && std::fabs(z) <= 0.5 * length) {
        ReportSingularPoint(segment);
        return LendElecField();
    }
    ElecFieldCSC* field = LendElecField();
    const double k = kWaveNumber;
    const Complex con = J_ETA_OVER_8PI2;
    const double shk = length * 0.5 * kWaveNumber;
    const HalfPhase& half = HalfPhaseOf(length);
    const double ss = half.sine;
    const double cs = half.cosine;
    // Axial offsets of the two ends from the observation point.
    const double z2 = 0.5 * length - z;
    const double z1 = -(z + 0.5 * length);
    Complex gz1, gp1, gz2, gp2;
    EndTerms(k, z1, rho, gz1, gp1);
    EndTerms(k, z2, rho, gz2, gp2);
    Complex gzp1 = gp1 * z1;
    Complex gzp2 = gp2 * z2;
    const Complex ezs = con * ((gz2 - gz1) * (cs * k) - (gzp2 + gzp1) * ss);
    const Complex ezc = -(con * ((gz2 + gz1) * (ss * k) + (gzp2 - gzp1) * cs));
    const Complex erk = con * (gp2 - gp1) * rho;
    // The integrand at the ends, conj(e^{-jkr} / r) / k, is at hand in g.
    const Complex atEnds[] = {Conj(gz1) / k, Conj(gz2) / k};
    const Complex integral = ElectricIntegral(shk, k * z, k * rho, self, atEnds);
    const Complex ezk = -(con * (gzp2 - gzp1 + Conj(integral) * (k * k)));
    gzp1 = gzp1 * z1;
    gzp2 = gzp2 * z2;
    Complex ers;
    Complex erc;
    if (rho >= kOnAxis) {
        ers = -(con * ((gzp2 + gzp1 + gz2 + gz1) * ss - (gz2 * z2 - gz1 * z1) * (cs * k))) / rho;
        erc = -(con * ((gzp2 - gzp1 + gz2 - gz1) * cs + (gz2 * z2 + gz1 * z1) * (ss * k))) / rho;
    }
    field->SetLocalComponents(ezc, ezs, ezk, erc, ers, erk);
    return field;
}

// ---- magnetic field ------------------------------------------------------------

void CSCPropagatorTW::FullFactors(double rho, double z1, double z2, double cdk, double sdk,
                                  Complex& sine, Complex& cosine) {
    const double r1 = std::sqrt(rho * rho + z1 * z1);
    const double r2 = std::sqrt(rho * rho + z2 * z2);
    const Complex ekr1 = ExpMinusJ(kWaveNumber * r1);
    const Complex ekr2 = ExpMinusJ(kWaveNumber * r2);
    const Complex t1 = ekr1 * (z1 / r1);
    const Complex t2 = ekr2 * (z2 / r2);
    const Complex minusJ(0.0, -1.0);
    // -j / (2 k rho).
    const Complex cons(0.0, -1.0 / (2.0 * kWaveNumber * rho));
    sine = ((ekr2 - ekr1) * cdk + minusJ * (t2 + t1) * sdk) * cons;
    cosine = (-((ekr2 + ekr1) * sdk) + minusJ * (t2 - t1) * cdk) * cons;
}

void CSCPropagatorTW::NearAxisFactors(double rho, double z, double z1, double z2, double cdk,
                                      double sdk, Complex& sine, Complex& cosine) {
    const Complex ekr1 = Complex(cdk, sdk) / (z2 * z2);
    const Complex ekr2 = Complex(cdk, -sdk) / (z1 * z1);
    const double t1 = kWaveNumber * (1.0 / z1 - 1.0 / z2);
    const Complex t2 = ExpMinusJ(kWaveNumber * z) * (rho * kOneOver8Pi);
    sine = t2 * ((ekr1 + ekr2) * sdk + t1);
    cosine = t2 * (Complex(0.0, -t1) + (ekr1 - ekr2) * cdk);
}

MagneticField* CSCPropagatorTW::HField(NECSeg& segment, double rho, double z) {
    // The wire kernels are made with the constant + sine + cosine pool.
    auto* field = static_cast<MagneticFieldCSC*>(Store()->GetMagneticField());
    if (rho < kOnAxis) {
        field->SetFactors(Complex(), Complex(), Complex());
        return field;
    }
    // The field at -z is the mirror of that at z: only the sine part turns.
    const double sineSign = z < 0.0 ? -1.0 : 1.0;
    z = std::fabs(z);
    const double length = segment.GetLength();
    const double halfLength = 0.5 * length;
    const double z1 = z + halfLength;
    const double z2 = z - halfLength;
    const double axisRatio = z2 < 1e-7 ? 1.0 : rho / z2;
    const double dk = kWaveNumber * halfLength;
    const HalfPhase& half = HalfPhaseOf(length);
    const double cdk = half.cosine;
    const double sdk = half.sine;
    const double kRho = kWaveNumber * rho;
    const MagneticIntegrand integrand{kWaveNumber * z, kRho * kRho};
    const Complex constant = RombergIntegrateScalar(integrand, -dk, dk, 0.0) * (kRho * 0.5);
    Complex sine;
    Complex cosine;
    if (axisRatio >= kNearAxis) {
        FullFactors(rho, z1, z2, cdk, sdk, sine, cosine);
    } else {
        NearAxisFactors(rho, z, z1, z2, cdk, sdk, sine, cosine);
    }
    field->SetFactors(cosine, sine * sineSign, constant);
    return field;
}

std::unique_ptr<Propagator> CSCPropagatorTW::Clone(FieldStore* store) const {
    auto copy = std::make_unique<CSCPropagatorTW>(store);
    copy->SetApproximationDistance(GetApproximationDistance());
    return copy;
}

void CSCPropagatorTW::PrintKernel() const {
    PrintInColumns(OutputFile(),
                   "\n\n\n\n                   APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE "
                   "THAN %8.3f WAVELENGTHS APART\n",
                   GetApproximationDistance());
}

}  // namespace orvo
