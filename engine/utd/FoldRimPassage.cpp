#include "FoldRimPassage.h"

#include <algorithm>
#include <cmath>

#include "Edge.h"
#include "Plate.h"
#include "RimPassage.h"

namespace orvo {

namespace {

// A point this near (wavelengths) the corner lies at it: the plate's own
// rim test is undecided there.
constexpr double kAtCorner = 1e-6;
// How far (wavelengths) from the corner the reflection point may lie and
// still pass the rim by the knife edge. The edge runs along the rim's
// reflection boundary, inside its Fresnel zone however far from the corner;
// but away from the corner the double reflection that meets the edge's own
// plate where the edge diffracts takes the first plate's reflection whole,
// and so must the path, so that it jumps by exactly that reflection's field
// where the reflection starts or stops (a wider zone left steps of 0.1 to
// 0.17 dB there at five dipole segments).
constexpr double kCornerZone = 0.1;
// The shortest distance (wavelengths) the knife edge takes for either part
// of the leg: nearer the corner than that, where the reflection and the
// diffraction points lie a fraction of a wavelength apart, Fresnel's far
// zone no longer holds, and the share goes on from 1/2 at the corner in
// proportion to the leg's distance from the rim (rather than its square
// root, which would move it without bound as the corner is reached).
constexpr double kShortestLeg = 0.25;

// The side of reflecting through corner that does not lie in edgePlate's
// plane (of the two meeting there, the one less along that plane); null
// when corner is no corner of reflecting.
const Edge* RimAt(const Plate& reflecting, const Plate& edgePlate, const Vector3& corner) {
    const int count = reflecting.EdgeCount();
    for (int i = 1; i <= count; ++i) {
        const Edge* side = reflecting.GetSide(i);
        if (side->Start().Distance(corner) > kAtCorner) continue;
        const Edge* before = reflecting.GetSide(i == 1 ? count : i - 1);
        const Vector3& normal = edgePlate.Normal();
        return std::fabs(side->Direction().Dot(normal)) > std::fabs(before->Direction().Dot(normal))
                   ? side
                   : before;
    }
    return nullptr;
}

}  // namespace

bool FoldRimPassage(const Plate& reflecting, const Plate& edgePlate, const Vector3& corner,
                    const Vector3& along, double depth, const Vector3& from, const Vector3& to,
                    Vector3& crossing, Complex& share) {
    const Vector3& normal = reflecting.Normal();
    const Vector3 onPlane = reflecting.GetSide(1)->Start();
    // Heights on the edge's side of the plane.
    const double side = along.Dot(normal) > 0.0 ? 1.0 : -1.0;
    const double heightFrom = side * normal.Dot(from - onPlane);
    const double heightTo = side * normal.Dot(to - onPlane);
    const Edge* rim = RimAt(reflecting, edgePlate, corner);
    if (heightFrom < 0.0 || !(heightTo < 0.0) || rim == nullptr) return false;
    crossing = from + (to - from) * (heightFrom / (heightFrom - heightTo));
    const Vector3 inward = IntoPlate(reflecting, *rim, corner);
    const double across = (crossing - corner).Dot(inward);
    // Beyond the rim, the crossing mirrored back across it must lie on the
    // plate: the leg passes beside the rim, not beyond the plate's other
    // sides.
    const Vector3 onPlate = across < 0.0 ? crossing - inward * (2.0 * across) : crossing;
    if (onPlate.Distance(corner) > kAtCorner && reflecting.Contains(onPlate) == 0) return false;
    const double s1 = std::max(crossing.Distance(from), kShortestLeg);
    const double s2 = std::max(crossing.Distance(to), kShortestLeg);
    const double w = PassingDistance(from, (to - from).Normalized(), corner, rim->Direction());
    const double nu = std::copysign(w, across) * std::sqrt(2.0 * (s1 + s2) / (s1 * s2));
    const double reach = std::max({std::fabs(nu) / kRimZone,
                                   crossing.Distance(corner) / kCornerZone, 1.0 - depth});
    if (!(reach < 1.0)) return false;
    share = RimZoneShare(nu, reach);
    return true;
}

}  // namespace orvo
