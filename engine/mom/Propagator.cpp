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

// The wave number in wavelength units, 2 pi.
constexpr double kWaveNumber = 2.0 * PI;
// ETA0 / (4 pi), ohms: the far-field factor of a current element.
constexpr double kEtaOver4Pi = 29.979221;
// Distances below this count as zero (wavelengths).
constexpr double kZeroDistance = 1e-10;

// e^{-j x}.
Complex ExpMinusJ(double x) { return Complex(std::cos(x), -std::sin(x)); }

// sin(t) / t, with its series near 0.
double Sinc(double t) {
    if (std::fabs(t) >= 1e-7) return std::sin(t) / t;
    return 1.0 - t * t / 6.0;
}

// sin(X) / X for the array factor of the far-zone fields, 1 near X = 0.
double ArrayFactor(double x) { return std::fabs(x) >= 0.001 ? std::sin(x) / x : 1.0; }

}  // namespace

ElecFieldCSC* Propagator::LendElecField() const {
    // The wire kernels are made with the constant + sine + cosine pool, whose
    // electric fields are ElecFieldCSC.
    return static_cast<ElecFieldCSC*>(store_->GetElecField());
}

// ---- dispatch and point-dipole field ---------------------------------------------

ElecField* CSCPropagatorHD::ThinWireField(NECSeg& segment, double rho, double z, int self) {
    SetSelfTerm(self);
    const double distance = std::sqrt(rho * rho + z * z);
    if (distance < GetApproximationDistance()) return ExactField(segment, rho, z, SelfTerm());
    return ApproximateField(segment, rho, z);
}

ElecField* CSCPropagatorHD::ApproximateField(NECSeg& segment, double rho, double z) {
    const double r = std::sqrt(rho * rho + z * z);
    // Checked before a field is lent, so that the error leaves none on loan.
    if (r < kZeroDistance) {
        ReportSingularPoint(segment);
        return LendElecField();
    }
    ElecFieldCSC* field = LendElecField();
    const double kr = kWaveNumber * r;
    const double cz = z / r;
    const double cr = rho / r;
    const Complex wave = ExpMinusJ(kr);
    // 2 pi R^2, and 4 pi R^2 as twice it.
    const double twoPiR2 = r * r * kWaveNumber;
    // The radial (T1) and polar (T2) fields of a unit current element.
    const Complex t1 = Complex(1.0, -1.0 / kr) * wave * (ETA0 * cz / twoPiR2);
    const Complex t2 = Complex(1.0, kr - 1.0 / kr) * wave * (ETA0 * cr / (2.0 * twoPiR2));
    const Complex axial = t1 * cz - t2 * cr;
    const Complex radial = t1 * cr + t2 * cz;
    // Dipole moments: the constant part L, the cosine part sin(pi L) / pi
    // (the integral of cos(ks) over the segment), the sine part 0.
    const double length = segment.GetLength();
    const double cosineMoment = HalfPhaseOf(length).sine / PI;
    field->SetLocalComponents(axial * cosineMoment, Complex(), axial * length,
                              radial * cosineMoment, Complex(), radial * length);
    return field;
}

ElecField* CSCPropagatorHD::ExactField(NECSeg& segment, double rho, double z, int /*self*/) {
    return ApproximateField(segment, rho, z);
}

const CSCPropagatorHD::HalfPhase& CSCPropagatorHD::HalfPhaseOf(double length) {
    if (length != halfPhase_.length) {
        const double phase = PI * length;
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

CSCPropagatorHD::PartIntegrals CSCPropagatorHD::RadiationIntegrals(double length,
                                                                   const Current& current,
                                                                   double x) {
    const auto& csc = static_cast<const CurrentCSC&>(current);
    // a is half of kL.
    const double a = PI * length;
    const double constantIntegral =
        std::fabs(x) >= 1e-7 ? 2.0 * std::sin(a * x) / x : a * (2.0 - a * a * x * x / 3.0);
    const double sincPlus = Sinc(a * (1.0 - x));
    const double sincMinus = Sinc(a * (1.0 + x));
    return PartIntegrals{csc.A() * constantIntegral,
                         Complex(0.0, -a * (sincMinus - sincPlus)) * csc.B(),
                         csc.C() * (a * (sincMinus + sincPlus))};
}

Complex CSCPropagatorHD::DirectionalSum(double length, const Current& current,
                                        const Vector3& centre, const Vector3& axis,
                                        const Vector3& d) const {
    const PartIntegrals integrals = RadiationIntegrals(length, current, d.Dot(axis));
    const int parts = std::min(current.GetPartCount(), 3);
    Complex sum;
    for (int i = 0; i < parts; ++i) sum += integrals[static_cast<std::size_t>(i)];
    // The phase refers the segment centre to the origin.
    return sum * ExpMinusJ(-kWaveNumber * d.Dot(centre));
}

FieldVector* CSCPropagatorHD::FarField(NECSeg& segment, double theta, double phi) {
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
    result->SetFromComplexVector(axis * (Complex(0.0, -kEtaOver4Pi) * sum));
    return result;
}

Complex CSCPropagatorHD::EvaluateG(NECSeg& segment, double rho, double phi, double z) {
    const Vector3& centre = segment.GetCentre();
    const Vector3 point(rho * std::cos(phi), rho * std::sin(phi), z);
    const Vector3 d = (point - centre).Normalized();
    return DirectionalSum(segment.GetLength(), *segment.GetCurrent(), centre,
                          segment.GetDirection(), d) /
           kWaveNumber;
}

void CSCPropagatorHD::EvaluateGTerms(NECSeg& segment, const Current& current, double rho,
                                     double phi, double z, Complex& direct, Complex& image) {
    const Vector3 point(rho * std::cos(phi), rho * std::sin(phi), z);
    const double length = segment.GetLength();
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

ElecField* CSCPropagatorHD::Field(NECSeg& segment, const Vector3& point, double /*radius*/) {
    ElecFieldCSC* field = LendElecField();
    const double length = segment.GetLength();
    const Vector3& centre = segment.GetCentre();
    const Vector3& axis = segment.GetDirection();
    const double cosineMoment = HalfPhaseOf(length).sine / (PI * length);
    const Vector3 d = (point - centre).Normalized();
    const double theta = SafeAcos(axis.Dot(d));
    const double arrayFactor = ArrayFactor(std::cos(theta) * length * kWaveNumber * 0.5);
    // A point on or near the axis keeps a tiny, non-zero amplitude.
    const double sinTheta = std::max(std::sin(theta), 1e-6);
    const Complex amplitude(0.0, kWaveNumber * 30.0 * length * sinTheta * arrayFactor);
    const double r = (point - centre).Length();
    const Complex wave = amplitude * ExpMinusJ(kWaveNumber * r) / r;
    // The unit vector of increasing angle from the segment axis.
    const Vector3 thetaHat = d.Cross(d.Cross(axis).Normalized()).Normalized();
    field->SetParts(ComplexVector(), thetaHat * (wave * cosineMoment), thetaHat * wave);
    field->MultiplyByCurrent(*segment.GetCurrent());
    return field;
}

ElecField* CSCPropagatorHD::FieldAlong(NECSeg& segment, const Vector3& point, const Vector3& e1,
                                       const Vector3& e2, double /*extra*/) {
    ElecFieldCSC* field = LendElecField();
    const double length = segment.GetLength();
    const Vector3& centre = segment.GetCentre();
    const Vector3& axis = segment.GetDirection();
    const double cosineMoment = HalfPhaseOf(length).sine / (PI * length);
    const Vector3 d = (point - centre).Normalized();
    const double c = axis.Dot(d);
    const double sinTheta = std::sin(SafeAcos(c));
    const double x = c * length * kWaveNumber * 0.5;
    const double f = ArrayFactor(x);
    const double f1 = std::fabs(c) < 0.001 ? 0.0 : (f - std::cos(x)) * sinTheta / c;
    double psi = PlanarAngle(-e1.Dot(d), -e2.Dot(d));
    if (psi < 0.0) psi += kWaveNumber;
    const Vector3 o = e1 * std::cos(psi) - e2 * std::sin(psi);
    // o projected on the transverse frame: s along increasing angle from the
    // axis, weighted by a1 = sin(theta) f1 + c f, and p across it, weighted
    // by a2 = c f. Written as a2 times o's whole transverse part plus the
    // difference along s, it needs no frame where the point lies on the
    // axis's line, ahead of the segment or behind it: s is undefined there
    // (its rounding turned a point a rounding off the axis a full field
    // away from a point on it), and a1 = a2, so every transverse pair gives
    // the same.
    const Vector3 transverse = o - d * o.Dot(d);
    const Vector3 s = d.Cross(d.Cross(axis)).Normalized();
    const Vector3 v =
        (transverse * (c * f) + s * (sinTheta * f1 * o.Dot(s))) * (30.0 * kWaveNumber * length);
    const double r = (point - centre).Length();
    // j e^{-jkR} / R.
    const Complex wave = Complex(0.0, 1.0) * ExpMinusJ(kWaveNumber * r) / r;
    field->SetParts(ComplexVector(), v * (wave * cosineMoment), v * wave);
    field->MultiplyByCurrent(*segment.GetCurrent());
    return field;
}

// ---- current factory and print -------------------------------------------------

std::unique_ptr<Current> CSCPropagatorHD::CreateCurrent() const {
    const Complex one(1.0, 0.0);
    return std::make_unique<CurrentCSC>(one, one, one);
}

void CSCPropagatorHD::PrintKernel() const {
    std::fprintf(OutputFile(), "\n\n\n\n                   Hertzian Dipole Propagator \n");
}

}  // namespace orvo
