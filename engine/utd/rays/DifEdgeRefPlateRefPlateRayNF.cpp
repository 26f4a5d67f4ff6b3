// The field is diffracted to the observer's image behind both plates, so
// that spreading and phase cover the whole unfolded path; each reflection
// then mirrors it one plate nearer the observer and weights it by that
// plate's coefficients (EdgePathSteps.h). The corner fields take the same
// steps from their corners, each at its own reflection points.
#include "DifEdgeRefPlateRefPlateRayNF.h"

#include "EMSource.h"
#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// Consecutive points of the path nearer than this (wavelengths) give no
// path.
constexpr double kMinSpacing = 0.001;
constexpr double kShadowOffset = 1e-4;
// How far (wavelengths) the sections of a corner's path in the other order
// stop short of the plates they meet there (the shadow test takes the
// plates by the edge path's order).
constexpr double kOffPlane = 1e-4;

}  // namespace

DifEdgeRefPlateRefPlateRayNF::DifEdgeRefPlateRefPlateRayNF(double frequency, int cornerDiffraction)
    : EdgeReflectionRay(frequency, 3, 0, cornerDiffraction) {
    HandOverAtUprightEnds(true);
}

Vector3 DifEdgeRefPlateRefPlateRayNF::FirstImage(const Vector3& observer) const {
    return second_->MirrorPoint(observer);
}

Vector3 DifEdgeRefPlateRefPlateRayNF::SecondImage(const Vector3& observer) const {
    return reflectingPlate_->MirrorPoint(FirstImage(observer));
}

int DifEdgeRefPlateRefPlateRayNF::FindPaths(const Plate& edgePlate, int edgeNumber,
                                            const Plate& first, const Plate& second,
                                            const Vector3& source, const Vector3& observer,
                                            double radius) {
    second_ = &second;
    if (!TakeEdge(edgePlate, edgeNumber, first, radius) || source == observer) return 0;
    handOverEnd_ = HandOverEndBeside(first, &second);
    const Vector3 image1 = FirstImage(observer);
    const Vector3 image2 = SecondImage(observer);
    Vector3 d;
    Vector3 r1;
    Vector3 r2;
    if (!FindDiffractionPoint(source, image2, nullptr, d, handOverEnd_)) return 0;
    // The path reflecting before the edge on the plate it stands upright on
    // (the reflection, diffraction and reflection beyond that end) decides
    // by its own Keller point which of the two carries the edge's field.
    if (handOverEnd_ != 0) {
        const bool onFirst = HandOverEnd(first) != 0;
        const Plate& upright = onFirst ? first : second;
        const Plate& other = onFirst ? second : first;
        if (!FollowMirroredHandOver(handOverEnd_, upright.MirrorPoint(source),
                                    other.MirrorPoint(observer), d)) {
            return 0;
        }
    }
    // Where the edge path's first reflection misses that plate beyond its
    // rim, its corners still reflect on both plates wherever their own
    // reflection points lie on them: the path then carries those corner
    // fields alone, through the planes' crossings, which only the shadow
    // test reads (the reverse of the reflections before the edge).
    edgeReflects_ = FindReflectionPoint(d, image2, r1);
    if (edgeReflects_) {
        if (!ReflectsBesideFold(second, first, r1, image1, r2) ||
            !ConsecutivelyApart({r2, observer}, kMinSpacing)) {
            return 0;
        }
    } else {
        if (!MissesBeyondRim(d, image2)) return 0;
        r1 = PlaneCrossing(first, d, image2);
        r2 = PlaneCrossing(second, r1, image1);
        onEdge_ = 0;
    }
    for (int corner = 1; corner <= 2; ++corner) {
        cornerReflects_[static_cast<std::size_t>(corner - 1)] =
            edgeReflects_ || CornerReflectsOnBoth(corner, observer);
    }
    if (!cornerReflects_[0] && !cornerReflects_[1]) return 0;
    CopyEdge(source, image2);
    // A wedge without exterior (n = 0) is an edge whose own face lies on a
    // coplanar plate's face, seen along that plane: from off the plane the
    // same faces make a flat wedge (n = 1) that diffracts nothing.
    if (!(edge_.N() > 0.0)) return 0;
    // A first plate joined to the edge's plate reflects the wave that runs
    // along the edge's plate's face into their fold: the path carries it
    // whole by the plain test, and where the path comes to leave on the
    // other side of the plane it ends, as the paths there take over.
    if (edgePlate.IsJoinedTo(first)) {
        grazing_.Clear();
    } else {
        PassFarRim(d, image2, &first);
    }
    RayPath& path = *GetPath(1);
    for (const Vector3& p : {source, d, r1, r2, observer}) path.AddPoint(p);
    SetPathCount(1);
    swappedCorner_ = {false, false};
    if (cornerDiffraction_ != 0) {
        // A corner in the first plate's plane reflects at itself, where its
        // path is the single diffraction's reflected on the second plate,
        // whose corner fields go with the edge path's: so does its own. On
        // plates at a right angle the two mirrorings commute, and a corner
        // whose path in the edge path's order misses the plates takes the
        // other order where that one meets both on the plates (as the
        // reverse, the two reflections before the edge, does).
        const bool swaps = CornersSwapAtRightAngle(first, second);
        for (int corner = 1; corner <= 2; ++corner) {
            const Vector3 q = edge_.GetEndPoint(corner);
            Vector3 onFirst = PlaneCrossing(first, q, image2);
            const bool inPlane = onFirst.Distance(q) < kMinSpacing;
            Vector3 onSecond = PlaneCrossing(second, onFirst, image1);
            bool& swapped = swappedCorner_[static_cast<std::size_t>(corner - 1)];
            Vector3 swappedOnSecond;
            Vector3 swappedOnFirst;
            swapped = swaps && !inPlane &&
                      (first.Contains(onFirst) == 0 || second.Contains(onSecond) == 0) &&
                      ReflectsInTurn(second, first, q, observer, swappedOnSecond, swappedOnFirst);
            if (swapped) {
                onFirst = swappedOnSecond;
                onSecond = swappedOnFirst;
            }
            RayPath& cornerPath = *GetPath(corner + 1);
            for (const Vector3& p : {source, inPlane ? d : q, inPlane ? r1 : onFirst,
                                     inPlane ? r2 : onSecond, observer}) {
                cornerPath.AddPoint(p);
            }
        }
        SetPathCount(3);
    }
    SetFound(1);
    return 1;
}

bool DifEdgeRefPlateRefPlateRayNF::CornerReflectsOnBoth(int corner, const Vector3& observer) const {
    Vector3 onFirst;
    Vector3 onSecond;
    return ReflectsFrom(*reflectingPlate_, taken_->GetEndPoint(corner), SecondImage(observer),
                        onFirst) &&
           ReflectsFrom(*second_, onFirst, FirstImage(observer), onSecond);
}

Line DifEdgeRefPlateRefPlateRayNF::GetSection(int i, int s, int displaced) const {
    if (i >= 2 && i <= PathCount() && swappedCorner_[static_cast<std::size_t>(i - 2)] &&
        (s == 2 || s == 4)) {
        // The corner's path in the other order: its second section ends,
        // and its last starts, kOffPlane short of the plate it meets there.
        const RayPath& path = *GetPath(i);
        Vector3 start = path.GetPoint(s);
        Vector3 end = path.GetPoint(s + 1);
        if (s == 2 && displaced != 0) edge_.Displace(start, kShadowOffset);
        const Vector3 shortBy = (end - start) * (kOffPlane / end.Distance(start));
        return s == 2 ? Line(start, end - shortBy) : Line(start + shortBy, end);
    }
    if (i < 1 || i > PathCount() || s < 1 || s > 3) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(i);
    const Vector3 reflection = i == 1 ? ShadowReflectionPoint(path.GetPoint(3)) : path.GetPoint(3);
    if (s == 3) return Line(reflection, path.GetPoint(4));
    Vector3 d = path.GetPoint(2);
    if (displaced != 0) edge_.Displace(d, kShadowOffset);
    if (displaced != 0 && i > 1) MoveOffUprightPlates(d, {reflectingPlate_, second_});
    return s == 1 ? Line(path.GetPoint(1), d) : Line(d, reflection);
}

int DifEdgeRefPlateRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    if (s == 2 && grazing_.Passes(plate)) return 1;
    return TouchesSection({&plate == edgePlate_ && edge_.InteriorAngle() == 0.0,
                           &plate == reflectingPlate_, &plate == second_},
                          s);
}

bool DifEdgeRefPlateRefPlateRayNF::CornerAdds(int corner) const {
    return corner != handOverEnd_ && cornerReflects_[static_cast<std::size_t>(corner - 1)] &&
           corner + 1 <= PathCount() && GetPath(corner + 1)->IsValid() != 0;
}

void DifEdgeRefPlateRefPlateRayNF::ReflectTwice(ElecField& field, const Vector3& point,
                                                const Vector3& observer) const {
    const Vector3 image1 = FirstImage(observer);
    const Vector3 image2 = SecondImage(observer);
    const Vector3 r1 = PlaneCrossing(*reflectingPlate_, point, image2);
    const Vector3 r2 = PlaneCrossing(*second_, r1, image1);
    ReflectFormedImage(*reflectingPlate_, field, image2, point, r1, r2);
    ReflectFormedImage(*second_, field, image1, r1, r2, observer);
}

void DifEdgeRefPlateRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    if (path.IsValid() == 0) {
        e = source.GetElecField();
        h = source.GetMagneticField();
        return;
    }
    const Vector3 d = path.GetPoint(2);
    const Vector3 r1 = path.GetPoint(3);
    const Vector3 r2 = path.GetPoint(4);
    const Vector3 p2 = path.GetPoint(5);
    const bool corners = cornerDiffraction_ != 0;
    const Complex share(EndJoinShare(), 0.0);
    // Diffracted to the observer's image behind both plates, then reflected
    // on each towards the observer.
    EdgeIncidence incidence(source, edge_, path, SecondImage(p2), ObservationRadius(), onEdge_ != 0,
                            corners, false);
    ElecField& field = incidence.Main();
    incidence.Diffract(edge_, 0, cornerDiffraction_, onEdge_);
    field.Multiply(share * grazing_.Share(0));
    path.TransmitEField(field, nullptr, 2);
    ReflectFormedImage(*reflectingPlate_, field, SecondImage(p2), d, r1, r2);
    path.TransmitEField(field, nullptr, 3);
    ReflectFormedImage(*second_, field, FirstImage(p2), r1, r2, p2);
    for (int corner = 1; corner <= 2 && corners; ++corner) {
        if (!CornerAdds(corner)) continue;
        ElecField& diffracted = corner == 1 ? *incidence.Start() : *incidence.End();
        diffracted.Multiply(share * grazing_.Share(corner));
        ReflectTwice(diffracted, edge_.GetEndPoint(corner), p2);
        field.Add(diffracted);
    }
    path.TransmitEField(field, nullptr, 4);
    h = PathHField(source, field, 1);
    e = incidence.TakeMain();
}

}  // namespace orvo
