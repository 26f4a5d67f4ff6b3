#pragma once
// One straight side of a plate polygon and the UTD wedge that the plate, or
// two joined plates, form along it: the faces that meet at the edge and, per
// source and observer, the wedge geometry (which faces bound the source's free
// space, the wedge factor n, the two outward face normals). Coordinates in
// wavelengths of the current frequency (metres until the first frequency).
// Face indices are 1-based.

#include <array>
#include <vector>

#include "Complex.h"
#include "Line.h"
#include "WaveNumber.h"
#include "Wavefront.h"
#include "WedgeDiffraction.h"

namespace orvo {

class ElecField;
class PlanarSurface;
class Plate;

// The weighting of the four diffraction terms by the two faces: elements
// 0..3 hold the o-face's 2 x 2 matrix as m11, m12, m21, m22, 4..7 the
// n-face's.
struct FaceMatrixSet {
    std::array<Complex, 8> transmission;
    std::array<Complex, 8> reflection;
};

// The hard and soft coefficients of one set of diffraction terms.
struct EdgeCoefficients {
    Complex hard;
    Complex soft;
};

class Edge : public Line {
public:
    // A fold whose free space spans pi/m within this share, |m n - 1|, is a
    // corner of exact images (IsImageCorner). Corners typed to 4 decimals on
    // plates a wavelength or less across put a fold up to a few 1e-4 radian
    // off pi/m, which for the field is the exact corner; the share is also
    // the relative accuracy to which the fold's geometry takes a typed corner
    // as lying on the fold (PlateFold).
    static constexpr double kImageCornerTolerance = 5e-4;
    // Beyond the tolerance a fold is blended from an image corner into a
    // diffracting fold up to this share (UTDStructure::BlendImageCorners).
    static constexpr double kImageCornerBlendEnd = 2.0 * kImageCornerTolerance;

    Edge(double x1, double y1, double z1, double x2, double y2, double z2);
    Edge(const Vector3& start, const Vector3& end);
    // End points, frequency, active flag (as its card set it: a join does not
    // carry over), interior angle, n and the o-face and n-face indices; no
    // faces until its plate attaches it.
    Edge(const Edge& other);
    Edge& operator=(const Edge&) = delete;
    ~Edge() override = default;

    // Makes this edge a working copy of other, faces, flags and wedge state
    // included, reusing its own storage (no allocation once it has held as
    // many faces). A ray keeps one, so that the wedge state set per source
    // and observer never touches the container's shared edge, which threads
    // of a parallel fill read at once.
    void CopyWedge(const Edge& other);

    // Mirrors both end points in coordinate planes: each component of signs
    // is 1 or -1. An edge crossing a plane it is mirrored in is a fatal error
    // and the edge is left unchanged.
    void Reflect(const Vector3& signs);
    // Puts the end points at start and end, in the edge's present unit.
    void MoveEnds(const Vector3& start, const Vector3& end);
    // The coordinates in wavelengths at mhz (MHz), from the end points in
    // metres, and keeps the frequency.
    void SetFrequency(double mhz);

    // Makes plate face 1, its face vector plate normal x edge direction (into
    // the polygon for corners counter-clockwise about the normal). plate is
    // not owned.
    void AttachToPlate(const PlanarSurface& plate);
    // Adds a face of other, whose edge otherEdge (1-based) coincides with
    // this one; that edge becomes inactive.
    void JoinFace(const PlanarSurface& other, int otherEdge);
    // Adds the two half planes of other, in whose surface this edge lies.
    void JoinSurface(const PlanarSurface& other);
    // Drops every face but the edge's own plate's and makes the edge diffract
    // again when a join (not its card) had switched it off, so that the joins
    // can be made afresh: the plates they referred to may be gone. Forgets
    // the ground below too.
    void ClearJoins();
    // The ground (not owned) that the edge's plate lies parallel to: the
    // edge's diffraction then fades as the plate comes down onto it
    // (GroundProximityWeight of the edge's height). Null: a free edge.
    void SetGroundBelow(const PlanarSurface* ground) { groundBelow_ = ground; }

    // Sets the o-face and n-face, the interior and exterior angles, n and the
    // two wedge normals for a source at p1 (p2 when p1 lies in a face plane);
    // returns 1.
    int ComputeWedgeNormals(const Vector3& p1, const Vector3& p2);
    // Sets the wedge state as ComputeWedgeNormals (p1, p2) does; true when
    // it depends on p2 (p1 lies in a face plane), so that a search whose
    // source stays put sets it once otherwise.
    bool SetWedge(const Vector3& p1, const Vector3& p2);
    // The o-face normal and the n-face normal.
    void WedgeNormals(Vector3& oFaceNormal, Vector3& nFaceNormal) const;
    // The face vector of the o-face.
    const Vector3& IlluminatedFace() const;
    // The start point for i = 1, the end point otherwise.
    Vector3 GetEndPoint(int i) const;

    // The point of the edge's infinite line where rays from p1 and to p2 make
    // equal angles with the edge (not clamped to the segment); sets the wedge
    // state first.
    Vector3 DiffractionPoint(const Vector3& p1, const Vector3& p2);
    // The same point without touching the wedge state.
    Vector3 KellerPoint(const Vector3& p1, const Vector3& p2) const {
        return KellerPoint(FootOf(p1), FootOf(p2));
    }
    // A point's foot on the edge's infinite line and its distance from the
    // line: the share of one end in the Keller point, which an iteration
    // whose source or observer stays put computes once.
    struct LineFoot {
        Vector3 point;
        Vector3 foot;
        double distance = 0.0;
    };
    LineFoot FootOf(const Vector3& p) const {
        const Vector3 foot = start_ + direction_ * (p - start_).Dot(direction_);
        return {p, foot, p.Distance(foot)};
    }
    // The Keller point of the two ends given with their feet.
    Vector3 KellerPoint(const LineFoot& p1, const LineFoot& p2) const {
        // Equal angles with the edge: the foot of p1 moved by the share
        // d1/(d1+d2) of the separation along the edge.
        const double sum = p1.distance + p2.distance;
        const double t =
            sum > 1e-9 ? p1.distance * (p2.point - p1.point).Dot(direction_) / sum : 1e9;
        return p1.foot + direction_ * t;
    }
    // 1 when the path p1 -> d -> p2 obeys the diffraction law within 0.01.
    int CheckDiffractionLaw(const Vector3& p1, const Vector3& d, const Vector3& p2) const;
    // 1 when point lies on an edge of the o-face's or the n-face's plate.
    int IsOnFacePlateEdge(const Vector3& point) const;

    // The distance parameter (wavelengths) of the incident wavefront for a
    // ray diffracted a distance s to the observer; betaPrime is the incident
    // ray's unit vector in the edge-fixed plane of incidence.
    static double EdgeDistanceParameter(const ElecField& incident, const Vector3& betaPrime,
                                        double s, double sinBeta0);
    // The face matrices for the incident direction q and the incident ray's
    // unit vectors phiPrime and betaPrime; plain conducting faces give the
    // identity (transmission) and diag(-1, 1) (reflection).
    FaceMatrixSet FaceMatrices(const Vector3& q, const Vector3& phiPrime,
                               const Vector3& betaPrime) const;
    // The hard and soft coefficients of terms weighted by the face matrices.
    static EdgeCoefficients CombineFaceTerms(const FaceMatrixSet& faces,
                                             const std::array<Complex, 4>& terms);
    // Replaces field, the incident field at the diffraction point d, by the
    // edge-diffracted field at p2, and the incident fields at the start and
    // end corners (each may be null) by the corner-diffracted fields. The
    // slope fields (may be null) are the incident fields' derivatives along
    // the o-face vector. p1 is the source. DiffractionPoint (p1, p2) must have
    // been called just before. Flags are 0 or 1; onEdge is 1 when d lies on
    // the edge segment, else only corner fields carry a result. The part of
    // an incident field along its ray (a point radiator's near field) leaves
    // reversed along the diffracted ray, so that it joins the direct and the
    // reflected field on both boundaries (Edge.cpp, ReverseAlongRay).
    // distanceFactor multiplies the distance parameter: where a curved
    // surface or another edge takes the ray on at p2, the ratio of the later
    // interactions' squared spreading factor for the undiffracted incident
    // wave to the one for the diffracted wave (see DiffractedWavefront and
    // ShadowBoundaryWaves), so that the field at the end of the path joins
    // across the shadow boundary as it does at p2.
    void DiffractedField(ElecField& field, ElecField* startField, ElecField* endField,
                         ElecField* slope, ElecField* startSlope, ElecField* endSlope,
                         const Vector3& p1, const Vector3& d, const Vector3& p2, int finiteObserver,
                         int slopeDiffraction, int cornerDiffraction, int onEdge,
                         double distanceFactor = 1.0);
    // The wavefronts at p2 of the ray from p1 diffracted at d, for the
    // incident field at d: the diffracted one (caustics at the edge and at
    // the incident wave's radius in the edge-fixed plane of incidence behind
    // it) and the incident one carried on undiffracted over the same
    // distance. The incident field is only read.
    void DiffractedWavefront(ElecField& incident, const Vector3& p1, const Vector3& d,
                             const Vector3& p2, Wavefront& diffracted,
                             Wavefront& undiffracted) const;
    // The same two wavefronts for an incident wavefront at d: the diffracted
    // one is returned, undiffracted is the incident one carried on to p2.
    Wavefront DiffractedWavefront(const Wavefront& incident, const Vector3& p1, const Vector3& d,
                                  const Vector3& p2, Wavefront& undiffracted) const;
    // The squared spreading factor rho_e / (s (rho_e + s)) (per wavelength)
    // over the distance s from d to p2 of the ray from p1 diffracted at d,
    // for the incident wavefront there; rho_e is its radius in the
    // edge-fixed plane of incidence.
    double DiffractedSpreading(const Wavefront& incident, const Vector3& p1, const Vector3& d,
                               const Vector3& p2) const;

    // Moves point distance off the edge, away from the wedge material: in the
    // plate's plane for a free edge, along the bisector of the faces
    // otherwise.
    void Displace(Vector3& point, double distance) const;
    // The step Displace (point, distance) adds to every point, for the
    // present wedge state.
    Vector3 Displacement(double distance) const;
    void Displace(Vector3* point, double distance) const { Displace(*point, distance); }
    // Moves point 1e-5 along the edge, away from the nearer end point.
    void DisplaceAlongEdge(Vector3& point) const;
    void DisplaceAlongEdge(Vector3* point) const { DisplaceAlongEdge(*point); }

    bool IsActive() const { return active_ != 0; }
    // The card's diffraction switch.
    void SetActive(bool active) {
        active_ = active ? 1 : 0;
        joinedAway_ = 0;
    }
    int FaceCount() const { return faceCount_; }
    // The edge of another plate that took this edge's face in a join, and
    // holds the faces of both (not owned); null when none did.
    const Edge* JoinedInto() const { return joinedInto_; }
    // Face vector i, 1-based (a unit vector in the face, from the edge into it).
    const Vector3& FaceVector(int i) const;
    // The plate of face i, 1-based; null when none is attached.
    const PlanarSurface* FacePlate(int i) const;
    const WaveNumber& Wave() const { return wave_; }
    double InteriorAngle() const { return wedge_.interiorAngle; }  // radians
    double N() const { return wedge_.n; }                          // exterior angle / pi
    double ExteriorAngle() const { return wedge_.exteriorAngle; }  // degrees
    int OFace() const { return wedge_.oFace; }
    int NFace() const { return wedge_.nFace; }
    // True when the wedge that ComputeWedgeNormals found is a fold whose
    // free space, seen from the source, spans pi/m (m = 2, 3, ..; n = 1/m,
    // within kImageCornerTolerance): the source's images in the two faces
    // then make the whole field there, and the fold diffracts nothing.
    bool IsImageCorner() const;
    // The share |m n - 1| within which IsImageCorner takes the fold for a
    // corner of images: kImageCornerTolerance, or wider on the plates of a
    // structure's twin that takes its folds near pi/m as image corners.
    double ImageCornerTolerance() const { return imageCornerTolerance_; }
    void SetImageCornerTolerance(double tolerance) { imageCornerTolerance_ = tolerance; }
    // True when the edge diffracts the field of a source at p: it is active,
    // its wedge seen from p is neither a corner of images (IsImageCorner)
    // nor flat (coplanar faces), and no ground it lies on has taken its
    // diffraction away. The edge's own wedge state is left as it was.
    bool DiffractsFrom(const Vector3& p) const;

private:
    void Reset();
    void AddFace(const Vector3& faceVector, const PlanarSurface* plate);
    // Unit vectors from the start point towards p and, perpendicular to the
    // edge, from the edge towards p.
    void SourceDirections(const Vector3& p, Vector3& r, Vector3& s) const;
    bool InFacePlane(const Vector3& s) const;
    // Right-handed turn about the edge from s to v (unit vectors across the
    // edge), in [0, 2 pi).
    double TurnAngle(const Vector3& s, const Vector3& v) const;
    void SingleFaceWedge(const Vector3& r);
    // The wedge of several faces for the source direction s; counts the
    // wedge-normal failures in warnings. False when a face of the last
    // wedge stayed (no face turns either way from s).
    bool MultiFaceWedge(const Vector3& s, int& warnings);
    // Keeps the wedge just computed for a source at p1, with its warnings,
    // in place of the oldest kept.
    void KeepWedge(const Vector3& p1, int warnings);
    // True when a kept wedge was computed for a source at p1 with the
    // present start, direction and faces, bit for bit; it is then the wedge
    // state again, and its warnings are reported again.
    bool RecallWedge(const Vector3& p1);
    // True when kept was computed for p1 and the present geometry.
    struct KeptWedge;
    bool KeptFor(const KeptWedge& kept, const Vector3& p1) const;
    // The outward normal of face (o-face when oFace) on the source's side;
    // counts a failure in warnings.
    Vector3 FaceNormal(const Vector3& s, int face, double limit, bool oFace, int& warnings) const;

    // The diffracted ray's geometry shared by the main path and the corners.
    struct RayFrame {
        Vector3 p1;
        Vector3 p2;
        Vector3 phiPrime;
        Vector3 phi;
        double sinBeta0 = 1.0;
        // True when the Keller point lies on the edge (the edge field is on).
        bool onEdge = false;
    };
    // The radius of the incident wavefront at d of a ray from p1 in the
    // edge-fixed plane of incidence.
    double EdgeFixedRadius(const Wavefront& incident, const Vector3& p1, const Vector3& d) const;
    // The plate of face (1-based) when it carries layers; else null.
    const Plate* LayeredPlate(int face) const;
    bool HasLayeredFace() const;
    // True when the wedge found last joins coplanar faces: no wedge.
    bool IsFlat() const;
    bool PathDiffracts(double phiPrime, double phi, const Vector3& p2) const;
    // Per wedge term (WedgeDiffraction's order), the angle offset within
    // which the ray from p1 to p2 lies on that term's boundary and is lit
    // (MeetsBoundary): the incident field's shadow boundary for the two
    // beta- terms, the n-face's and the o-face's reflection boundaries for
    // the beta+ terms.
    BoundaryLight BoundariesMet(const Vector3& p1, const Vector3& p2) const;
    // When the line from p to p2 meets the edge's line (MeetsEdgeLine), the
    // paths count it lit and only the rounding of the angles puts it off
    // the boundary: 1e-4 radian, far above that rounding, and only the term
    // whose boundary it is comes this near. When it crosses the plane of a
    // plate of the edge where a wire's end rests on its rim
    // (Plate::CrossesAtRimContact), the paths count it lit within the rim
    // band (1e-4 wavelength) of the end: seen from the edge, up to some 1e-2
    // radian off the boundary for the wire's segments nearest the plate.
    // When it crosses such a plate between this edge and the line of a
    // wire's end on the face parallel to it (Plate::FaceEndPassage), the
    // paths let a share of it pass, which share receives: the end lies up
    // to kOnPlane + kRimFade (1.1e-3 wavelength) inside the edge, so seen
    // from the edge the line lies up to some 0.1 radian off the boundary for
    // the wire's segments nearest the plate; 0.3 radian takes in segments
    // down to 4e-3 wavelength from it and stays clear of the other terms'
    // boundaries. 0 when none of these holds; share is 1 but in the last.
    double MeetsBoundary(const Vector3& p, const Vector3& p2, double& share) const;
    EdgeCoefficients Coefficients(const std::array<Complex, 4>& terms,
                                  const FaceMatrixSet* faces) const;
    // sin beta0 of the wedge terms for the rays along sHatPrime to the
    // diffraction point and sHat from it: on the edge the Keller point's,
    // where the two make one angle with the edge. Off it the path runs
    // through a corner, where they make two, and the corner's coefficient
    // takes the mean of their sines: symmetric in the two rays, as
    // reciprocity asks, and the Keller point's where it reaches the corner.
    // The corner factor's root of their product over that mean vanishes
    // with either sine, as the field of currents along the edge does along
    // its line.
    double SinBeta0(const Vector3& sHatPrime, const Vector3& sHat, bool onEdge) const;
    // Adds the slope field, weighted by slopeCoef / (j kSinBeta0SPrime) and
    // multiplied by factor, to field.
    void AddSlopeField(ElecField& field, ElecField& slope, const Vector3& phiPrime,
                       const EdgeCoefficients& slopeCoef, double kSinBeta0SPrime,
                       const Complex& factor) const;
    void CornerField(ElecField& corner, ElecField* slope, const Vector3& q, double sigma,
                     const RayFrame& ray, const WedgeTerms& wedge, const FaceMatrixSet* faces,
                     const EdgeCoefficients* slopeCoef) const;

    // The wedge that ComputeWedgeNormals found for the last source: its two
    // faces, their angles and their outward normals.
    struct Wedge {
        double interiorAngle = 0.0;
        double n = 2.0;
        double exteriorAngle = 360.0;
        int oFace = 1;
        int nFace = 1;
        Vector3 oFaceNormal;
        Vector3 nFaceNormal;
    };

    WaveNumber wave_;
    // The end points in metres, kept when the edge leaves the frequency at
    // which a wavelength is a metre (the geometry cards move edges before).
    Vector3 startMetres_;
    Vector3 endMetres_;
    Wedge wedge_;
    int active_ = 1;
    // 1 while active_ is 0 only because another plate's edge took this one
    // over in a join.
    int joinedAway_ = 0;
    const Edge* joinedInto_ = nullptr;              // not owned
    std::vector<Vector3> faceVectors_;              // slot 0 unused
    std::vector<const PlanarSurface*> facePlates_;  // slot 0 unused; not owned
    int faceCount_ = 0;
    // The ground below a plate lying parallel to it; null otherwise.
    const PlanarSurface* groundBelow_ = nullptr;
    double imageCornerTolerance_ = kImageCornerTolerance;

    // The wedges of several faces that ComputeWedgeNormals last computed
    // for sources outside the face planes, with what each was computed from.
    // The searches ask again and again for the wedge of one edge seen from
    // one source (each pass of a double diffraction's iteration, each second
    // edge after the same first one, each reflecting plate after the same
    // edge), and its turn angles cost the most of a search. A ray's working
    // copy keeps its own across CopyWedge, enough for the edges of a plate;
    // a copy starts without any.
    struct KeptWedge {
        bool valid = false;
        Vector3 p1;
        Vector3 start;
        Vector3 direction;
        std::vector<Vector3> faceVectors;  // slot 0 unused
        Wedge wedge;
        // The wedge-normal failures reported while it was computed.
        int warnings = 0;
    };
    static constexpr std::size_t kKeptWedges = 4;
    std::array<KeptWedge, kKeptWedges> kept_;
    // The slot the next wedge is kept in, the oldest.
    std::size_t nextKept_ = 0;
};

}  // namespace orvo
