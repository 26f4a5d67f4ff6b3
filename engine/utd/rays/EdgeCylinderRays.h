#pragma once
// The rays with one diffraction at a plate edge and one interaction with the
// curved surface of a cylinder (a reflection, or a creeping wave in either
// sense around the axis), in either order. The plate-cylinder search keeps
// one of each per thread and offers it every diffracting edge of every
// plate with every cylinder.
//
// The edge point D and the cylinder points depend on each other; they are
// found by alternating the cylinder's search towards the current D with the
// edge's Keller point from the new cylinder point, from the edge's start
// point and, when that fails, from its end point. Lengths in wavelengths;
// edge numbers, paths and sections 1-based. The plates, edges and cylinders
// are only read: the wedge state lives in the ray's own copy of the edge.

#include <array>

#include "Edge.h"
#include "SummedPathsRay.h"

namespace orvo {

// What the four classes share: the candidate, the working edge, the
// alternating search and the shadow-test rules.
class EdgeCylinderRay : public SummedPathsRay {
public:
    // Sections are bits (1 << s) of the masks: plateSections are exempt from
    // the own plate, arcSections (the creeping arc, a chord through the body)
    // from every plate, cylinderSections from the own cylinder. edgePoint is
    // the index of D in a path.
    struct Layout {
        unsigned pathCount;
        int edgePoint;
        unsigned plateSections;
        unsigned arcSections;
        unsigned cylinderSections;
    };
    EdgeCylinderRay(double frequency, const Layout& layout);

    // With displaced set, D moved 1e-4 off the edge in the two sections that
    // meet there, so that the wedge's own plates do not block the path.
    Line GetSection(int i, int s, int displaced) const override;
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    // The edge's diffracted wave starts afresh at d: the Fresnel zone of a
    // section on one side of d reaches across d only by the share of the
    // undiffracted ray through d (EdgeTransitionShare, of the whole legs),
    // so that on the edge's shadow and reflection boundaries the path
    // passes the outline as the partner it joins there does.
    void KnifeEdgeLengths(const RayPath& path, int s, double& before, double& after) const override;
    // No path that diffracts again at a plate's rim before or after the
    // cylinder is searched: a section that passes a rim goes by its knife
    // edge.
    bool PassesRimsByKnifeEdge() const override { return true; }
    // On the edge's shadow boundary the ray joins the one without the
    // diffraction (the cylinder's own ray), which passes plates' rims
    // plainly: the undiffracted ray's share through d (EdgeTransitionShare
    // of the whole legs, without the face reflections, whose partners pass
    // rims by the knife edge as this ray does).
    double PlainRimWeight(const RayPath& path) const override;

protected:
    // The cylinder points of one pass for the edge point d, and the point
    // the convergence watches; false when the cylinder's search finds none.
    struct Pass {
        // The reflection point, or the attachment and launch points.
        std::array<Vector3, 2> cylinderPoints;
        Vector3 watched;
        Vector3 edgePoint;
    };

    // Keeps the candidate and the radius; false when the edge does not
    // diffract (no path then).
    bool Start(const Plate& plate, int edgeNumber, const Cylinder& cylinder, double radius);
    // Alternates step (d, pass) from D at the edge's start point, then from
    // its end point, then from its point abreast of the cylinder's centre;
    // true with the converged pass. earlyFails makes a start that converges
    // on the second pass fail.
    template <typename Step>
    bool Converge(Step step, bool earlyFails, Pass& pass) const;
    // The one path over the reflection point Rc and the edge point D: S, Rc,
    // D, O when cylinderFirst, else S, D, Rc, O; 1 when found. Start must
    // have been called. With beyondEnds set, a Keller point beyond an end of
    // the edge gives the path over that end moved 1e-5 inwards, with the
    // reflection point found for it, for the corners' diffraction alone
    // (OnEdge() false); without it, no path.
    int FindReflectionPath(const Vector3& source, const Vector3& observer, double radius,
                           bool cylinderFirst, bool beyondEnds = false);
    // The two creeping paths (1 counter-clockwise, 2 clockwise) over Q1, Q2
    // and the edge point D: S, Q1, Q2, D, O when cylinderFirst, else S, D,
    // Q1, Q2, O; 1 when either is found. Start must have been called.
    int FindCreepingPaths(const Vector3& source, const Vector3& observer, bool cylinderFirst);
    // The edge-diffracted field of the ray from p1 over d to p2 (field is the
    // incident field at d with its wavefront), the distance parameter times
    // distanceFactor.
    void DiffractAtEdge(ElecField& field, const Vector3& p1, const Vector3& d, const Vector3& p2,
                        double distanceFactor = 1.0);
    // The edge's start (corner 1) or end (corner 2).
    Vector3 CornerPoint(int corner) const;
    // True with the reflection point rc between the point far and the corner
    // q, on the curved surface and seen from far.
    bool CornerReflectionPoint(const Vector3& q, const Vector3& far, Vector3& rc) const;
    // Replaces field, the field arriving at corner (1 start, 2 end), by that
    // corner's diffracted field at p2 of its ray from p1, with the edge's
    // coefficients at the path's edge point d for the field atEdge arriving
    // there (both borrowed), its distance parameter times distanceFactor.
    void DiffractAtCorner(EMSource& source, ElecField& field, int corner, const ElecField& atEdge,
                          const Vector3& p1, const Vector3& d, const Vector3& p2,
                          double distanceFactor = 1.0);
    // The factor of the distance parameter of a diffraction when the
    // cylinder takes the ray on: spreading (undiffracted) over spreading
    // (diffracted), the two wavefronts arriving at the cylinder and
    // spreading being the cylinder's squared spreading factor of a wavefront
    // that arrives there. With it the field at the path's end joins across
    // the edge's shadow boundary, as the reverse path's does with its
    // diffraction last.
    template <typename Spreading>
    static double DistanceFactor(const Wavefront& diffracted, const Wavefront& undiffracted,
                                 Spreading spreading);
    // The square of wavefront w's spreading over the straight distance r.
    static double StraightSpreading(const Wavefront& w, double r);
    // The share of the edge's distance parameter that the ray takes as if
    // it ran on straight past the cylinder: 1 on the cylinder's shadow
    // boundary. Grazing, the reflection and the creeping wave carry on the
    // incident wave itself (half of it on either side), not a wave from the
    // surface's caustic, so the edge's field they carry must join the
    // edge's own ray that passes the cylinder, whose parameter is that of
    // the straight ray to the observer. Off the boundary the cylinder's own
    // spreading takes over, with which the path joins the cylinder's ray
    // across the edge's shadow boundary. For the reflection at rc between
    // p1 and p2 the share falls to 0 where the reflection's transition
    // argument 2 k L cos^2(theta), L = s1 s2 / (s1 + s2) of its two legs,
    // reaches kGrazingTransition; for a creeping wave where its Fock
    // parameter reaches kGrazingFock. Both are the same for the reverse path.
    double ReflectionGrazingShare(const Vector3& p1, const Vector3& rc, const Vector3& p2) const;
    static double CreepingGrazingShare(double fock);
    // curved^(1 - share) straight^share: reciprocal where both are.
    static double BlendFactors(double curved, double straight, double share);
    // The factor of the edge's distance parameter for the field arriving at
    // d from p1 with its own wavefront (after the cylinder) and observed at
    // p2, that gives it the parameter of the wavefront straight (the field
    // that met the cylinder carried on to d undeviated) by share.
    double StraightFactor(ElecField& field, const Wavefront& straight, const Vector3& p1,
                          const Vector3& d, const Vector3& p2, double share) const;
    // The undiffracted ray's share of the transition of the cylinder
    // reflection at rc beside the diffraction at d whose other leg runs to
    // far (ReflectionTransition): 1 on the edge's shadow and reflection
    // boundaries, where the legs through d continue each other across the
    // edge or in a face, falling to 0 where the edge's transition argument
    // k |d - rc| (1 - cos delta), delta their angle seen along the edge,
    // reaches kEdgeTransition. The same for either sense of the path.
    double UndiffractedShare(const Vector3& rc, const Vector3& d, const Vector3& far) const;
    // The same for the legs from in to d and from d to out, with the
    // transition's distance given; with reflections false, for the shadow
    // boundary alone.
    double EdgeTransitionShare(const Vector3& in, const Vector3& d, const Vector3& out,
                               double distance, bool reflections = true) const;
    // The label with the numbers in the class's order.
    void Sum(EMSource& source, ElecField*& e, MagneticField*& h,
             const std::function<ElecField*(const RayPath&, int)>& pathField, const char* label,
             bool cylinderFirst);

    const Cylinder& GetCylinder() const { return *cylinder_; }
    const Edge& GetEdge() const { return edge_; }
    Edge& WorkingEdge() { return edge_; }
    // False when the last path found runs over an end of the edge.
    bool OnEdge() const { return onEdge_; }
    // The two creeping classes' paths pass their cylinder's outline each by
    // its own knife-edge share (the two senses run past different sides):
    // keeps path i's share (true), which PathShare then gives.
    bool KeepPathShare(int i, const Complex& share);
    const Complex& PathShare(int i) const { return pathShares_[i == 1 ? 0 : 1]; }

private:
    // The path's lengths up to the edge point and past it.
    void LegsAtEdge(const RayPath& path, double& toD, double& pastD) const;
    // EdgeTransitionShare of path's legs at the edge point, toD and pastD
    // long.
    double WholeLegsShare(const RayPath& path, double toD, double pastD, bool reflections) const;
    template <typename Step>
    bool Iterate(Step step, const Vector3& start, bool earlyFails, Pass& pass) const;

    Layout layout_;
    const Cylinder* cylinder_ = nullptr;
    const Plate* plate_ = nullptr;
    int edgeNumber_ = 0;
    bool onEdge_ = true;
    std::array<Complex, 2> pathShares_{Complex(1.0, 0.0), Complex(1.0, 0.0)};
    Edge edge_{Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)};
};

// RC-DE: S, cylinder reflection Rc, edge diffraction D, O. With corner
// diffraction on, the edge's corners diffract the reflected field too, and
// carry it on where the Keller point leaves the edge (as the single edge
// ray's corner fields do): the label's field is the edge's and the corners'
// sum.
class RefCylDifEdgeRayNF : public EdgeCylinderRay {
public:
    // cornerDiffraction: 0 or 1.
    RefCylDifEdgeRayNF(double frequency, int cornerDiffraction);
    int FindPaths(const Cylinder& cylinder, const Plate& plate, int edgeNumber,
                  const Vector3& source, const Vector3& observer, double radius);
    // As its partner across the plate's reflection boundary, RC-RP, its
    // section past its own cylinder.
    bool PassesOutlineByKnifeEdge(const Cylinder& cylinder) const override {
        return &cylinder == &GetCylinder();
    }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    // The field the cylinder reflects at rc towards q (the edge point or a
    // corner) on the way from s to the observer o, through the path's
    // transparent plates.
    // straight (may be null) receives the incident wavefront at rc carried
    // on to q unreflected.
    ElecField* ReflectedTowards(EMSource& source, const Vector3& s, const Vector3& rc,
                                const Vector3& q, const Vector3& o, Wavefront* straight = nullptr);
    // The same over the corner's own reflection point; cleared where the
    // cylinder has none that s sees.
    ElecField* CornerIncidence(EMSource& source, const Vector3& s, const Vector3& corner,
                               const Vector3& o);

    int cornerDiffraction_;
};

// DE-RC: S, D, Rc, O, RC-DE's path taken backwards, corners too: with
// corner diffraction on, each corner sends the field it diffracts over its
// own reflection point, and the corners carry the field on where the Keller
// point leaves the edge. The label's field is the edge's and the corners'
// sum.
class DifEdgeRefCylRayNF : public EdgeCylinderRay {
public:
    // cornerDiffraction: 0 or 1.
    DifEdgeRefCylRayNF(double frequency, int cornerDiffraction);
    int FindPaths(const Plate& plate, int edgeNumber, const Cylinder& cylinder,
                  const Vector3& source, const Vector3& observer, double radius);
    // As RC-DE, the same path taken backwards.
    bool PassesOutlineByKnifeEdge(const Cylinder& cylinder) const override {
        return &cylinder == &GetCylinder();
    }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    // The field of corner (1 the edge's start, 2 its end) at the observer
    // o, RC-DE's corner field taken backwards: diffracted towards apparent,
    // the point the wave from o reflected at the path's reflection point
    // seems to come from at d (RC-DE's corners diffract as from there), with
    // the coefficients of the edge at d (atEdge, the field arriving there);
    // then spreading from the corner to its own reflection point and
    // reflected to o. Cleared where the cylinder has no such point.
    // distanceFactor: that of the edge's own path.
    ElecField* CornerField(EMSource& source, const ElecField& atEdge, const Vector3& d,
                           const Vector3& apparent, int corner, const Vector3& o,
                           double distanceFactor);

    int cornerDiffraction_;
};

// DC-DE: S, attachment Q1, launch Q2, D, O; path 1 counter-clockwise, path
// 2 clockwise.
class DifCylDifEdgeRayNF : public EdgeCylinderRay {
public:
    explicit DifCylDifEdgeRayNF(double frequency);
    int FindPaths(const Cylinder& cylinder, const Plate& plate, int edgeNumber,
                  const Vector3& source, const Vector3& observer, double radius);
    // As its partner across the plate's reflection boundary, RC-RP, its
    // section past its own cylinder.
    bool PassesOutlineByKnifeEdge(const Cylinder& cylinder) const override {
        return &cylinder == &GetCylinder();
    }
    bool TakePathShare(int i, const Complex& share) override { return KeepPathShare(i, share); }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
};

// DE-DC: S, D, Q1, Q2, O; path 1 counter-clockwise, path 2 clockwise. The
// creeping points are searched from the observer's side.
class DifEdgeDifCylRayNF : public EdgeCylinderRay {
public:
    explicit DifEdgeDifCylRayNF(double frequency);
    int FindPaths(const Plate& plate, int edgeNumber, const Cylinder& cylinder,
                  const Vector3& source, const Vector3& observer, double radius);
    // As RC-DE, the same path taken backwards.
    bool PassesOutlineByKnifeEdge(const Cylinder& cylinder) const override {
        return &cylinder == &GetCylinder();
    }
    bool TakePathShare(int i, const Complex& share) override { return KeepPathShare(i, share); }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
};

}  // namespace orvo
