#pragma once
// The double diffraction across an end cap: radiator, first rim point,
// second rim point, observer; up to eight paths, and up to four stretches of
// the rim near a caustic of the doubly diffracted rays, where the integral of
// the second rim's equivalent currents takes their place (RimCaustics.h);
// each stretch is a path through its centre for the shadow test. The
// end-cap search keeps one per thread. Debug label "DL-DL". The radiator,
// the cylinder and its cap are only read. Lengths in wavelengths.

#include <vector>

#include "ArrayDouble.h"
#include "Complex.h"
#include "DifRimRayNF.h"
#include "Ray.h"
#include "RimCaustics.h"

namespace orvo {

class EndCap;

class DifRimDifRimRayNF : public Ray {
public:
    // frequency in MHz; twelve paths.
    explicit DifRimDifRimRayNF(double frequency);

    // The paths across cap (borrowed, a cap of cylinder) from source to
    // observer; none for a source at the observer. 1 when one exists.
    int FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                  const Vector3& observer, double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    // Each path's share scales that path's field (1 after FindPaths): the
    // paths cross the cap by different chords and pass other structures
    // each its own way.
    bool TakePathShare(int i, const Complex& share) override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    // The field of path i: a ray, weighted beside its zone, or a zone's
    // integral. Lent from source's pool.
    ElecField* PathField(EMSource& source, int i);
    // The factor that bounds ray i near the shadow boundary of the ray that
    // runs straight on across the cap, where its caustic is that of the
    // first rim's rays across the cap: the single rim diffraction's towards
    // a distant observer straight on (ZoneCorrection), which keeps the pair
    // continuous across that boundary; 1 away from it, where the second
    // rim's integral bounds the caustics.
    Complex FirstRimCorrection(EMSource& source, int i);
    // The integral over the zone whose shadow-test path is `path`, added
    // into sum.
    void AddZoneField(EMSource& source, const RimZone& zone, const RayPath& path,
                      ElecField& sum) const;

    const Cylinder* cylinder_ = nullptr;
    const EndCap* cap_ = nullptr;
    ArrayDouble first_{8};   // degrees, 1-based
    ArrayDouble second_{8};  // degrees, 1-based
    int rayCount_ = 0;
    RimZone zones_[kMaxRimZones];
    int zoneCount_ = 0;
    DifRimRayNF straightOn_;  // the single rim diffraction across the cap
    std::vector<Complex> shares_;  // per path, 0-based
};

}  // namespace orvo
