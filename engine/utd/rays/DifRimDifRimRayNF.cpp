#include "DifRimDifRimRayNF.h"

#include <cmath>

#include "Constants.h"
#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "EndCap.h"
#include "FieldStore.h"
#include "GeometryFunctions.h"
#include "MagneticField.h"
#include "RimPathFamilies.h"

namespace orvo {

namespace {

constexpr int kMaxPairs = 8;
// Within this angle (radians) of the straight-on direction across the cap
// the second rim's integral gives way to the rays, fully within half of it.
constexpr double kStraightOn = 0.1;

// 0 for a second diffraction that leaves the second rim at the angle phi
// from the face straight on across the cap (phi = pi: the shadow boundary
// of the ray that crosses the cap), rising to 1 away from it.
double StraightOnFade(double phi) {
    return SmoothStep((std::fabs(phi - PI) - kStraightOn) / kStraightOn);
}

}  // namespace

DifRimDifRimRayNF::DifRimDifRimRayNF(double frequency)
    : Ray(frequency, kMaxPairs + kMaxRimZones),
      straightOn_(frequency),
      shares_(kMaxPairs + kMaxRimZones, Complex(1.0, 0.0)) {}

int DifRimDifRimRayNF::FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                                 const Vector3& observer, double radius) {
    Reset();
    cylinder_ = &cylinder;
    cap_ = &cap;
    SetObservationRadius(radius);
    TestFarField(observer);
    rayCount_ = 0;
    zoneCount_ = 0;
    if (source == observer) return 0;
    rayCount_ = cap.FindDoubleDiffractionPaths(source, observer, first_, second_);
    double rays[kMaxPairs];
    for (int i = 1; i <= rayCount_; ++i) {
        rays[i - 1] = DegToRad(first_[static_cast<std::size_t>(i)]);
        RayPath& path = *GetPath(i);
        path.AddPoint(source);
        path.AddPoint(cap.RimPoint(first_[static_cast<std::size_t>(i)]));
        path.AddPoint(cap.RimPoint(second_[static_cast<std::size_t>(i)]));
        path.AddPoint(observer);
        path.SetValid(1);
    }
    const DoubleRimPaths family(cap, source, observer, FarDirection());
    zoneCount_ = FindRimZones(family, rays, rayCount_, zones_);
    for (int z = 0; z < zoneCount_; ++z) {
        // Near the shadow boundary of the ray that runs on across the cap
        // the caustic is the first rim's (FirstRimCorrection), and only the
        // rays keep that boundary's transition.
        const double beta = family.SecondAngle(zones_[z].centre);
        const Vector3 second = cap.RimPoint(RadToDeg(beta));
        const double phi = cap.RimObservationAngle(cap.RimPoint(RadToDeg(zones_[z].centre)),
                                                   SeenObserver(second, observer, FarDirection()),
                                                   beta);
        zones_[z].weight *= StraightOnFade(phi);
        RayPath& path = *GetPath(rayCount_ + 1 + z);
        path.AddPoint(source);
        path.AddPoint(cap.RimPoint(RadToDeg(zones_[z].centre)));
        path.AddPoint(second);
        path.AddPoint(observer);
        path.SetValid(1);
    }
    SetPathCount(rayCount_ + zoneCount_);
    for (Complex& share : shares_) share = Complex(1.0, 0.0);
    if (PathCount() == 0) return 0;
    SetFound(1);
    return 1;
}

bool DifRimDifRimRayNF::TakePathShare(int i, const Complex& share) {
    shares_[static_cast<std::size_t>(i - 1)] = share;
    return true;
}

int DifRimDifRimRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

void DifRimDifRimRayNF::AddZoneField(EMSource& source, const RimZone& zone, const RayPath& path,
                                     ElecField& sum) const {
    const Vector3 s = path.GetPoint(1);
    const Vector3 o = path.GetPoint(4);
    const DoubleRimPaths family(*cap_, s, o, FarDirection());
    const int count = RimZoneSampleCount(family, zone);
    for (int j = 0; j < count; ++j) {
        double length = 0.0;
        const double alpha = RimZoneSample(family, zone, count, j, length);
        if (length == 0.0) continue;
        const Vector3 first = cap_->RimPoint(RadToDeg(alpha));
        const double beta = family.SecondAngle(alpha);
        const Vector3 second = cap_->RimPoint(RadToDeg(beta));
        LentField<ElecField> field(source.Field(first, 0.0));
        path.TransmitEField(*field, nullptr, 1);
        cap_->RimDiffractedField(*field, s, second, RadToDeg(alpha), 1, 0);
        if (field->GetSourceKind() == 0) continue;
        path.TransmitEField(*field, nullptr, 2);
        cap_->RimCurrentField(*field, first, SeenObserver(second, o, FarDirection()), beta, 1,
                              length * zone.weight);
        path.TransmitEField(*field, nullptr, 3);
        sum.Add(*field);
    }
}

Complex DifRimDifRimRayNF::FirstRimCorrection(EMSource& source, int i) {
    const Complex unchanged(1.0, 0.0);
    const RayPath& path = *GetPath(i);
    const Vector3 first = path.GetPoint(2);
    const Vector3 second = path.GetPoint(3);
    const double beta = DegToRad(second_[static_cast<std::size_t>(i)]);
    const double phi = cap_->RimObservationAngle(
        first, SeenObserver(second, path.GetPoint(4), FarDirection()), beta);
    const double near = 1.0 - StraightOnFade(phi);
    if (near == 0.0) return unchanged;
    // As far away as the observer: the caustic's correction depends on it.
    const Vector3 straightOn =
        second + (second - first).Normalized() * (path.GetPoint(4) - second).Length();
    if (straightOn_.FindPaths(*cylinder_, *cap_, path.GetPoint(1), straightOn, 0.0) == 0) {
        return unchanged;
    }
    const Complex correction = straightOn_.ZoneCorrection(source, first_[static_cast<std::size_t>(i)]);
    return unchanged * (1.0 - near) + correction * near;
}

ElecField* DifRimDifRimRayNF::PathField(EMSource& source, int i) {
    const RayPath& path = *GetPath(i);
    if (i > rayCount_) {
        LentField<ElecField> sum(source.GetElecField());
        AddZoneField(source, zones_[i - rayCount_ - 1], path, *sum);
        return sum.Take();
    }
    const std::size_t slot = static_cast<std::size_t>(i);
    LentField<ElecField> field(source.Field(path.GetPoint(2), 0.0));
    path.TransmitEField(*field, nullptr, 1);
    cap_->RimDiffractedField(*field, path.GetPoint(1), path.GetPoint(3), first_[slot], 1, 0);
    // The second rim is met along the cap face: the grazing form.
    if (field->GetSourceKind() != 0) {
        cap_->RimDiffractedField(*field, path.GetPoint(2),
                                 SeenObserver(path.GetPoint(3), path.GetPoint(4), FarDirection()),
                                 second_[slot], 1, 1);
    }
    path.TransmitEField(*field, nullptr, 3);
    field->Multiply(FirstRimCorrection(source, i) * RimRayWeight(zones_, zoneCount_, i));
    return field.Take();
}

void DifRimDifRimRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= PathCount(); ++i) {
        if (GetPath(i)->IsValid() == 0) continue;
        if (i <= rayCount_ && RimRayWeight(zones_, zoneCount_, i) == 0.0) continue;
        const LentField<ElecField> field(PathField(source, i));
        const Complex& share = shares_[static_cast<std::size_t>(i - 1)];
        if (share.re != 1.0 || share.im != 0.0) field->Multiply(share);
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine("DL-DL   (%i, %i, %i)  ", cylinder_->Number(), cap_->EndNumber(), 0, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
