#include "CSCPropagatorTW.h"

#include <cmath>

#include "Constants.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The wave number in wavelength units, 2 pi.
constexpr float kWaveNumber = 6.2831855f;
// Distances from the axis below this count as on the axis (wavelengths).
constexpr float kOnAxis = 1e-10f;
// rho / (z - L/2) below this is a point close to the axis beyond the end.
constexpr float kNearAxis = 0.001f;
// 1 / (8 pi).
constexpr float kOneOver8Pi = 0.039788734f;

// e^{-j x}.
Complex ExpMinusJ(float x) { return Complex(std::cos(x), -std::sin(x)); }

}  // namespace

void CSCPropagatorTW::EndTerms(float k, float a, float b, Complex& g, Complex& d) {
    const float r2 = a * a + b * b;
    const float r = std::sqrt(r2);
    const float kr = k * r;
    g = ExpMinusJ(kr) / r;
    d = -(Complex(1.0f, kr) * g) / r2;
}

void CSCPropagatorTW::SetIntegrand(IntegrandKind kind, float kz, float kRho) {
    integrandKind_ = kind;
    kz_ = kz;
    kRhoSquared_ = kRho * kRho;
}

void CSCPropagatorTW::evaluate(float t, ArrayComplex& values) {
    const float offset = t - kz_;
    const float r2 = offset * offset + kRhoSquared_;
    const float r = std::sqrt(r2);
    const float sine = std::sin(r);
    const float cosine = std::cos(r);
    if (integrandKind_ == IntegrandKind::kMagnetic) {
        // (1 + jR) e^{-jR} / R^3.
        const float r3 = r2 * r;
        values[1] = Complex(cosine / r3 + sine / r2, cosine / r2 - sine / r3);
        return;
    }
    // The conjugate of e^{-jR} / R; the self term leaves out the static 1/R,
    // which SingularTerm integrates in closed form.
    float real = cosine / r;
    if (SelfTerm() == 1) {
        // (cos R - 1) / R, by its series below R = 0.2.
        real = r < 0.2f ? ((0.0416666667f - 0.00138888889f * r2) * r2 - 0.5f) * r
                        : (cosine - 1.0f) / r;
    }
    values[1] = Complex(real, sine / r);
}

Complex CSCPropagatorTW::SingularTerm(float b, float s, float c, float d) const {
    return Complex(2.0f * (std::log((std::sqrt(b * b + s * s) + s) / b) + c), 2.0f * d);
}

Complex CSCPropagatorTW::ElectricIntegral(float halfPhase, float kz, float kRho, int self) {
    SetIntegrand(IntegrandKind::kElectric, kz, kRho);
    // The self term integrates half the segment and doubles it.
    const float upper = self == 1 ? 0.0f : halfPhase;
    const Complex half = RombergIntegrate(*this, -halfPhase, upper, 0.0f, 1)[1];
    if (self != 1) return half;
    return SingularTerm(kRho, halfPhase, half.re, half.im);
}

ElecField* CSCPropagatorTW::ExactField(NECSeg& segment, float rho, float z, int self) {
    SetSelfTerm(self);
    ElecFieldCSC* field = LendElecField();
    const float length = segment.GetLength();
    if (rho < kOnAxis && std::fabs(z) <= 0.5f * length) {
        ReportSingularPoint(segment);
        return field;
    }
    const float k = kWaveNumber;
    const Complex con = J_ETA_OVER_8PI2;
    const float shk = length * 0.5f * kWaveNumber;
    const HalfPhase& half = HalfPhaseOf(length);
    const float ss = half.sine;
    const float cs = half.cosine;
    // Axial offsets of the two ends from the observation point.
    const float z2 = 0.5f * length - z;
    const float z1 = -(z + 0.5f * length);
    Complex gz1, gp1, gz2, gp2;
    EndTerms(k, z1, rho, gz1, gp1);
    EndTerms(k, z2, rho, gz2, gp2);
    Complex gzp1 = gp1 * z1;
    Complex gzp2 = gp2 * z2;
    const Complex ezs = con * ((gz2 - gz1) * (cs * k) - (gzp2 + gzp1) * ss);
    const Complex ezc = -(con * ((gz2 + gz1) * (ss * k) + (gzp2 - gzp1) * cs));
    const Complex erk = con * (gp2 - gp1) * rho;
    const Complex integral = ElectricIntegral(shk, k * z, k * rho, self);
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

void CSCPropagatorTW::FullFactors(float rho, float z1, float z2, float cdk, float sdk,
                                  Complex& sine, Complex& cosine) {
    const float r1 = std::sqrt(rho * rho + z1 * z1);
    const float r2 = std::sqrt(rho * rho + z2 * z2);
    const Complex ekr1 = ExpMinusJ(kWaveNumber * r1);
    const Complex ekr2 = ExpMinusJ(kWaveNumber * r2);
    const Complex t1 = ekr1 * (z1 / r1);
    const Complex t2 = ekr2 * (z2 / r2);
    const Complex minusJ(0.0f, -1.0f);
    // -j / (2 k rho).
    const Complex cons(0.0f, -1.0f / (2.0f * kWaveNumber * rho));
    sine = ((ekr2 - ekr1) * cdk + minusJ * (t2 + t1) * sdk) * cons;
    cosine = (-((ekr2 + ekr1) * sdk) + minusJ * (t2 - t1) * cdk) * cons;
}

void CSCPropagatorTW::NearAxisFactors(float rho, float z, float z1, float z2, float cdk, float sdk,
                                      Complex& sine, Complex& cosine) {
    const Complex ekr1 = Complex(cdk, sdk) / (z2 * z2);
    const Complex ekr2 = Complex(cdk, -sdk) / (z1 * z1);
    const float t1 = kWaveNumber * (1.0f / z1 - 1.0f / z2);
    const Complex t2 = ExpMinusJ(kWaveNumber * z) * (rho * kOneOver8Pi);
    sine = t2 * ((ekr1 + ekr2) * sdk + t1);
    cosine = t2 * (Complex(0.0f, -t1) + (ekr1 - ekr2) * cdk);
}

MagneticField* CSCPropagatorTW::HField(NECSeg& segment, float rho, float z) {
    // The wire kernels are made with the constant + sine + cosine pool.
    auto* field = static_cast<MagneticFieldCSC*>(Store()->GetMagneticField());
    if (rho < kOnAxis) {
        field->SetFactors(Complex(), Complex(), Complex());
        return field;
    }
    // The field at -z is the mirror of that at z: only the sine part turns.
    const float sineSign = z < 0.0f ? -1.0f : 1.0f;
    z = std::fabs(z);
    const float length = segment.GetLength();
    const float halfLength = 0.5f * length;
    const float z1 = z + halfLength;
    const float z2 = z - halfLength;
    const float axisRatio = z2 < 1e-7f ? 1.0f : rho / z2;
    const float dk = kWaveNumber * halfLength;
    const HalfPhase& half = HalfPhaseOf(length);
    const float cdk = half.cosine;
    const float sdk = half.sine;
    SetIntegrand(IntegrandKind::kMagnetic, kWaveNumber * z, kWaveNumber * rho);
    const Complex constant =
        RombergIntegrate(*this, -dk, dk, 0.0f, 1)[1] * (kWaveNumber * rho * 0.5f);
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
    std::fprintf(OutputFile(),
                 "\n\n\n\n                   APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE "
                 "THAN %8.3f WAVELENGTHS APART\n",
                 GetApproximationDistance());
}

}  // namespace orvo
