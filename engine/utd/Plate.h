#pragma once
// The UTD model's flat scatterer: a polygon whose edges are diffracting
// wedges, with a number, an optional stack of dielectric layers and a
// transparent flag. No layers: a perfect conductor; layers: a coating on a
// conductor, or a free-standing slab when transparent. Coordinates in metres
// until the first frequency, then wavelengths. Edges and layers are 1-based
// and owned by the plate.

#include <cstdio>
#include <vector>

#include "LayerCoefficients.h"
#include "PVector.h"
#include "PlanarSurface.h"

class Line;
class RotationMatrix;

namespace orvo {

class DielectricLayer;
class ElecField;
class MagneticField;

class Plate : public PlanarSurface {
public:
    // Takes over slots 1 to edgeCount of edges and 1 to layerCount of layers
    // (the caller's slots are set to null) and attaches every edge.
    Plate(int number, int edgeCount, PVector<Edge>& edges, int layerCount,
          PVector<DielectricLayer>& layers, int transparent);
    // Copies of the edges (without their joins) and of the layers.
    Plate(const Plate& other);
    // A new plate (owned by the caller) like this one, its number, layers,
    // transparency and the edges' card flags, but with corners (in order,
    // metres) for its corners, at this plate's frequency.
    Plate* WithCorners(const std::vector<Vector3>& corners) const;
    // The same with any number of corners, active[i] the activity of the
    // edge from corner i to the next.
    Plate* WithOutline(const std::vector<Vector3>& corners, const std::vector<bool>& active) const;
    // A transparent copy (owned by the caller) of this plate, a ground's,
    // that stands for the ground's plane among the plates with their images
    // in it (UTDStructure::GroundImage): a ray crossing it passes as the
    // ground reflects it (MirrorPlaneCoefficients).
    Plate* MirrorPlane() const;
    Plate& operator=(const Plate&) = delete;
    // Deletes the layers, then the polygon.
    ~Plate() override;

    // The polygon's transform, then every edge re-attached.
    void Transform(const RotationMatrix& rotation, const Vector3& translation) override;
    // Rescales edges and layers to wavelengths at mhz.
    void SetFrequency(double mhz);

    // Edge i, 1-based; an index outside 1..EdgeCount() is fatal (null then).
    Edge* GetSide(int i) const;
    // True when the plate and other are joined at an edge (JoinEdges), which
    // either of them may hold.
    bool IsJoinedTo(const Plate& other) const;
    // The share within which the plate's folds count as corners of images
    // (Edge::ImageCornerTolerance); setting it sets its edges' too.
    double ImageCornerTolerance() const { return imageCornerTolerance_; }
    void SetImageCornerTolerance(double tolerance);
    int IsTransparent() const { return transparent_; }
    int HasLayers() const { return layerCount_ != 0 ? 1 : 0; }
    int Number() const { return number_; }
    int LayerCount() const { return layerCount_; }
    // Layer i, 1-based; null outside 1..LayerCount().
    const DielectricLayer* GetLayer(int i) const;

    // 1 when point equals a corner within 1e-6 per coordinate.
    int IsCorner(const Vector3& point) const;
    // 1 when the segment crosses the plate.
    int Intersects(const Line& segment) const;
    // Where on the rim a point lies: at corner (1-based), or else inside
    // edge (1-based); edge 0 for nowhere on the rim. free: the edge, or
    // one of the two edges at the corner, diffracts alone (active, not
    // joined to another plate or to the ground's plate).
    struct RimSpot {
        int edge = 0;
        int corner = 0;
        bool free = false;
    };
    // Notes point as a place where a wire's end rests on the plate's rim
    // when it lies within kOnPlane of an edge or a corner, and returns the
    // spot. The place is kept on its edge, so that it moves and scales with
    // the plate; ClearJoins forgets it. An end on the face within kRimFade
    // beyond that band from an edge that diffracts alone is noted for that
    // edge too (RimDiffractionWeight).
    RimSpot AddRimContact(const Vector3& point);
    // How far (wavelengths) beyond the rim band the diffraction of an edge
    // grows back to its whole for the rays of a wire that ends on the face
    // there.
    static constexpr double kRimFade = 1e-3;
    // How near a segment lies to a plane that holds it, as a share of its
    // length: the cards' digits.
    static constexpr double kInFacePlane = 1e-6;
    // The weight, from 0 to 1, of edge i's (1-based) diffraction at d of the
    // ray from source to observer. 0 where a wire's end rests on the rim
    // near d and the plate reflects the ray there (NearRimContact,
    // ReflectsAtRimContact): the plate is the wire's face, which does not
    // diffract. For a wire's end on the face whose foot on edge i lies near
    // d and where the plate reflects the ray, a smooth step from 0 at the
    // band to 1 kRimFade beyond it (no slope at either end), so that the
    // rays of the wire follow its end continuously from the rim onto the
    // face. 1 elsewhere.
    double RimDiffractionWeight(int i, const Vector3& d, const Vector3& source,
                                const Vector3& observer) const;
    // The share, from 0 to 1, of a ray from p to q, which lie on either
    // side of the plate's plane, that passes the plate where it crosses
    // between an edge that diffracts alone and the line through a wire's
    // end on the face parallel to it: 1 at the rim band, where the end
    // rests on the rim and the ray, within kOnPlane of the edge, passes it
    // lit (MeetsAtRim), falling as the edge's diffraction of the wire's
    // rays grows back (RimDiffractionWeight) to 0 kRimFade beyond the band,
    // where the face blocks it. The wire's rays in the plane through it
    // parallel to the edge, which pass the rim on the edge's line while the
    // end rests there, cross on that line. 0 for a ray that crosses
    // elsewhere, beyond the edge among them. With edge given, only the ends
    // near that edge (the same segment as a side) count.
    double FaceEndPassage(const Vector3& p, const Vector3& q, const Line* edge = nullptr) const;
    // For a segment that crosses the plate (Intersects), true when it meets
    // the plate's plane on its rim: on the line of an edge (RimEdgeMet), so
    // on the shadow boundary the edge casts, unless the edge is a fold whose
    // faces lie on either side of the segment (FacesApart); within kOnPlane
    // of an edge that diffracts alone where a wire's end rests on it or on
    // one of its corners (the wire's rays run in the planes through the edge
    // and the wire, and meet the plate on the edge's line, within the
    // tolerance within which the end rests there); or within kOnPlane of the
    // place where the end rests (AddRimContact).
    // Also on the line of a fold, within kOnPlane of it, when the segment
    // lies in the plane of the plate joined there (HoldsInJoinedFace): a ray
    // along that plate's face grazes the fold, and meets this plate's plane
    // on the fold's line, within the roundings of the points it is built
    // from (a path between two edges of that plate moved off them by a
    // step: some 1e-9 off the line on a turned corner, which the crossing
    // test put inside or outside this plate as the roundings fell).
    bool MeetsAtRim(const Line& segment) const;
    // True when both ends of segment lie within kInFacePlane of its length
    // of the plane of a face joined to the plate at edge i (1-based) other
    // than the plate's own.
    bool HoldsInJoinedFace(int i, const Line& segment) const;
    // The edge (1-based) on whose line (MeetsEdgeLine) the line from p
    // through q meets the plate's plane, there or within kOnPlane beyond
    // its ends; crossing receives the meeting point. 0 when there is none.
    int RimEdgeMet(const Vector3& p, const Vector3& q, Vector3& crossing) const;
    // True when the faces at edge i (1-based; the plate's own and those
    // joined to it there) lie on either side of the line from p through q,
    // which meets the edge's line. A face whose plane holds the line within
    // the cards' digits lies on neither side: the line runs along that face,
    // and past the edge on its free side, whatever the roundings of the
    // structure's position.
    bool FacesApart(int i, const Vector3& p, const Vector3& q) const;
    // True when p and q lie on either side of the plate's plane, each
    // farther from it than tolerance.
    bool CrossesBetween(const Vector3& p, const Vector3& q, double tolerance) const;
    // True when the segment from p to q, both ends farther than tolerance
    // from the plate's plane, crosses it on a fold whose faces lie on either
    // side of it: it passes through the corner, and every ray beside it is
    // blocked by one face or the other.
    bool PassesThroughFold(const Vector3& p, const Vector3& q, double tolerance) const;
    // True when a path that reflects on reflecting at rimPoint, a point on
    // the rims of both plates (within tolerance), passes this plate on its
    // way to toward: moved off the rim onto reflecting, the path from there
    // to toward would cross this plate within its rim. So the path through
    // the corner the two plates form is blocked on the side where it
    // reflects. At a corner of either plate the move and the rim are those
    // of the corner's two edges: a step across one edge alone would run
    // along the other, which on a fold lies in both plates' planes, and the
    // roundings would decide.
    bool BlocksFromRim(const Plate& reflecting, const Vector3& rimPoint, const Vector3& toward,
                       double tolerance) const;
    // True when the line from a source's image to observer, which crosses
    // the plane between them, meets it on the line of an edge
    // (RimEdgeMet): on the edge's reflection boundary the reflection is lit,
    // as the edge's diffraction takes it. reflection receives the point.
    bool ReflectsOnRim(const Vector3& image, const Vector3& observer, Vector3& reflection) const;
    // True when edge i (1-based) diffracts alone: it is active and joined to
    // no other plate or to the ground's plate.
    bool DiffractsAlone(int i) const;
    // True when point lies within kOnPlane of a place where a wire's end
    // rests on the rim.
    bool NearRimContact(const Vector3& point) const;
    // True when the line from p to q, which lie on either side of the
    // plate's plane, crosses it near a place where a wire's end rests on the
    // rim (NearRimContact): such a ray passes the rim lit, whatever side the
    // rounding puts the crossing (MeetsAtRim), and the edge's diffraction
    // takes it on its boundary.
    bool CrossesAtRimContact(const Vector3& p, const Vector3& q) const;
    // True when the plate's mirror path from source to observer (the line
    // from the source's image to the observer) meets its plane within
    // kOnPlane of a wire's end that rests on the rim; reflection
    // receives the meeting point. There the rays take the plate as the face
    // the wire stands on: the reflection counts, whichever side of the rim
    // the rounding puts the point, and the edge does not diffract (a source
    // on an edge is where the diffraction coefficients are singular), so
    // that the wire's image in the plate carries its end's current on as on
    // a face (PathFinder::ConnectToUTD marks the end as on the plate).
    bool ReflectsAtRimContact(const Vector3& source, const Vector3& observer,
                              Vector3& reflection) const;
    // 1 when p1 -> r -> p2 obeys the reflection law within 0.001.
    int CheckReflectionLaw(const Vector3& p1, const Vector3& r, const Vector3& p2) const;

    // Mirrors the plate in coordinate planes (each component of signs 1 or
    // -1); the number grows by numberIncrement.
    void Reflect(const Vector3& signs, int numberIncrement);
    // Turns the plate about the origin; the number grows by numberIncrement.
    void Rotate(const RotationMatrix& rotation, int numberIncrement);

    // Joins every active edge of this plate to the edge of other that is the
    // same segment; other's edge becomes inactive. Prints each join to the
    // output file when print is set.
    void JoinEdges(const Plate& other, bool print = true);
    // Joins every active edge lying inside other's surface (but not on one of
    // its edges) to that surface. Prints each join to the output file when
    // print is set.
    void JoinToSurface(const Plate& other, bool print = true);
    // Undoes every join of the edges (see Edge::ClearJoins), so that the
    // plates can be joined afresh, and forgets the wire ends on the rim.
    void ClearJoins();
    // 1 when every edge lies in the plate's plane within 1 degree; 1 to 2
    // degrees warns, more is fatal. The edges of a plate solved in the plane
    // that fits its card's corners are judged as the card gave them.
    int CheckFlatness() const;

    // How far the card's corners were from one plane, when the plate is
    // solved in the plane that fits them best (Interface::AddPlate): the
    // sine of each edge's tilt out of the card polygon's plane (edge i at
    // [i - 1]), which CheckFlatness reports, and the largest distance a
    // corner moved onto that plane, in the plate's units; it is kept as a
    // share of the plate's span, which moves and scales with the plate.
    void SetCardFlatness(const std::vector<double>& edgeTilts, double largestMove);
    // The largest distance a corner moved onto the plate's plane, in
    // wavelengths at mhz (MHz).
    double CornerMove(double mhz) const;
    // Warns when that distance exceeds kLargestCornerMove wavelengths at mhz:
    // the plate solved is then noticeably not the one the card gives.
    void WarnOfCornerMove(double mhz) const;
    static constexpr double kLargestCornerMove = 1e-4;
    // The number of this plate's corner that is other's corner `corner` (a
    // corner of other's), the two plates sharing a side that ends there:
    // corners and sides within the distance the corners moved onto the two
    // plates' planes (SideTolerance). 0 when none is.
    int SharedCorner(const Plate& other, const Vector3& corner) const;
    // Moves corner i (1-based, the start of side i) to point, which must lie
    // in the plate's plane: the sides there follow, the normal stays.
    void MoveCorner(int i, const Vector3& point);

    // The stack's coefficients at incidence angle theta (radians).
    LayerCoefficientSet LayerCoefficients(double theta) const;
    // Reflection of an incident ray's field, kept in the incident frame.
    // Directions are unit vectors.
    void ReflectIncidentEField(ElecField& field, const Vector3& incident,
                               const Vector3& reflected) const;
    void ReflectHField(MagneticField& field, const Vector3& incident,
                       const Vector3& reflected) const;
    // Reflection carried over into the reflected ray's frame.
    void ReflectEField(ElecField& field, const Vector3& incident, const Vector3& reflected) const;
    // Transmission through a transparent plate; fatal for any other plate.
    void TransmitEField(ElecField& field, const Vector3& direction) const;
    void TransmitHField(MagneticField& field, const Vector3& direction) const;

    // Print-out blocks of the geometry cards, which come before the first
    // frequency: coordinates as held, which are then metres.
    void PrintGeometry(std::FILE* out) const;
    void PrintMoved(std::FILE* out) const;
    void PrintReflected(std::FILE* out) const;
    void PrintRotated(std::FILE* out) const;
    // This plate's lines of the PLATE DATA block, in metres at any frequency.
    void PrintData(std::FILE* out) const;
    // The "PG:" record of a Basic Scattering Code deck, coordinates in
    // wavelengths of the current frequency; a layer's relative permeability
    // of 0 becomes 1.
    void WriteBSC(std::FILE* bsc);

private:
    // Where the line from p through q meets the plane (crossing); false
    // for a line within 1e-9 radian of the plane.
    bool PlaneCrossing(const Vector3& p, const Vector3& q, Vector3& crossing) const;
    void AttachEdges();
    // The largest distance between two corners, in the plate's units.
    double Span() const;
    // The largest distance a corner moved onto the plate's plane, in the
    // plate's units.
    double LargestCornerMove() const;
    // How far apart the ends of this plate's side and other's may lie, past
    // Line::IsSame's 1e-6, and still make the same side: as far as the
    // corners moved onto the two plates' planes, which may part the sides
    // that the cards share.
    double SideTolerance(const Plate& other) const;
    // True when one of this plate's sides is the same segment as edge
    // within tolerance.
    bool HasSide(const Edge& edge, double tolerance) const;
    void PrintKind(std::FILE* out) const;
    void PrintLayers(std::FILE* out) const;
    void PrintNewCorners(std::FILE* out) const;

    PVector<DielectricLayer> layers_;
    // layers_[1..n] in order, as the coefficients take them (borrowed from
    // layers_): made once, as the coefficients are asked for per path.
    std::vector<const DielectricLayer*> stack_;
    int layerCount_;
    int transparent_;
    // See MirrorPlane.
    bool mirrorPlane_ = false;
    int number_;
    // SetCardFlatness: empty, and 0, for a plate made in one plane.
    // A place on the rim: edge (1-based) and the share of its length from
    // its start; and the wire's end that rests there, depth the share of
    // the edge's length by which it lies inwards (negative: outside).
    struct RimPoint {
        int edge;
        double share;
        double depth;
    };
    std::vector<RimPoint> rimContacts_;
    // A wire's end on the face within kRimFade beyond the rim band of an
    // edge that diffracts alone: the edge, the share of its length at the
    // end's foot and the end's distance from it as a share of its length.
    struct FaceEnd {
        int edge;
        double share;
        double depth;
    };
    std::vector<FaceEnd> faceEnds_;
    // Notes point, on the face, for every edge that diffracts alone within
    // kRimFade beyond the rim band (faceEnds_).
    void AddFaceEnd(const Vector3& point);
    // The weight of the edge's diffraction for the rays of the wire whose
    // end is end: a smooth step from 0 at the rim band to 1 kRimFade beyond
    // it, with no slope at either end.
    double FadeWeight(const FaceEnd& end) const;
    // Where the line from source's image to observer crosses the plane,
    // when they lie on either side of it.
    bool MirrorCrossing(const Vector3& source, const Vector3& observer, Vector3& reflection) const;
    // The place on the rim of contact.
    Vector3 RimPlace(const RimPoint& contact) const;
    // The point at share of edge i's length from its start, moved inwards
    // across it by depth times its length.
    Vector3 Inwards(int i, double share, double depth) const;
    // True when a wire's end rests on edge i or on one of its corners.
    bool CarriesRimContact(int i) const;
    std::vector<double> cardTilts_;
    double cornerMoveShare_ = 0.0;
    double imageCornerTolerance_;
    double frequencyMHz_;
    double wavelength_ = 1.0;
    double k_;
};

}  // namespace orvo
