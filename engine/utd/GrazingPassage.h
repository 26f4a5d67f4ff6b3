#pragma once
// A ray diffracted at a plate's edge that leaves across the plate itself,
// close to its plane: the diffracted field runs along the plate's two faces
// as two waves, one on each side, of opposite sign (the half plane's
// coefficient changes sign by a turn of 2 pi), and the path takes the one
// on the side where it leaves. Each wave goes on past the plate's far rim
// unless a plate joined there stands on its side. Passed whole or blocked
// whole, the field would jump as the direction crosses the plate's plane:
// by twice the wave where the far rim is free, by the wave where a joined
// plate blocks one side. Near the plane each wave passes the far rim by
// Fresnel's knife edge instead (KnifeEdge.h): the path's own wave by the
// share K(nu), the other's by K(-nu) with its sign, for nu = w sqrt(2 (s1 +
// s2) / (lambda s1 s2)), w the distance of the path from the far rim where
// it passes nearest, s1 and s2 the distances along the path from the edge
// to there and on to its end. The shares go smoothly over to the plain
// result (1 where the own side is free, 0 where a plate blocks it) by
// kRimZone (RimPassage.h), as the far rim's own diffraction of either wave
// does. Only paths into the far zone take the shares. Lengths in
// wavelengths.

#include <array>

#include "Complex.h"
#include "Constants.h"
#include "FarZone.h"
#include "Vector3.h"

namespace orvo {

class Plate;
class PlanarSurface;

// The angle (radians) off the plate's plane, across the edge, by which the
// diffracted field has gone over from the faces' waves to the wedge's
// field at large: the shares go over to the plain test by then.
constexpr double kFaceZone = 0.25 * PI;
// The shares serve the far zone (its observers stand FarZone::
// kLeastDistance out): a path shorter than this keeps the plain shadow
// test, which the wires on and beside the plates and their near fields
// rest on.
constexpr double kFarPath = 0.5 * FarZone::kLeastDistance;

// The angle of direction off the plate's plane, in the plane across edge
// edgeNumber (1-based) from d on it (0 along the face over the plate, pi/2
// along the normal); pi/2 or more when direction leaves away from the plate
// or along the edge.
double FaceAngle(const Plate& plate, int edgeNumber, const Vector3& d, const Vector3& direction);

// sin^2 (pi/2 x / zone), 1 from zone on: the weight that grows from 0 to 1
// over the zone.
double Onset(double x, double zone);

// What passes the far rim of a plate for a path leaving its edge.
struct GrazingShare {
    // The factor of the path's field.
    Complex share{1.0, 0.0};
    // The plates joined at the rims the path leaves across that stand on
    // its own side, which it passes by the share instead of being blocked
    // by them; null: none.
    std::array<const PlanarSurface*, 2> passed{};
    // The weight of the knife edge at the far rim against the plain test.
    double knife = 0.0;
};

// The share of the field diffracted at point d on edge edgeNumber (1-based)
// of plate towards target; bothFaces: the edge is a half plane, whose
// other face carries the other wave. passJoined: where a plate joined at
// the far rim stands in a wave's way, that wave passes the joined plate's
// rims by their knife edges (PlateRimShare, KnifeEdgePassage.h) instead of
// being blocked whole, for a field that no searched path carries on past
// those rims (a corner's). through: the plate in which target is the
// observer's image (null: none): the path reflects on it (a path from a
// corner on it at the corner itself), so that it never stands in the
// path's way, also where it is joined at the far rim. False (share untouched) when the
// path is too short to reach the far zone, does not leave across the plate
// near its plane or leaves it outwards: the plain shadow test then holds.
bool GrazingPassage(const Plate& plate, int edgeNumber, bool bothFaces, bool passJoined,
                    const PlanarSurface* through, const Vector3& d, const Vector3& target,
                    GrazingShare& result);

// The shares of an edge's diffracted field and of its two corners' fields,
// each for its own path from its own point (a corner's far rim may differ
// from the edge point's). The corners' fields pass the rims of a joined
// plate in their way by the knife edge (the edge's field is carried on past
// them by the double diffractions).
class EdgeGrazing {
public:
    // The shares for the field diffracted at d, and at the start and end of
    // edge edgeNumber (1-based) of plate, towards target; bothFaces and
    // through as for GrazingPassage.
    void Find(const Plate& plate, int edgeNumber, bool bothFaces, const Vector3& d,
              const Vector3& target, const PlanarSurface* through = nullptr);
    // No share: every field passes whole.
    void Clear() { shares_ = {}; }
    // Find gives shares only while on (the default).
    void SetOn(bool on) { on_ = on; }
    // The share of the edge point's field (0), the start corner's (1) or the
    // end corner's (2).
    const Complex& Share(int i) const { return shares_[static_cast<std::size_t>(i)].share; }
    // True when one of the paths passes plate by its share.
    bool Passes(const PlanarSurface& plate) const;

private:
    std::array<GrazingShare, 3> shares_{};
    bool on_ = true;
};

}  // namespace orvo
