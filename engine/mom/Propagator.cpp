#include "Propagator.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "GeometryFunctions.h"
#include "NECSeg.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

constexpr float kPi = 3.1415927f;
// The wave number in wavelength units, 2 pi.
constexpr float kWaveNumber = 6.2831855f;
// ETA0 / (4 pi), ohms: the far-field factor of a current element.
constexpr float kEtaOver4Pi = 29.979221f;
// Distances below this count as zero (wavelengths).
constexpr float kZeroDistance = 1e-10f;

// e^{-j x}.
Complex ExpMinusJ(float x) { return Complex(std::cos(x), -std::sin(x)); }

// sin(t) / t, with its series near 0.
float Sinc(float t) {
    if (std::fabs(t) >= 1e-7f) return std::sin(t) / t;
    return 1.0f - t * t * 0.16666667f;
}

// sin(X) / X for the array factor of the far-zone fields, 1 near X = 0.
float ArrayFactor(float x) { return std::fabs(x) >= 0.001f ? std::sin(x) / x : 1.0f; }

}  // namespace

ElecFieldCSC* Propagator::LendElecField() const {
    // The wire kernels are made with the constant + sine + cosine pool, whose
    // electric fields are ElecFieldCSC.
    return static_cast<ElecFieldCSC*>(store_->GetElecField());
}

// ---- dispatch and point-dipole field ---------------------------------------------

ElecField* CSCPropagatorHD::ThinWireField(NECSeg& segment, float rho, float z, int self) {
    SetSelfTerm(self);
    const float distance = std::sqrt(rho * rho + z * z);
    if (distance < GetApproximationDistance()) return ExactField(segment, rho, z, SelfTerm());
    return ApproximateField(segment, rho, z);
}

ElecField* CSCPropagatorHD::ApproximateField(NECSeg& segment, float rho, float z) {
    ElecFieldCSC* field = LendElecField();
    const float r = std::sqrt(rho * rho + z * z);
    if (r < kZeroDistance) {
        ReportSingularPoint(segment);
        return field;
    }
    const float kr = kWaveNumber * r;
    const float cz = z / r;
    const float cr = rho / r;
    const Complex wave = ExpMinusJ(kr);
    // 2 pi R^2, and 4 pi R^2 as twice it.
    const float twoPiR2 = r * r * kWaveNumber;
    // The radial (T1) and polar (T2) fields of a unit current element.
    const Complex t1 = Complex(1.0f, -1.0f / kr) * wave * (ETA0 * cz / twoPiR2);
    const Complex t2 = Complex(1.0f, kr - 1.0f / kr) * wave * (ETA0 * cr / (2.0f * twoPiR2));
    const Complex axial = t1 * cz - t2 * cr;
    const Complex radial = t1 * cr + t2 * cz;
    // Dipole moments: the constant part L, the cosine part sin(pi L) / pi
    // (the integral of cos(ks) over the segment), the sine part 0.
    const float length = segment.GetLength();
    const float cosineMoment = HalfPhaseOf(length).sine / kPi;
    field->SetLocalComponents(axial * cosineMoment, Complex(), axial * length,
                              radial * cosineMoment, Complex(), radial * length);
    return field;
}

ElecField* CSCPropagatorHD::ExactField(NECSeg& segment, float rho, float z, int /*self*/) {
    return ApproximateField(segment, rho, z);
}

const CSCPropagatorHD::HalfPhase& CSCPropagatorHD::HalfPhaseOf(float length) {
    if (length != halfPhase_.length) {
        const float phase = kPi * length;
        halfPhase_.length = length;
        halfPhase_.sine = std::sin(phase);
        halfPhase_.cosine = std::cos(phase);
    }
    return halfPhase_;
}

void CSCPropagatorHD::ReportSingularPoint(const NECSeg& segment) const {
    ReportError("Propagator",
                "Observation point on the current filament of segment %i, where its field is "
                "infinite",
                segment.GetNumber());
}

// ---- radiation integrals, far field and element values --------------------------

CSCPropagatorHD::PartIntegrals CSCPropagatorHD::RadiationIntegrals(float length,
                                                                   const Current& current,
                                                                   float x) {
    const auto& csc = static_cast<const CurrentCSC&>(current);
    // a is half of kL.
    const float a = kPi * length;
    const float constantIntegral = std::fabs(x) >= 1e-7f ? 2.0f * std::sin(a * x) / x
                                                         : a * (2.0f - a * a * x * x * 0.33333334f);
    const float sincPlus = Sinc(a * (1.0f - x));
    const float sincMinus = Sinc(a * (1.0f + x));
    return PartIntegrals{csc.A() * constantIntegral,
                         Complex(0.0f, -a * (sincMinus - sincPlus)) * csc.B(),
                         csc.C() * (a * (sincMinus + sincPlus))};
}

Complex CSCPropagatorHD::DirectionalSum(float length, const Current& current, const Vector3& centre,
                                        const Vector3& axis, const Vector3& d) const {
    const PartIntegrals integrals = RadiationIntegrals(length, current, d.Dot(axis));
    const int parts = std::min(current.GetPartCount(), 3);
    Complex sum;
    for (int i = 0; i < parts; ++i) sum += integrals[static_cast<std::size_t>(i)];
    // The phase refers the segment centre to the origin.
    return sum * ExpMinusJ(-kWaveNumber * d.Dot(centre));
}

FieldVector* CSCPropagatorHD::FarField(NECSeg& segment, float theta, float phi) {
    FieldVector* result = Store()->GetFieldVector();
    if (theta != lastTheta_ || phi != lastPhi_) {
        lastTheta_ = theta;
        lastPhi_ = phi;
        lastDirection_ = Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                 std::cos(theta));
    }
    const Vector3& axis = segment.GetDirection();
    const Complex sum = DirectionalSum(segment.GetLength(), *segment.GetCurrent(),
                                       segment.GetCentre(), axis, lastDirection_);
    // -j ETA0 / (4 pi) times the sum, along the segment: the pattern code
    // drops the radial part.
    result->SetFromComplexVector(axis * (Complex(0.0f, -kEtaOver4Pi) * sum));
    return result;
}

Complex CSCPropagatorHD::EvaluateG(NECSeg& segment, float rho, float phi, float z) {
    const Vector3& centre = segment.GetCentre();
    const Vector3 point(rho * std::cos(phi), rho * std::sin(phi), z);
    const Vector3 d = (point - centre).Normalized();
    return DirectionalSum(segment.GetLength(), *segment.GetCurrent(), centre,
                          segment.GetDirection(), d) /
           kWaveNumber;
}

void CSCPropagatorHD::EvaluateGTerms(NECSeg& segment, const Current& current, float rho, float phi,
                                     float z, Complex& direct, Complex& image) {
    const Vector3 point(rho * std::cos(phi), rho * std::sin(phi), z);
    const float length = segment.GetLength();
    Vector3 centre = segment.GetCentre();
    Vector3 axis = segment.GetDirection();
    direct =
        DirectionalSum(length, current, centre, axis, (point - centre).Normalized()) / kWaveNumber;
    // The mirror image in z = 0.
    centre.z = -centre.z;
    axis.z = -axis.z;
    image =
        DirectionalSum(length, current, centre, axis, (point - centre).Normalized()) / kWaveNumber;
}

// ---- far-zone fields at a point -------------------------------------------------

ElecField* CSCPropagatorHD::Field(NECSeg& segment, const Vector3& point, float /*radius*/) {
    ElecFieldCSC* field = LendElecField();
    const float length = segment.GetLength();
    const Vector3& centre = segment.GetCentre();
    const Vector3& axis = segment.GetDirection();
    const float cosineMoment = HalfPhaseOf(length).sine / (kPi * length);
    const Vector3 d = (point - centre).Normalized();
    const float theta = SafeAcos(axis.Dot(d));
    const float arrayFactor = ArrayFactor(std::cos(theta) * length * kWaveNumber * 0.5f);
    // A point on or near the axis keeps a tiny, non-zero amplitude.
    const float sinTheta = std::max(std::sin(theta), 1e-6f);
    const Complex amplitude(0.0f, kWaveNumber * 30.0f * length * sinTheta * arrayFactor);
    const float r = (point - centre).Length();
    const Complex wave = amplitude * ExpMinusJ(kWaveNumber * r) / r;
    // The unit vector of increasing angle from the segment axis.
    const Vector3 thetaHat = d.Cross(d.Cross(axis).Normalized()).Normalized();
    field->SetParts(ComplexVector(), thetaHat * (wave * cosineMoment), thetaHat * wave);
    field->MultiplyByCurrent(*segment.GetCurrent());
    return field;
}

ElecField* CSCPropagatorHD::FieldAlong(NECSeg& segment, const Vector3& point, const Vector3& e1,
                                       const Vector3& e2, float /*extra*/) {
    ElecFieldCSC* field = LendElecField();
    const float length = segment.GetLength();
    const Vector3& centre = segment.GetCentre();
    const Vector3& axis = segment.GetDirection();
    const float cosineMoment = HalfPhaseOf(length).sine / (kPi * length);
    const Vector3 d = (point - centre).Normalized();
    const float c = axis.Dot(d);
    const float sinTheta = std::sin(SafeAcos(c));
    // The transverse frame: fixed axes close to the segment's axis.
    Vector3 s(1.0f, 0.0f, 0.0f);
    Vector3 p(0.0f, 1.0f, 0.0f);
    if (c <= 0.999f) {
        s = d.Cross(d.Cross(axis)).Normalized();
        p = d.Cross(s).Normalized();
    }
    const float x = c * length * kWaveNumber * 0.5f;
    const float f = ArrayFactor(x);
    const float f1 = std::fabs(c) < 0.001f ? 0.0f : (f - std::cos(x)) * sinTheta / c;
    const float a1 = sinTheta * f1 + c * f;
    const float a2 = c * f;
    float psi = PlanarAngle(-e1.Dot(d), -e2.Dot(d));
    if (psi < 0.0f) psi += kWaveNumber;
    const Vector3 o = e1 * std::cos(psi) - e2 * std::sin(psi);
    const Vector3 v = (s * (a1 * o.Dot(s)) + p * (a2 * o.Dot(p))) * (30.0f * kWaveNumber * length);
    const float r = (point - centre).Length();
    // j e^{-jkR} / R.
    const Complex wave = Complex(0.0f, 1.0f) * ExpMinusJ(kWaveNumber * r) / r;
    field->SetParts(ComplexVector(), v * (wave * cosineMoment), v * wave);
    field->MultiplyByCurrent(*segment.GetCurrent());
    return field;
}

// ---- current factory and print -------------------------------------------------

std::unique_ptr<Current> CSCPropagatorHD::CreateCurrent() const {
    const Complex one(1.0f, 0.0f);
    return std::make_unique<CurrentCSC>(one, one, one);
}

void CSCPropagatorHD::PrintKernel() const {
    std::fprintf(OutputFile(), "\n\n\n\n                   Hertzian Dipole Propagator \n");
}

}  // namespace orvo
