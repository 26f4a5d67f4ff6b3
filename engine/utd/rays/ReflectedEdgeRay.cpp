// The incident field of the edge is the field of the radiator's mirror image
// in the reflecting plates (ImageFields.h), read at the mirror point of each
// point the edge diffracts from, so the radiator is never moved. That field
// travels along the incident section extended, so the transparent plates
// the incident section crosses act on it before it is mirrored; each
// reflection weights it in its image's frame, and the edge then diffracts
// it as the field of a source at the last image.
#include "ReflectedEdgeRay.h"

#include "Constants.h"
#include "EMSource.h"
#include "Edge.h"
#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr double kShadowOffset = 1e-4;
// Consecutive reflection points nearer than this (wavelengths) give no
// path, as a reflection point that near the diffraction point does.
constexpr double kMinBounceDistance = 0.001;

}  // namespace

ReflectedEdgeRay::ReflectedEdgeRay(double frequency, int slopeDiffraction, int cornerDiffraction,
                                   const char* name)
    : EdgeReflectionRay(frequency, 3, slopeDiffraction, cornerDiffraction), name_(name) {}

Vector3 ReflectedEdgeRay::Image(int k, const Vector3& radiator) const {
    Vector3 image = radiator;
    for (int j = 1; j <= k; ++j) image = ReflectingAt(j).MirrorPoint(image);
    return image;
}

int ReflectedEdgeRay::FindReflectedPath(const Plate* const* reflecting, int count,
                                        const Plate& edgePlate, int edgeNumber,
                                        const Vector3& source, const Vector3& observer,
                                        double radius, const Plate* after) {
    count_ = count;
    after_ = after;
    for (int k = 0; k < count; ++k) reflecting_[static_cast<std::size_t>(k)] = reflecting[k];
    if (!TakeEdge(edgePlate, edgeNumber, ReflectingAt(count), radius)) return 0;
    target_ = after != nullptr ? after->MirrorPoint(observer) : observer;
    const Vector3 image = Image(count, source);
    Vector3 d;
    std::array<Vector3, kMaxReflections> reflections;
    Vector3& last = reflections[static_cast<std::size_t>(count - 1)];
    handOverEnd_ = HandOverEndOfPath();
    otherHandOverEnd_ = after != nullptr && handOverBothSides_
                            ? HandOverEnd(handOverBefore_ ? *after : ReflectingAt(count))
                            : 0;
    // The hand-over ends on the plate reflecting just before the edge and
    // on the one after it: a Keller point within a hair of the first goes
    // to the path on the edge's image, and at the second the path before
    // the edge on that plate decides, so that one path carries it.
    const int beforeEnd = after == nullptr || handOverBefore_ ? handOverEnd_ : otherHandOverEnd_;
    const int afterEnd = after == nullptr ? 0 : handOverBefore_ ? otherHandOverEnd_ : handOverEnd_;
    if (!FindDiffractionPoint(image, target_, handOverEnd_ != 0 ? nullptr : after, d, afterEnd)) {
        return 0;
    }
    if (beforeEnd != 0 && !PassEndToImage(beforeEnd, d)) return 0;
    if (afterEnd != 0 &&
        !FollowMirroredHandOver(afterEnd, after->MirrorPoint(image), observer, d)) {
        return 0;
    }
    // Where the edge path's reflection before the edge misses that plate,
    // its corners still reflect on it wherever their own reflection points
    // lie on it: the path then carries those corner fields alone, as it does
    // past a plate after the edge (the same path taken backwards).
    edgeReflectsBefore_ = FindReflectionPoint(d, image, last, count == 1 && after == nullptr,
                                              GetFarZone().IsObserver(observer));
    if (!edgeReflectsBefore_) {
        if (!MissesBeyondRim(d, image)) return 0;
        last = PlaneCrossing(ReflectingAt(count), d, image);
        onEdge_ = 0;
    }
    Vector3 afterPoint;
    // Where the edge path's reflection after the edge misses that plate, its
    // corners still reflect on it wherever their own reflection points lie
    // on it: the path then carries those corner fields alone.
    const bool edgeReflectsAfter =
        after == nullptr || after->IntersectLine(Line(d, target_), afterPoint) != 0;
    if (!edgeReflectsAfter) {
        if (cornerDiffraction_ == 0) return 0;
        afterPoint = PlaneCrossing(*after, d, target_);
        onEdge_ = 0;
    }
    // With the upright hand-over on, an edge upright on the plate after it
    // keeps that reflection however near it comes.
    if (after != nullptr && afterPoint.Distance(d) < kMinBounceDistance &&
        !(uprightHandOver_ && StandsUpright(*taken_, *after))) {
        return 0;
    }
    for (int corner = 1; corner <= 2; ++corner) {
        cornerReflects_[static_cast<std::size_t>(corner - 1)] =
            (edgeReflectsBefore_ || ReflectsBeforeEdge(corner, source)) &&
            (edgeReflectsAfter || ReflectsAfterEdge(corner));
    }
    if (!cornerReflects_[0] && !cornerReflects_[1]) return 0;
    // The earlier reflection points, traced back from the last (where the
    // last misses its plate, the planes' crossings, which only the shadow
    // test reads).
    for (int k = count - 1; k >= 1; --k) {
        const Vector3& next = reflections[static_cast<std::size_t>(k)];
        Vector3& point = reflections[static_cast<std::size_t>(k - 1)];
        if (!edgeReflectsBefore_) {
            point = PlaneCrossing(ReflectingAt(k), next, Image(k, source));
        } else if (!ReflectsBesideFold(ReflectingAt(k), ReflectingAt(k + 1), next, Image(k, source),
                                       point)) {
            return 0;
        }
    }
    CopyEdge(image, target_);
    PassFarRim(d, target_, nullptr);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    for (int k = 0; k < count; ++k) path.AddPoint(reflections[static_cast<std::size_t>(k)]);
    path.AddPoint(d);
    if (after != nullptr) path.AddPoint(afterPoint);
    path.AddPoint(observer);
    SetPathCount(1);
    if (cornerDiffraction_ != 0) {
        // The corner paths meet the plates' planes where the rays from the
        // images to the corner, and from the corner to the target, do; only
        // the shadow test reads them.
        for (int corner = 1; corner <= 2; ++corner) {
            const Vector3 q = edge_.GetEndPoint(corner);
            Vector3 next = q;
            for (int k = count; k >= 1; --k) {
                next = PlaneCrossing(ReflectingAt(k), next, Image(k, source));
                reflections[static_cast<std::size_t>(k - 1)] = next;
            }
            RayPath& cornerPath = *GetPath(corner + 1);
            cornerPath.AddPoint(source);
            for (int k = 0; k < count; ++k) {
                cornerPath.AddPoint(reflections[static_cast<std::size_t>(k)]);
            }
            cornerPath.AddPoint(q);
            if (after != nullptr) cornerPath.AddPoint(PlaneCrossing(*after, q, target_));
            cornerPath.AddPoint(observer);
        }
        SetPathCount(3);
    }
    SetFound(1);
    return 1;
}

Line ReflectedEdgeRay::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || i < 1 || i > PathCount()) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(i);
    // The last reflection point as the shadow tests take it.
    const Vector3 reflection = ShadowReflectionPoint(GetPath(1)->GetPoint(count_ + 1));
    if (s == 1) {
        return Line(path.GetPoint(1),
                    count_ == 1 && (i == 1 || edgeReflectsBefore_) ? reflection : path.GetPoint(2));
    }
    if (s == count_) return Line(path.GetPoint(s), i == 1 ? reflection : path.GetPoint(s + 1));
    if (s < count_ || s > count_ + 2) return Line(path.GetPoint(s), path.GetPoint(s + 1));
    Vector3 d = path.GetPoint(count_ + 2);
    edge_.Displace(d, kShadowOffset);
    if (i > 1) {
        MoveOffUprightPlates(d, {reflecting_[0], count_ == 2 ? reflecting_[1] : nullptr, after_});
    }
    return s == count_ + 1 ? Line(i == 1 ? reflection : path.GetPoint(count_ + 1), d)
                           : Line(d, path.GetPoint(count_ + 3));
}

int ReflectedEdgeRay::UsesPlate(const Plate& plate, int s) const {
    if (s < 1 || s > SectionsOfPath()) {
        ReportError(name_, "UsesPlate sectionNo = %i", s);
        return 0;
    }
    // Interaction k lies between sections k and k + 1: the reflections,
    // then the edge's plate, then the plate after the edge.
    const int k = &plate == edgePlate_ ? count_ + 1 : 0;
    if (k != 0 && (s == k || s == k + 1)) return 1;
    if (&plate == after_ && (s == count_ + 2 || s == count_ + 3)) return 1;
    if (s == count_ + 2 && grazing_.Passes(plate)) return 1;
    for (int j = 1; j <= count_; ++j) {
        if (&ReflectingAt(j) == &plate && (s == j || s == j + 1)) return 1;
    }
    return 0;
}

ElecField* ReflectedEdgeRay::ImageField(EMSource& source, const Vector3& point, int i,
                                        bool slope) const {
    const RayPath& path = *GetPath(i);
    const Vector3 p1 = path.GetPoint(1);
    // frames[k]: point in the frame of image k (frames[count] the point
    // itself, frames[0] its mirror image through every plate).
    std::array<Vector3, kMaxReflections + 1> frames;
    frames[static_cast<std::size_t>(count_)] = point;
    for (int k = count_; k >= 1; --k) {
        frames[static_cast<std::size_t>(k - 1)] =
            ReflectingAt(k).MirrorPoint(frames[static_cast<std::size_t>(k)]);
    }
    const Vector3& unfolded = frames[0];
    ElecField* field = nullptr;
    if (slope) {
        Vector3 oFaceNormal;
        Vector3 nFaceNormal;
        edge_.WedgeNormals(oFaceNormal, nFaceNormal);
        Vector3 faceVector = edge_.IlluminatedFace();
        for (int k = count_; k >= 1; --k) {
            oFaceNormal = ReflectingAt(k).MirrorDirection(oFaceNormal);
            faceVector = ReflectingAt(k).MirrorDirection(faceVector);
        }
        field = source.FieldAlong(unfolded, oFaceNormal, faceVector, 0.0);
    } else {
        // The mirrored point lies on the straight ray the path unfolds to.
        const double pathLength = unfolded.Distance(p1) + target_.Distance(point);
        field = UnfoldedIncidentField(source, unfolded, pathLength, ObservationRadius());
    }
    path.TransmitEField(*field, nullptr, 1);
    Vector3 image = p1;
    for (int k = 1; k <= count_; ++k) {
        const Plate& plate = ReflectingAt(k);
        const Vector3 before = image;
        image = plate.MirrorPoint(image);
        const Vector3& target = frames[static_cast<std::size_t>(k)];
        MirrorToImage(*field, plate, target);
        plate.ReflectIncidentEField(*field,
                                    (frames[static_cast<std::size_t>(k - 1)] - before).Normalized(),
                                    (target - image).Normalized());
        path.TransmitEField(*field, nullptr, k + 1);
    }
    return field;
}

int ReflectedEdgeRay::HandOverEndOfPath() const {
    if (after_ != nullptr) return HandOverEnd(handOverBefore_ ? ReflectingAt(count_) : *after_);
    return HandOverEndBeside(ReflectingAt(count_), count_ < 2 ? nullptr : &ReflectingAt(1));
}

ElecField* ReflectedEdgeRay::CornerImageField(EMSource& source, int corner, bool slope) const {
    const int i = corner + 1;
    if (cornerDiffraction_ == 0 || (slope && slopeDiffraction_ == 0) || i > PathCount() ||
        corner == handOverEnd_ || corner == otherHandOverEnd_ || GetPath(i)->IsValid() == 0 ||
        !cornerReflects_[static_cast<std::size_t>(corner - 1)]) {
        return nullptr;
    }
    return ImageField(source, edge_.GetEndPoint(corner), i, slope);
}

bool ReflectedEdgeRay::ReflectsBeforeEdge(int corner, const Vector3& source) const {
    Vector3 next = taken_->GetEndPoint(corner);
    for (int k = count_; k >= 1; --k) {
        Vector3 point;
        if (!ReflectsFrom(ReflectingAt(k), next, Image(k, source), point)) return false;
        next = point;
    }
    return true;
}

bool ReflectedEdgeRay::ReflectsAfterEdge(int corner) const {
    Vector3 crossing;
    return after_->IntersectLine(Line(taken_->GetEndPoint(corner), target_), crossing) != 0;
}

void ReflectedEdgeRay::ReflectAfterEdge(ElecField& field, const Vector3& point) const {
    if (after_ == nullptr) return;
    const Vector3 observer = GetPath(1)->GetPoint(count_ + 4);
    ReflectFormedImage(*after_, field, target_, point, PlaneCrossing(*after_, point, target_),
                       observer);
}

void ReflectedEdgeRay::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const bool edgeOpen = path.IsValid() != 0;
    LentField<ElecField> startField(
        edgeOpen || CarriesCornersAlone() ? CornerImageField(source, 1, false) : nullptr);
    LentField<ElecField> endField(
        edgeOpen || CarriesCornersAlone() ? CornerImageField(source, 2, false) : nullptr);
    if (!edgeOpen && startField.operator->() == nullptr && endField.operator->() == nullptr) {
        e = source.GetElecField();
        h = source.GetMagneticField();
        return;
    }
    const Vector3 image = Image(count_, path.GetPoint(1));
    const Vector3 d = path.GetPoint(count_ + 2);
    LentField<ElecField> field(ImageField(source, d, 1, false));
    LentField<ElecField> slope(slopeDiffraction_ != 0 ? ImageField(source, d, 1, true) : nullptr);
    LentField<ElecField> startSlope(CornerImageField(source, 1, true));
    LentField<ElecField> endSlope(CornerImageField(source, 2, true));
    edge_.DiffractedField(*field, startField.operator->(), endField.operator->(),
                          slope.operator->(), startSlope.operator->(), endSlope.operator->(), image,
                          d, target_, 1, slopeDiffraction_, cornerDiffraction_, onEdge_);
    if (after_ != nullptr) {
        // Reflected as the image of the plate reflection is, the edge's
        // field after it has crossed the plates between.
        path.TransmitEField(*field, nullptr, count_ + 2);
        ReflectAfterEdge(*field, d);
        if (startField.operator->() != nullptr) ReflectAfterEdge(*startField, edge_.Start());
        if (endField.operator->() != nullptr) ReflectAfterEdge(*endField, edge_.End());
    }
    const Complex share = RimShare() * EndJoinShare();
    field->Multiply(edgeOpen ? grazing_.Share(0) * share : Complex());
    if (startField.operator->() != nullptr) {
        startField->Multiply(grazing_.Share(1) * share * CornerShare(1));
    }
    if (endField.operator->() != nullptr) {
        endField->Multiply(grazing_.Share(2) * share * CornerShare(2));
    }
    if (cornerDiffraction_ != 0) {
        const LentField<ElecField> corners(source.GetElecField());
        if (startField.operator->() != nullptr) corners->Add(*startField);
        if (endField.operator->() != nullptr) corners->Add(*endField);
        PrintLabel(*field, *corners);
        field->Add(*corners);
    } else {
        PrintLabel(*field, *field);
    }
    path.TransmitEField(*field, nullptr, SectionsOfPath());
    h = PathHField(source, *field, 1);
    e = field.Take();
}

}  // namespace orvo
