#include "EdgeReflectionRay.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "EdgePathSteps.h"
#include "FoldRimPassage.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The diffraction point nearer than this (wavelengths) to either end of the
// ray it lies on, or to the reflection point, gives no path.
constexpr double kMinRayLength = 0.001;
// A corner this near (wavelengths) to an edge's end is that end.
constexpr double kSameCorner = 1e-6;
// An edge within this angle (radians) of the reflecting plate's normal
// stands upright on it: its mirror image continues it beyond the end. It is
// the angle within which a fold of two plates is a right angle (the image-
// corner tolerance of pi/2, the wider of the edge's and the plate's), so
// that the plates of a corner typed to a few decimals join as those of the
// exact corner do.
double UprightAngle(const Edge& edge, const Plate& plate) {
    return 0.5 * PI * std::max(edge.ImageCornerTolerance(), plate.ImageCornerTolerance());
}
// 1 - cos(UprightAngle), as angle^2 / 2: the next term, angle^4 / 24, is
// 1e-6 of it or less.
double StraightJoin(const Edge& edge, const Plate& plate) {
    const double upright = UprightAngle(edge, plate);
    return 0.5 * upright * upright;
}
// True when the planes of first and second meet at a right angle within
// tolerance (a share of pi/2).
bool MeetAtRightAngle(const Plate& first, const Plate& second, double tolerance) {
    return std::fabs(first.Normal().Dot(second.Normal())) <= std::sin(0.5 * PI * tolerance);
}
// An edge this near (sine) to the reflecting plate's plane lies in it.
constexpr double kInPlane = 1e-6;
// How far (wavelengths) a reflection at a corner moves into the reflecting
// plate for the shadow tests, as a diffraction point moves off its edge.
constexpr double kShadowInset = 1e-4;

}  // namespace

EdgeReflectionRay::EdgeReflectionRay(double frequency, unsigned pathCount, int slopeDiffraction,
                                     int cornerDiffraction)
    : MultiBounceRay(frequency, pathCount),
      cornerDiffraction_(cornerDiffraction),
      slopeDiffraction_(slopeDiffraction) {}

bool EdgeReflectionRay::TakeEdge(const Plate& edgePlate, int edgeNumber,
                                 const Plate& reflectingPlate, double radius) {
    Reset();
    edgePlate_ = &edgePlate;
    reflectingPlate_ = &reflectingPlate;
    edgeNumber_ = edgeNumber;
    SetObservationRadius(radius);
    onEdge_ = 1;
    reflectsAtEnd_ = false;
    rimShare_ = Complex(1.0, 0.0);
    cornerShares_.fill(Complex(1.0, 0.0));
    taken_ = edgePlate.GetSide(edgeNumber);
    return taken_ != nullptr && taken_->IsActive();
}

bool EdgeReflectionRay::TakePathShare(int i, const Complex& share) {
    if (i < 2 || i > 3) return false;
    cornerShares_[static_cast<std::size_t>(i - 2)] = share;
    return true;
}

Complex EdgeReflectionRay::CornerShare(int corner) const {
    return GetPath(1)->IsValid() != 0 ? Complex(1.0, 0.0)
                                      : cornerShares_[static_cast<std::size_t>(corner - 1)];
}

bool EdgeReflectionRay::FindDiffractionPoint(const Vector3& from, const Vector3& to,
                                             const Plate* refusedCorners, Vector3& d,
                                             int mirroredEnd) {
    const Vector3 keller = taken_->KellerPoint(from, to);
    d = keller;
    end_ = NearerEnd(*taken_, keller);
    if (!taken_->InBox(keller)) {
        onEdge_ = 0;
        const bool mirrored =
            mirroredEnd != 0 && end_.Distance(taken_->GetEndPoint(mirroredEnd)) <= kSameCorner;
        if (cornerDiffraction_ == 0 && !mirrored) return false;
        d = end_;
        if (refusedCorners != nullptr && refusedCorners->IsCorner(d) != 0) return false;
        taken_->DisplaceAlongEdge(d);
    }
    if (keller.Distance(from) < kMinRayLength || keller.Distance(to) < kMinRayLength) return false;
    return true;
}

void EdgeReflectionRay::MoveOffUprightPlates(Vector3& corner,
                                             std::initializer_list<const Plate*> plates) const {
    for (const Plate* plate : plates) {
        if (plate != nullptr && StandsUpright(*taken_, *plate)) {
            taken_->DisplaceAlongEdge(corner);
            return;
        }
    }
}

void EdgeReflectionRay::CopyEdge(const Vector3& from, const Vector3& to) {
    edge_.CopyWedge(*taken_);
    edge_.ComputeWedgeNormals(from, to);
}

void EdgeReflectionRay::PassFarRim(const Vector3& d, const Vector3& target, const Plate* through) {
    grazing_.Find(*edgePlate_, edgeNumber_, edge_.InteriorAngle() == 0.0, d, target, through);
}

bool EdgeReflectionRay::FindReflectionPoint(const Vector3& d, const Vector3& image,
                                            Vector3& reflection, bool passFoldRim,
                                            bool farObserver) {
    // Where the edge ends at a corner of the reflecting plate (plates joined
    // at an angle, the ray arriving between them), the reflection points of
    // the Keller points nearing that end run into it: the path keeps its
    // reflection point however near the diffraction point it comes, and the
    // path through the end reflects at the end itself, so that the corner
    // fields carry the edge's field on beyond the end as they do elsewhere.
    // Where the edge stands upright on the reflecting plate, its image
    // continues it: the diffraction after the reflection takes over there;
    // an edge in the reflecting plate's plane is reflected on everywhere.
    const bool cornerJoin = reflectingPlate_->IsCorner(end_) != 0 && FacesImage(d, image) &&
                            ArrivesBesideReflectingPlate(image) && JoinsAtAnAngle();
    reflectsAtEnd_ = onEdge_ == 0 && cornerJoin;
    if (reflectsAtEnd_) {
        reflection = end_;
        return true;
    }
    // Beside the end of an upright join the reflection point leaves the
    // plate where the Keller point leaves the edge, and the path over the
    // edge's image carries the field on: the rim passes it by the knife
    // edge on either side.
    if (passFoldRim && onEdge_ != 0 && reflectingPlate_->IsCorner(end_) != 0 &&
        UprightDepth() > 0.0 &&
        FoldRimPassage(*reflectingPlate_, *edgePlate_, end_, IntoEdge(), UprightDepth(), d, image,
                       reflection, rimShare_)) {
        // Seen from the far zone, the diffraction and reflection points reach
        // the corner together in the one direction where the path hands the
        // field on to its image path, as the double reflection through the
        // corner starts or stops: the path keeps its reflection however near,
        // so that the hand-over falls on that direction. Near observers keep
        // the least ray length: a wire on the join puts both points at the
        // corner for every pair of its segments.
        return d.Distance(reflection) >= kMinRayLength ||
               (farObserver && d.Distance(reflection) > 0.0);
    }
    rimShare_ = Complex(1.0, 0.0);
    return reflectingPlate_->IntersectLine(Line(d, image), reflection) != 0 &&
           (cornerJoin || d.Distance(reflection) >= kMinRayLength ||
            (uprightHandOver_ && StandsUpright(*taken_, *reflectingPlate_)));
}

int EdgeReflectionRay::HandOverEnd(const Plate& plate) const {
    return uprightHandOver_ ? UprightEnd(*taken_, plate) : 0;
}

int EdgeReflectionRay::HandOverEndBeside(const Plate& next, const Plate* other) const {
    const int end = HandOverEnd(next);
    if (end != 0 || other == nullptr || !SwapAtRightAngle(next, *other)) return end;
    return HandOverEnd(*other);
}

bool EdgeReflectionRay::SwapAtRightAngle(const Plate& first, const Plate& second) {
    return MeetAtRightAngle(first, second,
                            std::max(first.ImageCornerTolerance(), second.ImageCornerTolerance()));
}

bool EdgeReflectionRay::CornersSwapAtRightAngle(const Plate& first, const Plate& second) {
    return MeetAtRightAngle(first, second, Edge::kImageCornerTolerance);
}

int EdgeReflectionRay::UprightEnd(const Edge& edge, const Plate& plate) {
    if (!StandsUpright(edge, plate)) return 0;
    for (int corner = 1; corner <= 2; ++corner) {
        const Vector3 end = edge.GetEndPoint(corner);
        if (plate.Contains(end) != 0 && plate.IsOnEdge(end) == 0 && plate.IsCorner(end) == 0) {
            return corner;
        }
    }
    return 0;
}

bool EdgeReflectionRay::PastHandOverEnd(int end, const Vector3& keller) const {
    const Vector3 endPoint = taken_->GetEndPoint(end);
    return keller.Distance(endPoint) <= kSameCorner ||
           (!taken_->InBox(keller) && NearerEnd(*taken_, keller).Distance(endPoint) <= kSameCorner);
}

bool EdgeReflectionRay::PassEndToImage(int end, Vector3& d) {
    if (onEdge_ == 0 || !PastHandOverEnd(end, d)) return true;
    if (cornerDiffraction_ == 0) return false;
    onEdge_ = 0;
    end_ = taken_->GetEndPoint(end);
    d = end_;
    taken_->DisplaceAlongEdge(d);
    return true;
}

bool EdgeReflectionRay::FollowMirroredHandOver(int end, const Vector3& mirroredFrom,
                                               const Vector3& to, Vector3& d) {
    const Vector3 endPoint = taken_->GetEndPoint(end);
    if (onEdge_ == 0 && end_.Distance(endPoint) > kSameCorner) return true;
    const bool carries = PastHandOverEnd(end, taken_->KellerPoint(mirroredFrom, to));
    // A Keller point of its own at the end itself would put the reflection
    // there too, on the plate's plane: the path then diffracts a hair up
    // the edge, as it does when its own point lies beyond the end.
    if (carries == (onEdge_ != 0) && (!carries || d.Distance(endPoint) > kSameCorner)) {
        return carries || cornerDiffraction_ != 0;
    }
    if (!carries && cornerDiffraction_ == 0) return false;
    onEdge_ = carries ? 1 : 0;
    end_ = endPoint;
    d = endPoint;
    taken_->DisplaceAlongEdge(d);
    return true;
}

bool EdgeReflectionRay::StandsUpright(const Edge& edge, const Plate& plate) {
    return std::fabs(edge.Direction().Dot(plate.Normal())) >= 1.0 - StraightJoin(edge, plate);
}

Vector3 EdgeReflectionRay::IntoReflectingPlate() const {
    const Plate& plate = *reflectingPlate_;
    const int count = plate.EdgeCount();
    for (int i = 1; i <= count; ++i) {
        const Edge& side = *plate.GetSide(i);
        if (side.Start().Distance(end_) > kSameCorner) continue;
        const Edge& before = *plate.GetSide(i == 1 ? count : i - 1);
        return ((side.End() - end_).Normalized() + (before.Start() - end_).Normalized())
            .Normalized();
    }
    return Vector3(0.0, 0.0, 0.0);
}

bool EdgeReflectionRay::ArrivesBesideReflectingPlate(const Vector3& image) const {
    const Vector3 arrival = end_ - reflectingPlate_->MirrorPoint(image);
    const Vector3& normal = edgePlate_->Normal();
    return normal.Dot(arrival) * normal.Dot(IntoReflectingPlate()) < 0.0;
}

Vector3 EdgeReflectionRay::ShadowReflectionPoint(const Vector3& reflection) const {
    return reflectsAtEnd_ ? end_ + IntoReflectingPlate() * kShadowInset : reflection;
}

bool EdgeReflectionRay::JoinsAtAnAngle() const {
    const double along = std::fabs(taken_->Direction().Dot(reflectingPlate_->Normal()));
    return along > kInPlane && along < 1.0 - StraightJoin(*taken_, *reflectingPlate_);
}

Vector3 EdgeReflectionRay::IntoEdge() const {
    return taken_->Start().Distance(end_) < kSameCorner ? taken_->Direction()
                                                         : -taken_->Direction();
}

double EdgeReflectionRay::UprightDepth() const {
    const double along = std::fabs(taken_->Direction().Dot(reflectingPlate_->Normal()));
    return std::clamp(
        2.0 - std::acos(std::min(1.0, along)) / UprightAngle(*taken_, *reflectingPlate_), 0.0, 1.0);
}

double EdgeReflectionRay::EndJoinShare() const {
    if (!reflectsAtEnd_) return 1.0;
    const double along = std::fabs(taken_->Direction().Dot(reflectingPlate_->Normal()));
    const double fromUpright = std::acos(std::min(1.0, along));
    return std::min(1.0,
                    std::max(0.0, fromUpright / UprightAngle(*taken_, *reflectingPlate_) - 1.0));
}

bool EdgeReflectionRay::FacesImage(const Vector3& d, const Vector3& image) const {
    const Vector3& normal = reflectingPlate_->Normal();
    const Vector3& onPlane = reflectingPlate_->GetSide(1)->Start();
    return normal.Dot(d - onPlane) * normal.Dot(image - onPlane) < 0.0;
}

bool EdgeReflectionRay::MissesBeyondRim(const Vector3& d, const Vector3& image) const {
    Vector3 crossing;
    if (cornerDiffraction_ == 0 || reflectsAtEnd_ || !FacesImage(d, image) ||
        reflectingPlate_->IntersectLine(Line(d, image), crossing) != 0) {
        return false;
    }
    for (int corner = 1; corner <= 2; ++corner) {
        const Vector3 end = taken_->GetEndPoint(corner);
        if (reflectingPlate_->IsCorner(end) != 0 || reflectingPlate_->IsOnEdge(end) != 0) {
            return false;
        }
    }
    return true;
}

bool EdgeReflectionRay::ReflectsInTurn(const Plate& p, const Plate& r, const Vector3& from,
                                       const Vector3& to, Vector3& onP, Vector3& onR) {
    const Vector3 pImage = p.MirrorPoint(from);
    onR = PlaneCrossing(r, to, r.MirrorPoint(pImage));
    onP = PlaneCrossing(p, onR, pImage);
    return p.Contains(onP) != 0 && r.Contains(onR) != 0;
}

bool EdgeReflectionRay::ReflectsFrom(const Plate& plate, const Vector3& q, const Vector3& image,
                                     Vector3& point) {
    return plate.IntersectLine(Line(q, image), point) != 0 && point.Distance(q) >= kMinRayLength;
}

bool EdgeReflectionRay::ReflectsBesideFold(const Plate& plate, const Plate& other, const Vector3& q,
                                           const Vector3& image, Vector3& point) {
    return plate.IntersectLine(Line(q, image), point) != 0 &&
           (point.Distance(q) >= kMinRayLength || SwapAtRightAngle(plate, other));
}

int EdgeReflectionRay::UsesPlateInTurn(const Plate& plate, int s, const Plate* first,
                                       const Plate* second, const char* rayName) const {
    if (s < 1 || s > 3) {
        ReportError(rayName, "UsesPlate sectionNo = %i", s);
        return 0;
    }
    return TouchesSection({&plate == first, &plate == second}, s);
}

void EdgeReflectionRay::PrintLabelLines(const char* edgeFormat, const char* cornerFormat, int a,
                                        int b, int c, const ElecField& edgeField,
                                        const ElecField& cornerField) const {
    if (onEdge_ != 0) PrintLabelLine(edgeFormat, a, b, c, edgeField);
    if (cornerDiffraction_ != 0) PrintLabelLine(cornerFormat, a, b, c, cornerField);
}

}  // namespace orvo
