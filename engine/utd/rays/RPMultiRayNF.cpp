// The n-th image's field at the observer is the radiator's field at the
// observer unfolded through plates n..1, mirrored back in plates 1..n
// (ImageFields.h). Each mirroring turns the field on one section into the
// field on the next, where that bounce's reflection coefficients and the
// next section's transparent plates act on it; for plane plates this is the
// ray field carried from bounce to bounce, without moving the radiator.
#include "RPMultiRayNF.h"

#include "EMSource.h"
#include "Edge.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// Consecutive reflection points nearer than this (wavelengths) are one
// point: the path runs through a shared edge.
constexpr double kMinBounceDistance = 0.001;
// The reflection-law tolerance.
constexpr double kReflectionLawTolerance = 0.001;

}  // namespace

RPMultiRayNF::RPMultiRayNF(double frequency, int order)
    : MultiBounceRay(frequency, 1),
      order_(order),
      plates_(static_cast<std::size_t>(order), nullptr),
      images_(static_cast<std::size_t>(order)),
      reflections_(static_cast<std::size_t>(order)) {}

bool RPMultiRayNF::PlateFacesImage(int k) const {
    const Plate& previous = PlateAt(k - 1);
    const Plate& plate = PlateAt(k);
    const Vector3& normal = plate.Normal();
    const Vector3 onPlane = plate.GetSide(1)->Start();
    const double imageHeight = normal.Dot(images_[static_cast<std::size_t>(k - 1)] - onPlane);
    for (int c = 1; c <= previous.EdgeCount(); ++c) {
        if (normal.Dot(previous.GetSide(c)->Start() - onPlane) * imageHeight <= 0.0) return true;
    }
    return false;
}

int RPMultiRayNF::FindPaths(const Plate* const* plates, int n, const Vector3& source,
                            const Vector3& observer, double radius) {
    Reset();
    SetObservationRadius(radius);
    if (n != order_) return 0;
    Vector3 image = source;
    for (int k = 1; k <= n; ++k) {
        plates_[static_cast<std::size_t>(k - 1)] = plates[k - 1];
        image = plates[k - 1]->MirrorPoint(image);
        images_[static_cast<std::size_t>(k - 1)] = image;
    }
    for (int k = 2; k <= n; ++k) {
        if (!PlateFacesImage(k)) return 0;
    }
    // Traced back from the observer: R_n towards image n, then each R_k
    // from R_{k+1} towards image k.
    Vector3 next = observer;
    for (int k = n; k >= 1; --k) {
        Vector3& reflection = reflections_[static_cast<std::size_t>(k - 1)];
        if (PlateAt(k).IntersectLine(Line(next, images_[static_cast<std::size_t>(k - 1)]),
                                     reflection) == 0) {
            return 0;
        }
        if (k < n && reflection.Distance(next) < kMinBounceDistance) return 0;
        next = reflection;
    }
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    for (const Vector3& reflection : reflections_) path.AddPoint(reflection);
    path.AddPoint(observer);
    SetPathCount(1);
    for (int k = 1; k <= n; ++k) {
        if (PlateAt(k).CheckReflectionLaw(path.GetPoint(k), path.GetPoint(k + 1),
                                          path.GetPoint(k + 2)) == 0) {
            path.SetValid(0);
            return 0;
        }
    }
    TestFarField(observer);
    SetFound(1);
    return 1;
}

int RPMultiRayNF::UsesPlate(const Plate& plate, int s) const {
    if (s < 1 || s > order_ + 1) return 0;
    const bool before = s >= 2 && &PlateAt(s - 1) == &plate;
    const bool after = s <= order_ && &PlateAt(s) == &plate;
    return before || after ? 1 : 0;
}

Vector3 RPMultiRayNF::Incident(int k) const { return GetPath(1)->SectionDirection(k); }

Vector3 RPMultiRayNF::Reflected(int k) const { return GetPath(1)->SectionDirection(k + 1); }

Vector3 RPMultiRayNF::UnfoldedObserver() const {
    Vector3 point = GetPath(1)->GetPoint(order_ + 2);
    for (int k = order_; k >= 1; --k) point = PlateAt(k).MirrorPoint(point);
    return point;
}

void RPMultiRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 observer = path.GetPoint(order_ + 2);
    LentField<ElecField> field(source.ThinWireField(UnfoldedObserver(), ObservationRadius()));
    path.TransmitEField(*field, nullptr, 1);
    for (int k = 1; k <= order_; ++k) {
        MirrorToImage(*field, PlateAt(k), observer);
        PlateAt(k).ReflectIncidentEField(*field, Incident(k), Reflected(k));
        path.TransmitEField(*field, nullptr, k + 1);
    }
    h = PathHField(source, *field, 1);
    PrintLabel(*field);
    e = field.Take();
}

MagneticField* RPMultiRayNF::PathHField(EMSource& source, ElecField&, int i) {
    const RayPath& path = *GetPath(i);
    const Vector3 observer = path.GetPoint(order_ + 2);
    LentField<MagneticField> field(source.HField(UnfoldedObserver(), ObservationRadius()));
    path.TransmitHField(*field, 1);
    for (int k = 1; k <= order_; ++k) {
        MirrorToImage(*field, PlateAt(k), observer);
        PlateAt(k).ReflectHField(*field, Incident(k), Reflected(k));
        path.TransmitHField(*field, k + 1);
    }
    return field.Take();
}

void RPMultiRayNF::PrintLabel(const ElecField& field) const {
    PrintLabelLine("MULTIRP(%i              )  ", order_, 0, 0, field);
}

}  // namespace orvo
