#pragma once
// The diffraction at the rim of an end cap: radiator, rim point, observer;
// up to four paths, one per rim point that obeys the law of edge
// diffraction, and up to four stretches of the rim near a caustic of those
// rays, where the integral of the rim's equivalent currents takes their
// place (RimCaustics.h); each stretch is a path through its centre for the
// shadow test. The end-cap search keeps one per thread. Debug label
// "ENDIF". The radiator, the cylinder and its cap are only read. Lengths in
// wavelengths.

#include <vector>

#include "ArrayDouble.h"
#include "Complex.h"
#include "Ray.h"
#include "RimCaustics.h"

namespace orvo {

class EndCap;

class DifRimRayNF : public Ray {
public:
    // frequency in MHz; eight paths.
    explicit DifRimRayNF(double frequency);

    // The rim diffractions on cap (borrowed, a cap of cylinder) from source
    // to observer; a source at the observer searches towards the observer
    // moved by the radius along x. 1 when a rim point or a stretch near a
    // caustic exists.
    int FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                  const Vector3& observer, double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    // No diffraction at a rim that blocks a rim ray is searched after it.
    bool PassesRimsByKnifeEdge() const override { return true; }
    // Each path's share scales that path's field (1 after FindPaths).
    bool TakePathShare(int i, const Complex& share) override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

    // After FindPaths: the factor that takes the rays of the stretch that
    // holds the rim point at alphaDegrees to their blend with the stretch's
    // integral (the integral's part along the sum of the stretch's rays,
    // relative to that sum); 1 outside every stretch. A later diffraction
    // of such a ray whose caustic is the ray's own takes the same factor.
    Complex ZoneCorrection(EMSource& source, double alphaDegrees) const;

private:
    // The field of ray i (1-based) with its terms kept as given (its share
    // beside its zone's integral, EndCap::RimDiffractedField; {}: whole).
    // Lent from source's pool.
    ElecField* RayField(EMSource& source, int i, const RimTerms& kept) const;
    // The field of path i: a ray, weighted beside its zone, or a zone's
    // integral, past the plates' rims by its share (a ray's terms near
    // their own boundaries by the plain test). Lent from source's pool.
    ElecField* PathField(EMSource& source, int i) const;
    // The integral over the zone whose shadow-test path is `path`, times
    // weight, added into sum; sparing: each sample leaves the terms near
    // their boundaries to the zone's ray nearest it as far as that ray keeps
    // them (RimRayBoundaryShare; false: the integral takes every term whole).
    void AddZoneField(EMSource& source, const RimZone& zone, const RayPath& path, double weight,
                      bool sparing, ElecField& sum) const;
    // The spared share (spared_) of the ray of the zone whose rim point lies
    // nearest alpha (radians); 0 for a zone without rays.
    double NearestRaySpared(const RimZone& zone, double alpha) const;

    const Cylinder* cylinder_ = nullptr;
    const EndCap* cap_ = nullptr;
    ArrayDouble angles_{4};  // degrees, 1-based
    int rayCount_ = 0;
    RimZone zones_[kMaxRimZones];
    int zoneCount_ = 0;
    Vector3 searched_;             // the observer the family was searched towards
    std::vector<Complex> shares_;  // per path, 0-based
    // Per ray, 1-based: RimRayBoundaryShare at its rim point.
    ArrayDouble spared_{4};
};

}  // namespace orvo
