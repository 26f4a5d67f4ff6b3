#include "FoldReflectionPassage.h"

#include <algorithm>
#include <cmath>

#include "Edge.h"
#include "Plate.h"
#include "RimPassage.h"

namespace orvo {

namespace {

// The shortest distance (wavelengths) the knife edge takes for either part
// of the line: nearer the reflecting plane than that, Fresnel's far zone no
// longer holds, and the share goes on from 1/2 at the fold in proportion to
// the line's distance from it.
constexpr double kShortestLeg = 0.25;

// The side of reflecting whose two ends are corners of joined; null when
// the plates share no side.
const Edge* SharedSide(const Plate& reflecting, const Plate& joined) {
    for (int i = 1; i <= reflecting.EdgeCount(); ++i) {
        const Edge* side = reflecting.GetSide(i);
        if (joined.IsCorner(side->Start()) != 0 && joined.IsCorner(side->End()) != 0) return side;
    }
    return nullptr;
}

// The unit vector in reflecting's plane across side towards the plate:
// towards the mean of its corners.
Vector3 IntoPlate(const Plate& reflecting, const Edge& side) {
    Vector3 mean;
    for (int i = 1; i <= reflecting.EdgeCount(); ++i) mean += reflecting.GetSide(i)->Start();
    mean = mean / static_cast<double>(reflecting.EdgeCount());
    const Vector3 inward = reflecting.Normal().Cross(side.Direction()).Normalized();
    return inward.Dot(mean - side.Start()) < 0.0 ? -inward : inward;
}

// The distance of the line through start along the unit vector direction
// from the line through point along the unit vector along, where they pass
// nearest (the distance of start from the second line when they run
// parallel).
double PassingDistance(const Vector3& start, const Vector3& direction, const Vector3& point,
                       const Vector3& along) {
    const Vector3 normal = direction.Cross(along);
    const Vector3 offset = start - point;
    if (normal.Length() > 1e-9) return std::fabs(offset.Dot(normal.Normalized()));
    return (offset - along * offset.Dot(along)).Length();
}

}  // namespace

bool FoldReflectionPassage(const Plate& reflecting, const Plate& joined, bool bothFaces,
                           const Vector3& from, const Vector3& to, Vector3& crossing,
                           Complex& share) {
    const Edge* fold = bothFaces ? SharedSide(reflecting, joined) : nullptr;
    if (fold == nullptr || fold->IsActive() ||
        !CrossesPlane(reflecting, from, to - from, crossing)) {
        return false;
    }
    const Vector3 inward = IntoPlate(reflecting, *fold);
    const double across = (crossing - fold->Start()).Dot(inward);
    // Beyond the fold the crossing mirrored back across it must lie on the
    // plate: the line passes beside the fold, not beyond the plate's other
    // sides.
    const Vector3 onPlate = across < 0.0 ? crossing - inward * (2.0 * across) : crossing;
    if (reflecting.Contains(onPlate) == 0) return false;
    const double s1 = std::max(crossing.Distance(from), kShortestLeg);
    const double s2 = std::max(crossing.Distance(to), kShortestLeg);
    const double w =
        PassingDistance(from, (to - from).Normalized(), fold->Start(), fold->Direction());
    const double nu = std::copysign(w, across) * std::sqrt(2.0 * (s1 + s2) / (s1 * s2));
    if (!(std::fabs(nu) < kRimZone)) return false;
    share = RimZoneShare(nu, std::fabs(nu) / kRimZone);
    // Beyond the fold the line leaves the edge on joined's other face, whose
    // wave is the reflected one's with the opposite sign.
    if (across < 0.0) share = -share;
    return true;
}

}  // namespace orvo
