#pragma once
// The base of every ray class: a contribution to a radiator's field that
// follows a geometric path over the UTD objects (a reflection on a plate, the
// direct path when it must be tested for blockage, ...). A ray object is kept
// by a thread for its field requests (the searches' in SearchRays.h, the
// path finder's direct and ground rays) and used in a fixed cycle: the
// class's own FindPaths fills the paths for one radiator, one observation
// point and one candidate, the UTD container's shadow test switches off the
// blocked paths and records the transparent plates crossed, and Evaluate
// returns the field of the paths that are left. FindPaths of every class
// first clears what the previous candidate left.
//
// Paths are 1-based and made once by the constructor. Lengths are in
// wavelengths of the current frequency. Every field returned is lent from the
// radiator's pool; the caller hands it back. A ray object belongs to one
// thread: it keeps the state of its last FindPaths.

#include <vector>

#include "Complex.h"
#include "FarZone.h"
#include "Line.h"
#include "RayPath.h"
#include "Vector3.h"

namespace orvo {

class Cylinder;
class EMSource;
class ElecField;
class MagneticField;
class Plate;

class Ray {
public:
    // frequency in MHz (kept for the record: the evaluations take everything
    // that depends on it from the radiator and the objects); pathCount empty
    // paths.
    Ray(double frequency, unsigned pathCount);
    virtual ~Ray() = default;

    Ray(const Ray&) = delete;
    Ray& operator=(const Ray&) = delete;

    // Resets paths 1..PathCount(); no path, nothing found, no far field.
    virtual void Reset();
    // The number of paths the last FindPaths produced.
    int PathCount() const { return pathCount_; }
    // Section s of path i (1..PathCount()); displaced is 1 when the shadow
    // test asks, for the classes that move a section's ends off the edge they
    // diffract at. A path outside the count is a fatal error (and a line of
    // zero length).
    virtual Line GetSection(int i, int s, int displaced) const;
    // Path i without a check against the count; null outside the paths made.
    RayPath* GetPath(int i);
    const RayPath* GetPath(int i) const;
    // 1 when FindPaths found a path and one of them is still valid.
    int HasValidPath() const;
    void SetPathValid(int i, int valid);

    // Non-zero when section s of the paths touches the plate or cylinder, so
    // that the shadow test must not test the section against it.
    virtual int UsesPlate(const Plate& plate, int s) const = 0;
    virtual int UsesCylinder(const Cylinder& cylinder, int s) const = 0;
    // True for the rays whose field no searched path carries on past a rim
    // that blocks one of their sections: a plate's rim or a cylinder's
    // outline then passes them by Fresnel's knife edge (KnifeEdgePassage.h)
    // instead of switching them off.
    virtual bool PassesRimsByKnifeEdge() const { return false; }
    // True where the ray passes the outline of cylinder (on a section that
    // does not use it) by the knife edge: as it passes rims, or where its
    // partner across a boundary does so although the ray passes plates'
    // rims plainly.
    virtual bool PassesOutlineByKnifeEdge(const Cylinder&) const { return PassesRimsByKnifeEdge(); }
    // For a ray that passes rims by the knife edge, the weight (0 to 1) of
    // the plain test's verdict in the share of path that passes a plate's
    // rim: towards 1 where the ray joins a partner across a boundary that
    // passes rims plainly, so that the two pass a rim alike there. 0 (the
    // default): the knife edge alone.
    virtual double PlainRimWeight(const RayPath& /*path*/) const { return 0.0; }
    // The lengths of path before section s and after it that the knife
    // edge of a cylinder's outline takes for its Fresnel parameter: the
    // path's own (unchanged here), or shorter where a point of the path
    // starts its wave afresh.
    virtual void KnifeEdgeLengths(const RayPath& /*path*/, int /*s*/, double& /*before*/,
                                  double& /*after*/) const {}
    // Takes the share of path i that passes the objects beside it (the
    // knife edges' and the other passages the shadow test finds), for a ray
    // whose paths are fields of their own, and applies it to that path
    // alone: true. False (the default): the first path's share applies to
    // the whole ray.
    virtual bool TakePathShare(int, const Complex&) { return false; }
    // For a ray whose corner paths (2 on) take the first path's share: the
    // first section from which on they pass the rims of the plates beside
    // them by Fresnel's knife edge, each by its own factor
    // (TakeCornerKnifeShare), where no searched path carries a corner's
    // field on past a rim. Where the plain test blocks the first path, the
    // corners then take the share it has once the rims on those sections are
    // left to their knife edges. 0 (the default): none.
    virtual int CornerKnifeSection() const { return 0; }
    // Takes the factor by which corner path i passes the rims from
    // CornerKnifeSection on; called for each open corner path.
    virtual void TakeCornerKnifeShare(int, const Complex&) {}
    // The E and H fields of all valid paths for source (lent from its pool).
    virtual void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) = 0;
    // The H field of path i from its E field, as a wave travelling along the
    // path's last section; lent from source's pool.
    virtual MagneticField* PathHField(EMSource& source, ElecField& e, int i);

    double GetFrequency() const { return frequency_; }
    // The far zone whose observers the ray recognises (FarZone.h; the one
    // around the origin until set).
    void SetFarZone(const FarZone& zone) { farZone_ = zone; }
    const FarZone& GetFarZone() const { return farZone_; }
    // 1 when the last observation point was an observer of the far zone,
    // whose unit direction is then FarFieldDirection().
    int IsFarField() const { return farField_; }
    const Vector3& FarFieldDirection() const { return farFieldDirection_; }
    // The radius of the observing wire (wavelengths; 0 off wires) given to
    // the last FindPaths.
    double ObservationRadius() const { return observationRadius_; }
    // The far-field direction after a far-field observer, else zero: every
    // point of an object sees that observer in this direction (a ray that
    // grazes a face of an object then grazes it from every point of the
    // object, not only from the origin).
    Vector3 FarDirection() const { return farField_ != 0 ? farFieldDirection_ : Vector3(); }

protected:
    // Recognises an observer of the far zone (FarZone::IsObserver).
    void TestFarField(const Vector3& point);
    void SetPathCount(int count) { pathCount_ = count; }
    void SetFound(int found) { found_ = found; }
    void SetObservationRadius(double radius) { observationRadius_ = radius; }
    // While the verbose flag is set, writes the label format (three %i) with
    // a, b and c, then the field's parts in magnitude and phase, into the
    // run's output file.
    static void PrintLabelLine(const char* format, int a, int b, int c, const ElecField& field);

private:
    std::vector<RayPath> paths_;
    int pathCount_ = 0;
    int found_ = 0;
    FarZone farZone_;
    Vector3 farFieldDirection_;
    int farField_ = 0;
    double frequency_;
    double observationRadius_ = 0.0;
};

}  // namespace orvo
