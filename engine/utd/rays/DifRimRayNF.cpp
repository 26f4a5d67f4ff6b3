#include "DifRimRayNF.h"

#include <algorithm>
#include <cmath>

#include "CarriedBackField.h"
#include "Complex.h"
#include "ComplexVector.h"
#include "Constants.h"
#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "EndCap.h"
#include "FieldStore.h"
#include "GeometryFunctions.h"
#include "Line.h"
#include "MagneticField.h"
#include "RimPathFamilies.h"

namespace orvo {

namespace {

constexpr int kMaxRimPoints = 4;

}  // namespace

DifRimRayNF::DifRimRayNF(double frequency)
    : Ray(frequency, kMaxRimPoints + kMaxRimZones),
      shares_(kMaxRimPoints + kMaxRimZones, Complex(1.0, 0.0)) {}

int DifRimRayNF::FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                           const Vector3& observer, double radius) {
    Reset();
    cylinder_ = &cylinder;
    cap_ = &cap;
    SetObservationRadius(radius);
    TestFarField(observer);
    searched_ = source == observer ? observer + Vector3(radius, 0.0, 0.0) : observer;
    // A far observer's rim points are those of its direction: the same
    // wherever the structure stands.
    rayCount_ = cap.FindRimDiffractionPoints(
        source, IsFarField() != 0 ? FarFieldDirection() : searched_, IsFarField(), angles_);
    double rays[kMaxRimPoints];
    for (int i = 1; i <= rayCount_; ++i) {
        rays[i - 1] = DegToRad(angles_[static_cast<std::size_t>(i)]);
        RayPath& path = *GetPath(i);
        path.AddPoint(source);
        path.AddPoint(cap.RimPoint(angles_[static_cast<std::size_t>(i)]));
        path.AddPoint(observer);
        path.SetValid(1);
    }
    const SingleRimPaths family(cap, source, searched_, FarDirection());
    zoneCount_ = FindRimZones(family, rays, rayCount_, zones_);
    for (int i = 1; i <= rayCount_; ++i) {
        spared_[static_cast<std::size_t>(i)] = RimRayBoundaryShare(family, rays[i - 1]);
    }
    for (int z = 0; z < zoneCount_; ++z) {
        RayPath& path = *GetPath(rayCount_ + 1 + z);
        path.AddPoint(source);
        path.AddPoint(cap.RimPoint(RadToDeg(zones_[z].centre)));
        path.AddPoint(observer);
        path.SetValid(1);
    }
    SetPathCount(rayCount_ + zoneCount_);
    for (Complex& share : shares_) share = Complex(1.0, 0.0);
    if (PathCount() == 0) return 0;
    SetFound(1);
    return 1;
}

bool DifRimRayNF::TakePathShare(int i, const Complex& share) {
    shares_[static_cast<std::size_t>(i - 1)] = share;
    return true;
}

int DifRimRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

void DifRimRayNF::AddZoneField(EMSource& source, const RimZone& zone, const RayPath& path,
                               double weight, bool sparing, ElecField& sum) const {
    const SingleRimPaths family(*cap_, path.GetPoint(1), searched_, FarDirection());
    const int count = RimZoneSampleCount(family, zone);
    for (int j = 0; j < count; ++j) {
        double length = 0.0;
        const double alpha = RimZoneSample(family, zone, count, j, length);
        if (length == 0.0) continue;
        const Vector3 rim = cap_->RimPoint(RadToDeg(alpha));
        // The currents take the radiator's complete field at the rim: a rim
        // a wavelength or less from the radiator lies in its near field.
        LentField<ElecField> field(source.ThinWireField(rim, 0.0));
        path.TransmitEField(*field, nullptr, 1);
        cap_->RimCurrentField(*field, path.GetPoint(1),
                              SeenObserver(rim, path.GetPoint(3), FarDirection()), alpha, 0,
                              length * weight,
                              RimTerms{1.0, sparing ? 1.0 - NearestRaySpared(zone, alpha) : 1.0});
        path.TransmitEField(*field, nullptr, 2);
        sum.Add(*field);
    }
}

double DifRimRayNF::NearestRaySpared(const RimZone& zone, double alpha) const {
    double spared = 0.0;
    double nearest = 2.0 * PI;
    for (int i = 1; i <= rayCount_; ++i) {
        if (((zone.rays >> (i - 1)) & 1U) == 0) continue;
        const double turn = WrapAngle(alpha - DegToRad(angles_[static_cast<std::size_t>(i)]));
        const double apart = std::min(turn, 2.0 * PI - turn);
        if (apart < nearest) {
            nearest = apart;
            spared = spared_[static_cast<std::size_t>(i)];
        }
    }
    return spared;
}

ElecField* DifRimRayNF::RayField(EMSource& source, int i, const RimTerms& kept) const {
    const RayPath& path = *GetPath(i);
    // The radiator's field as the reflections and the direct ray take it,
    // with the near-field terms of the whole path: the ray's jumps at its
    // shadow and reflection boundaries then equal the fields that end there.
    const Vector3 seen = SeenObserver(path.GetPoint(2), path.GetPoint(3), FarDirection());
    LentField<ElecField> field(CarriedBackField(source, path.GetPoint(1), path.GetPoint(2),
                                                (seen - path.GetPoint(2)).Length(), 0.0));
    path.TransmitEField(*field, nullptr, 1);
    // The jump at the rim's shadow boundary carries on the direct field that
    // the cylinder stops: it takes the direct ray's verdict on the line to
    // the observer's own point.
    const int blocked = cylinder_->BlocksLine(Line(path.GetPoint(1), path.GetPoint(3)));
    cap_->RimDiffractedField(*field, path.GetPoint(1), seen, angles_[static_cast<std::size_t>(i)],
                             1, 0, kept, blocked);
    path.TransmitEField(*field, nullptr, 2);
    return field.Take();
}

ElecField* DifRimRayNF::PathField(EMSource& source, int i) const {
    const Complex& share = shares_[static_cast<std::size_t>(i - 1)];
    const bool shared = share.re != 1.0 || share.im != 0.0;
    if (i > rayCount_) {
        const RimZone& zone = zones_[i - rayCount_ - 1];
        LentField<ElecField> sum(source.GetElecField());
        AddZoneField(source, zone, *GetPath(i), zone.weight, true, *sum);
        if (shared) sum->Multiply(share);
        return sum.Take();
    }
    const double weight = RimRayWeight(zones_, zoneCount_, i);
    const double spared = spared_[static_cast<std::size_t>(i)];
    const RimTerms kept{weight, weight + (1.0 - weight) * spared};
    LentField<ElecField> field(RayField(source, i, kept));
    if (!shared) return field.Take();
    field->Multiply(share);
    // The terms near their own shadow and reflection boundaries carry on the
    // geometrical field that ends there (the direct ray, the curved face's
    // reflection), which passes a plate's rim as a plain ray does, the
    // rim's own diffraction of it searched apart: they pass or stop with
    // the plain test (the knife edge's side of one half), or the jump of
    // the two would differ by the knife edge's share of that field.
    const double plain = Abs(share) >= 0.5 ? 1.0 : 0.0;
    const LentField<ElecField> nearBoundaries(RayField(source, i, RimTerms{0.0, kept.near}));
    nearBoundaries->Multiply(Complex(plain, 0.0) - share);
    field->Add(*nearBoundaries);
    return field.Take();
}

Complex DifRimRayNF::ZoneCorrection(EMSource& source, double alphaDegrees) const {
    const Complex unchanged(1.0, 0.0);
    const double alpha = DegToRad(alphaDegrees);
    int z = 0;
    while (z < zoneCount_ && !RimZoneContains(zones_[z], alpha)) ++z;
    if (z == zoneCount_ || zones_[z].weight == 0.0) return unchanged;
    const RimZone& zone = zones_[z];
    LentField<ElecField> rays(source.GetElecField());
    for (int i = 1; i <= rayCount_; ++i) {
        if (((zone.rays >> (i - 1)) & 1U) == 0) continue;
        const LentField<ElecField> field(RayField(source, i, RimTerms{}));
        rays->Add(*field);
    }
    LentField<ElecField> integral(source.GetElecField());
    AddZoneField(source, zone, *GetPath(rayCount_ + 1 + z), 1.0, false, *integral);
    // The integral's part along the rays' sum, relative to that sum.
    const ComplexVector r = rays->TotalVector();
    const ComplexVector c = integral->TotalVector();
    const double norm = Abs(r.x) * Abs(r.x) + Abs(r.y) * Abs(r.y) + Abs(r.z) * Abs(r.z);
    if (norm == 0.0) return unchanged;
    const Complex ratio = (c.x * Conj(r.x) + c.y * Conj(r.y) + c.z * Conj(r.z)) / norm;
    return unchanged * (1.0 - zone.weight) + ratio * zone.weight;
}

void DifRimRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= PathCount(); ++i) {
        if (GetPath(i)->IsValid() == 0) continue;
        if (i <= rayCount_ && RimRayWeight(zones_, zoneCount_, i) == 0.0) continue;
        const LentField<ElecField> field(PathField(source, i));
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine("ENDIF   (%i, %i, %i)  ", cylinder_->Number(), cap_->EndNumber(), 0, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
