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

}  // namespace

bool FoldReflectionPassage(const Plate& reflecting, const Plate& joined, bool bothFaces,
                           const Vector3& from, const Vector3& to, Vector3& crossing,
                           Complex& share) {
    const Edge* fold = bothFaces ? SharedSide(reflecting, joined) : nullptr;
    if (fold == nullptr || fold->IsActive() ||
        !CrossesPlane(reflecting, from, to - from, crossing)) {
        return false;
    }
    const Vector3 inward = IntoPlate(reflecting, *fold, fold->Start());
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
