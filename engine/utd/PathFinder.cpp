#include "PathFinder.h"

#include <cmath>

#include "Complex.h"
#include "Constants.h"
#include "ElecField.h"
#include "Environment.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "Ground.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ReportError.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
constexpr double kHalfPi = 0.5 * PI;
// Heights below this count as on the ground (wavelengths).
constexpr double kOnGround = 1e-20;
// Beyond this distance (wavelengths) the surface wave is left out.
constexpr double kSurfaceWaveLimit = 100000.0;
// A ground whose impedance ratio exceeds this in modulus takes the space
// wave (the far field over a flat ground) instead of the surface wave.
constexpr double kSpaceWaveRatio = 0.5;

}  // namespace

PathFinder::PathFinder(NECSegST* structure, UTDStructure* utd, Environment* environment)
    : structure_(structure), utd_(utd), environment_(environment) {}

PathFinder::~PathFinder() = default;

void PathFinder::SetFrequency(double frequency) {
    frequency_ = frequency;
    structure_->SetFrequency(frequency);
    environment_->SetFrequency(frequency);
}

void PathFinder::Scale(double factor) {
    utd_->Scale(factor);
    structure_->Scale(factor);
}

void PathFinder::SetComponents(int direct, int ground) {
    directFlag_ = direct;
    groundFlag_ = ground;
}

template <typename Field>
void PathFinder::AddAndRelease(Field& sum, Field* contribution) {
    if (contribution == nullptr) return;
    sum.Add(*contribution);
    contribution->Release();
}

bool PathFinder::HasSegments(const char* operation) const {
    if (structure_->SegmentCount() > 0) return true;
    ReportError("PathFinder", "%s needs a structure with at least one wire segment", operation);
    return false;
}

ElecField* PathFinder::EField(EMSource& source, const Vector3& point, double radius) {
    LentField<ElecField> field(source.ThinWireField(point, radius));
    AddAndRelease(*field, environment_->FindEField(source, point, radius));
    return field.Take();
}

FieldVector* PathFinder::FarField(EMSource& source, double theta, double phi) {
    LentField<FieldVector> field(source.FarField(theta, phi));
    AddAndRelease(*field, environment_->FindFarEField(source, theta, phi));
    return field.Take();
}

double PathFinder::HostRadius(const Vector3& point) const {
    const int host = structure_->FindSegmentAt(point);
    return host > 0 ? structure_->GetSegment(host)->GetRadius() : 0.0;
}

template <typename Field, typename Own, typename Reflected>
Field* PathFinder::SumOverSegments(Field* sum, Own own, Reflected reflected) {
    LentField<Field> held(sum);
    for (int i = 1; i <= structure_->SegmentCount(); ++i) {
        NECSeg& segment = *structure_->GetSegment(i);
        AddAndRelease(*held, own(segment));
        AddAndRelease(*held, reflected(segment));
    }
    return held.Take();
}

ElecField* PathFinder::StructureEField(const Vector3& point) {
    if (!HasSegments("StructureEField")) return nullptr;
    const double radius = HostRadius(point);
    return SumOverSegments(
        structure_->GetSegment(1)->GetElecField(),
        [&](NECSeg& segment) { return segment.ThinWireField(point, radius); },
        [&](NECSeg& segment) { return environment_->FindEField(segment, point, radius); });
}

MagneticField* PathFinder::StructureHField(const Vector3& point) {
    if (!HasSegments("StructureHField")) return nullptr;
    const double radius = HostRadius(point);
    return SumOverSegments(
        structure_->GetSegment(1)->GetMagneticField(),
        [&](NECSeg& segment) { return segment.HField(point, radius); },
        [&](NECSeg& segment) { return environment_->FindHField(segment, point, radius); });
}

FieldVector* PathFinder::StructureFarField(double theta, double phi) {
    if (!HasSegments("StructureFarField")) return nullptr;
    return SumOverSegments(
        structure_->GetSegment(1)->GetFieldVector(),
        [&](NECSeg& segment) { return segment.FarField(theta, phi); },
        [&](NECSeg& segment) { return environment_->FindFarEField(segment, theta, phi); });
}

FieldVector* PathFinder::FarFieldWithGround(double rho, double phi, double z) {
    if (structure_->SegmentCount() == 0) return nullptr;
    const double range = std::sqrt(rho * rho + z * z);
    if (range == 0.0) {
        ReportError("PathFinder",
                    "The radiated field near the ground is not defined at the origin "
                    "(RHO and Z both 0)");
        return nullptr;
    }
    const double theta = z >= kOnGround ? std::atan(rho / z) : kHalfPi;
    LentField<FieldVector> field(structure_->GetSegment(1)->GetFieldVector());
    const Ground* ground = environment_->GetPrimaryGround();
    Complex factor;
    if (ground == nullptr || Abs(ground->GetImpedanceRatio()) > kSpaceWaveRatio) {
        AddAndRelease(*field, StructureFarField(theta, phi));
        factor = Exp(Complex(0.0, -kWaveNumber * range)) / range;
    } else {
        // Beyond the limit the field is left zero, in cartesian form.
        if (range > kSurfaceWaveLimit) return field.Take();
        for (int i = 1; i <= structure_->SegmentCount(); ++i) {
            NECSeg& segment = *structure_->GetSegment(i);
            AddAndRelease(*field, environment_->FindSurfaceWaveField(segment, rho, phi, z));
        }
        factor = Exp(Complex(0.0, -kWaveNumber * range));
    }
    field->Multiply(factor);
    field->ToSpherical(theta, phi, range);
    return field.Take();
}

void PathFinder::ConnectToUTD(int groundContact) {
    // An end marked by an earlier call (on a ground or a plate that may be
    // gone now) is found afresh below; the connection search keeps such marks.
    if (SegmentConnections* earlier = structure_->GetConnections()) {
        for (int i = 1; i <= earlier->SegmentCount(); ++i) {
            if (earlier->End1Type(i) == SegmentConnections::kOwnImage) earlier->SetEnd1(i, 0);
            if (earlier->End2Type(i) == SegmentConnections::kOwnImage) earlier->SetEnd2(i, 0);
        }
    }
    structure_->Connect(groundContact);
    utd_->ConnectPlates();
    SegmentConnections* connections = structure_->GetConnections();
    if (connections == nullptr) return;
    // The ends stay in metres; the objects are in wavelengths of the
    // container's frequency.
    const double wavelengthsPerMetre = utd_->GetFrequency() / SPEED_OF_LIGHT;
    for (int i = 1; i <= structure_->SegmentCount(); ++i) {
        const NECSeg* segment = structure_->GetSegment(i);
        if (segment == nullptr) return;
        if (utd_->IsOnObject(segment->GetEnd1() * wavelengthsPerMetre)) {
            connections->SetEnd1(i, i);
        }
        if (utd_->IsOnObject(segment->GetEnd2() * wavelengthsPerMetre)) {
            connections->SetEnd2(i, i);
        }
    }
}

void PathFinder::WriteBSC(std::FILE* bsc) const {
    structure_->WriteBSCSources(bsc);
    utd_->WriteBSC(bsc);
}

bool PathFinder::EvaluatesConcurrently() const {
    return utdFlag_ == 0 && environment_->Count() == 0;
}

void PathFinder::PrintEnvironment() const { environment_->Print(); }

}  // namespace orvo
