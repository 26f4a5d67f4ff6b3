#pragma once
// The container of the UTD objects of one structure (plates, among them the
// plate that stands for a ground, elliptic cylinders and disks) with the
// field-component switches of the FC cards. The model input fills it card by
// card and applies the structure-wide geometry cards to it; the path finder
// owns it and asks it for the ray-path part of every field.
//
// Lists are 1-based and own their objects. Coordinates are in metres until
// the first frequency is set, then in wavelengths of the current frequency.
//
// The container's own operations are in UTDStructure.cpp, what a ground
// does to the objects in UTDStructure_Ground.cpp; the ray searches,
// the shadow test and the field sums over the ray paths are in
// UTDStructure_Searches.cpp.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "FarZone.h"
#include "PVector.h"
#include "Plate.h"
#include "UTDFieldComponents.h"

class Line;
class RotationMatrix;
class Vector3;
class Complex;

namespace orvo {

class Cylinder;
class Disk;
class EMSource;
class ElecField;
class FieldVector;
class MagneticField;
class ObserverReach;
class Plate;
class Ray;

class UTDStructure {
public:
    // No objects; every field component at its default.
    UTDStructure();
    // Deletes every disk, cylinder and plate.
    ~UTDStructure();

    UTDStructure(const UTDStructure&) = delete;
    UTDStructure& operator=(const UTDStructure&) = delete;

    // DB card: sets the engine-wide verbose flag; returns it.
    int SetVerbose(int flag);
    // FC cards: copies the 36 words and prints the UTD FIELD COMPONENTS block
    // into the run's output file; warns of the joined plates whose corner
    // the words leave short of reflections (CheckFoldOrders).
    void SetFieldComponents(const UTDFieldComponents::Words& words);
    const UTDFieldComponents& FieldComponents() const { return components_; }

    // The frequency (MHz) of every plate, cylinder and disk, in that order;
    // also the frequency of the ray objects the searches make.
    void SetFrequency(double frequency);
    double GetFrequency() const { return frequency_; }

    // PL card: appends the plate (taken over, in metres), brought to the
    // container's frequency.
    void AddPlate(Plate* plate);
    // CY card: appends the cylinder (taken over, in metres), brought to the
    // container's frequency.
    void AddCylinder(Cylinder* cylinder);
    // Ground card: the plate (taken over, in metres) replaces the ground
    // plate, or is appended and becomes the ground plate. Replacing it undoes
    // every join (the next ConnectPlates joins again).
    void SetGroundPlate(Plate* plate);
    // The ground plate; null without one.
    Plate* GetGroundPlate() const;
    // Ground card that removes the ground: undoes every join, deletes the
    // ground plate and closes the gap in the plate list.
    void RemoveGroundPlate();

    int PlateCount() const { return plateCount_; }
    int CylinderCount() const { return cylinderCount_; }
    int DiskCount() const { return diskCount_; }
    // The slot of the ground plate, 0 without one.
    int GroundPlateIndex() const { return groundPlateIndex_; }
    // Object i, 1-based; null outside 1..count.
    Plate* GetPlate(int i) const;
    Cylinder* GetCylinder(int i) const;
    Disk* GetDisk(int i) const;

    // GS card: scales every plate and cylinder (not the disks).
    void Scale(double factor);
    // GX card: mirrored copies of every object for each flagged axis (Z, Y,
    // then X), numbers raised by tagIncrement, doubled after each axis.
    void Reflect(int x, int y, int z, int tagIncrement);
    // GR card: copies in all about Z, copy k numbered k x tagIncrement higher.
    void Rotate(int copies, int tagIncrement);
    // MA card: rotates, then translates every object.
    void MoveAll(const RotationMatrix& rotation, const Vector3& translation);
    // MP and MC cards (and disks, which no card moves): the objects whose own
    // number lies in first..last.
    void MovePlates(const RotationMatrix& rotation, const Vector3& translation, int first,
                    int last);
    void MoveDisks(const RotationMatrix& rotation, const Vector3& translation, int first, int last);
    void MoveCylinders(const RotationMatrix& rotation, const Vector3& translation, int first,
                       int last);

    // Joins the plates' shared edges afresh (the joins of an earlier call are
    // undone first) and prints the PLATE CONNECTIONS block into the run's
    // output file; then checks every plate's flatness and the reflection
    // orders of their corners (CheckFoldOrders). The plates lying
    // parallel to the ground's plate learn of it (see PlaceOnGround), and
    // the plates standing a gap above it are closed onto it in a twin (see
    // CloseGaps).
    void ConnectPlates();
    // The greatest distance from the origin of a point of a plate or a
    // cylinder (the ground plate and the disks left out), in the objects'
    // current unit.
    double Reach() const;
    // Extends the box from low to high (corners, the objects' current unit)
    // over every plate and cylinder (the ground plate and the disks left
    // out).
    void ExtendBox(Vector3& low, Vector3& high) const;
    // Makes the far zone (FarZone.h) of a structure lying in the box from low
    // to high (wavelengths of GetFrequency()), the twin whose gaps are closed
    // included: around the box's centre, brought down onto the ground's
    // plane over a ground so that an observer's height over the ground
    // follows its direction alone.
    void PlaceFarZone(const Vector3& low, const Vector3& high);
    // The far zone of PlaceFarZone; the one around the origin before.
    const FarZone& GetFarZone() const { return farZone_; }
    // True when point (wavelengths of GetFrequency()) lies on a plate, disk
    // or cylinder: on a plate's face, or within PlanarSurface::kOnPlane of
    // its edges and corners, where its angle sum turns on rounding
    // (PlanarSurface::Touches). The ground plate is left out: a wire end
    // rests on the ground by the wires' own contact rule
    // (SegStructure::Connect).
    bool IsOnObject(const Vector3& point) const;
    // Notes point, a wire's end, on every plate (the ground plate left out)
    // whose rim it rests on (Plate::AddRimContact); the first such plate
    // (its number) whose rim diffracts alone there, and the spot, or plate 0.
    struct RimEnd {
        int plate = 0;
        Plate::RimSpot spot;
    };
    RimEnd AddRimContacts(const Vector3& point);
    // Ends the run (fatal, false) when wire segment number segment, from a to
    // b (wavelengths of GetFrequency()), lies in a plate or crosses one
    // between its ends, as a segment in a perfect ground is refused, or ends
    // on a fold of plates, or of a plate and the ground, that diffracts its
    // field (a wire's end there has no ray solution:
    // PlanarSurface::DiffractingFoldAt); the ground plate is left to the
    // ground's own checks.
    bool AdmitsSegment(int segment, const Vector3& a, const Vector3& b) const;
    // The numbers (increasing, each once) of the plates (the ground plate
    // left out) and of the cylinders with a point below the plane z = 0 by
    // their contact tolerance or more: 0.001 of their height (their extent
    // in z), at least PlanarSurface::kOnPlane wavelengths at frequency
    // (MHz). Nearer, they rest on it.
    std::vector<int> PlatesBelowGround(double frequency) const;
    std::vector<int> CylindersBelowGround(double frequency) const;
    // Keeps copies of the plates (the ground plate left out) and of the
    // cylinders as they are now, in metres: the geometry as the deck wrote
    // it, before any set-up rested an object on the ground.
    void KeepWritten();
    // Puts back the plates and cylinders that KeepWritten kept, at the
    // container's frequency, each in its slot (the ground plate stays in its
    // own); undoes every join (ConnectPlates joins again).
    void RestoreWritten();
    // The pairs of wire segments (1-based numbers) whose ends touch.
    using TouchingSegments = std::function<std::vector<std::pair<int, int>>()>;
    // Brings every body that rests on the ground onto the plane z = 0 whole,
    // so that it keeps its shape. A body is what is joined together: plates
    // (the ground plate left out) that touch or cross, wire segments with an
    // end on a plate's face, edge or corner or on a cylinder, the plates and
    // cylinders they touch, and segments whose ends touch (touchingSegments,
    // asked only when a part lies near the ground). ends holds end 1 and end
    // 2 of segment i at 2i - 2 and 2i - 1 (metres). A body with a plate or a
    // cylinder rests when its lowest point lies within the contact tolerance
    // of the part it belongs to of z = 0, above or below: an object's (as
    // above, at frequency) or a segment's (0.001 of its length); it then
    // moves up or down until that point lies on z = 0. Each plate and
    // cylinder moves rigidly: by that lift, or, one resting within its own
    // tolerance elsewhere than at that point, by the lift that rests it. A
    // segment end within its own tolerance of z = 0 comes onto it, one on an
    // object moves with the object, any other with the body. A body of wires
    // alone is left to the wires' own contact rule (SegStructure::Connect).
    // The joins are undone where a plate moves. True when anything moved.
    bool RestOnGround(double frequency, std::vector<Vector3>& ends,
                      const TouchingSegments& touchingSegments);

    // The PLATE DATA and CYLINDER DATA blocks (the ground plate is not
    // listed), into out, lengths in metres.
    void Print(std::FILE* out) const;
    // The "PG:" record of every plate (the ground plate included), then the
    // "CG:" record of every cylinder, lengths in wavelengths of GetFrequency().
    void WriteBSC(std::FILE* bsc) const;

    // The ray-path sums (UTDStructure_Searches.cpp). Points and radii in
    // wavelengths, angles in radians; the fields are lent from the source's
    // pool and handed to the caller.
    //
    // The E and H sums of every enabled ray path of source at point for an
    // observing wire of radius there (0 off wires). reach, when given, is
    // what the searches of every radiator share at point (made for point and
    // this container).
    void RayFields(EMSource& source, ElecField*& e, MagneticField*& h, const Vector3& point,
                   double radius, ObserverReach* reach = nullptr);
    ElecField* EField(EMSource& source, const Vector3& point, double radius,
                      ObserverReach* reach = nullptr);
    MagneticField* HField(EMSource& source, const Vector3& point, double radius,
                          ObserverReach* reach = nullptr);
    // The far zone's observer of the direction (theta, phi), radians, for
    // the paths over a ground raised where it lies lower than the plates
    // parallel to the ground, or than a thousandth of a wavelength above
    // the ground (but not where it lies below the ground). Every object
    // point sees a far observer above the horizon from above, and the
    // horizon itself is approached from above: a far point in the ground's
    // plane would see those plates from below, and each path's ground twin
    // would reflect at the point itself. Wavelengths.
    Vector3 FarFieldObserver(double theta, double phi) const;
    // The far field of the ray paths in (theta, phi): their sum at
    // FarFieldObserver, referred to the origin (FarZone::AddFarField), in
    // Cartesian components; reach, when given, made for that observer.
    FieldVector* FarField(EMSource& source, double theta, double phi,
                          ObserverReach* reach = nullptr);
    // 1 when no valid path of ray survives the blockage test; records the
    // transparent plates the surviving sections cross. A plate lying in the
    // ground's plane is the ground itself over a perfect ground (it blocks
    // nothing, and the paths that meet it are left to the ground's), and
    // metal set into a finite ground (it covers the ground's reflection
    // points within it, and the ground does not block the paths that meet
    // it). With share given, a section leaving a ground reflection passes
    // near an edge the path diffracted at before by the knife-edge share
    // (RimPassage.h) instead of the plain test, an opaque plate crossed at
    // a wire's end on its face near a free edge lets its share pass
    // (Plate::FaceEndPassage), and share receives the product of those
    // shares on the first path (1 when it has none, or is blocked; for a
    // ray whose corners pass rims by their own knife edges,
    // Ray::CornerKnifeSection, the share a blocked first path lends them
    // where it passes with those rims left to the corners).
    int IsShadowed(Ray& ray, Complex* share = nullptr) const;
    // True when plate lies in the ground plate's plane (ConnectPlates).
    bool LiesOnGround(const Plate& plate) const;
    // True when point lies on plate, one lying in the ground plate's plane:
    // as near to its plane as ConnectPlates found the plate to the ground's,
    // which takes in the ground's points under it at every frequency.
    bool OnPlateOnGround(const Plate& plate, const Vector3& point) const;
    // The twin in which the plates that stand a gap above the ground reach
    // down to it (ConnectPlates); null without such plates.
    const UTDStructure* ClosedGaps() const { return closedGaps_.get(); }
    // The twin in which the folds a little beyond the image-corner
    // tolerance of pi/m are corners of images (BlendImageCorners); null
    // without such folds.
    const UTDStructure* ImageCorners() const { return imageCorners_.get(); }
    // Over a ground whose plates all stand clear of it (StandsClearOfGround),
    // lie on a perfect one (left out) or stand upright on a perfect one
    // along a side (each one plate with its image): the plates with their mirror
    // images in the ground's plane, whose double diffractions are the
    // ground's (MirrorInGround); null otherwise. Over a perfect ground they
    // stand in free space; over a finite one the ground's plane stands
    // between them (Plate::MirrorPlane), weighting each ray that crosses it
    // by the ground's reflection coefficients there. A plate parallel to the
    // ground faces its image across a gap that the ground's own paths treat
    // (GroundProximity.h), and one touching it is joined to it.
    const UTDStructure* GroundImage() const { return groundImage_.get(); }
    // True when GroundImage holds a plate standing upright on a perfect
    // ground, continued through it by its image.
    bool StandsInGroundImage() const { return footInGroundImage_; }
    bool HasPlatesOnGround() const { return !platesOnGround_.empty(); }
    // True when section s of ray meets a plate that lies in the ground's
    // plane (ConnectPlates).
    bool MeetsPlateOnGround(const Ray& ray, int s) const;

    // True when plate lies parallel to the ground plate.
    static bool ParallelToGround(const Plate& plate, const Plate& ground);

private:
    // One reflection of the GX card: copies of every object mirrored in the
    // coordinate plane whose plate signs are signs and whose normal is axis,
    // their numbers raised by increment, which then doubles when any list
    // holds an object.
    void ReflectInPlane(const Vector3& signs, const Vector3& axis, std::int64_t& increment);
    // A warning for every two joined plates whose corner of free space
    // alpha holds images up to ceil(pi / alpha) reflections away (pi/m
    // within the image-corner tolerance takes m) when the field components
    // do not switch on every order up to that.
    void CheckFoldOrders() const;
    // Undoes the joins of every plate and forgets the plates on the ground.
    void ClearJoins();
    // With a ground plate: every plate parallel to it has its edges fade as
    // they come down onto it (Edge::SetGroundBelow), the highest of them sets
    // flatTop_, and the plates lying in its plane are kept in
    // platesOnGround_.
    void PlaceOnGround();
    // True when plate neither lies parallel to the ground plate nor has a
    // corner in its plane.
    bool StandsClearOfGround(const Plate& plate, const Plate& ground) const;
    // Joins every pair of plates (Plate::JoinEdges, Plate::JoinToSurface),
    // printing the joins' lines when print is set.
    void JoinAll(bool print);
    // Makes each corner that plates share one point: each plate is solved in
    // the plane that fits its card's corners best, which parts the corners
    // the cards share by up to the distance they moved. The shared corner
    // becomes the point nearest to their mean that lies in every plane
    // there, so that each plate stays in its plane and the plates meet at a
    // fold as the cards meant.
    void MeetAtSharedCorners();
    // With a ground plate and plates that stand a gap above it
    // (PlateClosingGap, GroundProximity.h): makes closedGaps_, a copy of the
    // structure with those plates reaching down to the ground, joined, and
    // the share the ray sums give the structure as it is; else drops it.
    void CloseGaps();
    // Gives twin, whose plates_ hold a copy of each plate (slots 1 to
    // PlateCount()), copies of the cylinders, the ground plate's slot, the
    // field components, the frequency and the far zone of this structure,
    // and joins its plates without printing (JoinAll, PlaceOnGround,
    // MirrorInGround).
    void CompleteTwin(UTDStructure& twin) const;
    // With a ground plate: makes groundImage_ (GroundImage); else drops it.
    void MirrorInGround();
    // With joined plates whose fold misses pi/m (m = 2, 3, ..) by a share
    // |m n - 1| from their image-corner tolerance up to Edge::
    // kImageCornerBlendEnd: makes imageCorners_, a copy of the structure in
    // which those plates take their folds for corners of images, and its
    // share of the ray sums, a cubic step from 1 at the tolerance, where
    // this structure takes the fold for one itself, to 0 at the blend's
    // end; else drops it. Several such folds take the product of their
    // shares.
    void BlendImageCorners();
    // Gives the twins (ClosedGaps, GroundImage, ImageCorners and theirs)
    // this structure's field components.
    void ShareComponents();
    // PlanarSurface::kOnPlane wavelengths at frequency (MHz) in the objects'
    // current unit.
    double OnPlaneAt(double frequency) const;
    // RestOnGround in metres, the parts touching within onPlane (metres).
    bool RestBodies(double onPlane, std::vector<Vector3>& ends,
                    const TouchingSegments& touchingSegments);
    // The ray sums of this structure and of its twin whose gaps are
    // closed (RayFields without ImageCorners).
    void GapBlendedFields(EMSource& source, ElecField*& e, MagneticField*& h, const Vector3& point,
                          double radius, ObserverReach* reach);
    // The ray sums of the searches over this structure alone (RayFields
    // without the twins).
    void SumRayPaths(EMSource& source, ElecField*& e, MagneticField*& h, const Vector3& point,
                     double radius, ObserverReach* reach);

    PVector<Plate> plates_;
    // The plates (the ground plate left out) and the cylinders as the deck
    // wrote them, in metres (KeepWritten).
    std::vector<std::unique_ptr<Plate>> writtenPlates_;
    std::vector<std::unique_ptr<Cylinder>> writtenCylinders_;
    PVector<Cylinder> cylinders_;
    PVector<Disk> disks_;
    int plateCount_ = 0;
    int diskCount_ = 0;
    int cylinderCount_ = 0;
    int groundPlateIndex_ = 0;
    // The plates that lie in the ground plate's plane (within the planes'
    // tolerance of a point on a plate, PlanarSurface::kOnPlane, in the units
    // of the moment they were joined: groundContact_); see IsShadowed.
    std::vector<const Plate*> platesOnGround_;
    // The structure with the gaps under its standing plates closed (see
    // CloseGaps); null without such plates. The ray sums take it with the
    // weight 1 - OpenGapShare(lowestGap_).
    std::unique_ptr<UTDStructure> closedGaps_;
    // See GroundImage.
    std::unique_ptr<UTDStructure> groundImage_;
    // True when groundImage_ holds a plate standing on the ground joined
    // with its image into one (StandsInGroundImage).
    bool footInGroundImage_ = false;
    // See ImageCorners; the ray sums take it with the weight
    // imageCornerShare_, this structure's own with the rest.
    std::unique_ptr<UTDStructure> imageCorners_;
    double imageCornerShare_ = 0.0;
    // The lowest of those gaps (wavelengths at frequency_).
    double lowestGap_ = 0.0;
    // The greatest height over the ground of a plate parallel to it
    // (wavelengths at frequency_; PlaceOnGround); 0 without one.
    double flatTop_ = 0.0;
    // The distance from the ground's plane within which PlaceOnGround found
    // a plate lying in it (wavelengths at frequency_): the plane tolerance in
    // the units of that moment, scaled with the plates as the frequency
    // changes.
    double groundContact_ = 0.0;
    UTDFieldComponents components_;
    // Where the pattern's ray fields are observed (PlaceFarZone).
    FarZone farZone_;
    double frequency_ = 299.7925;
};

}  // namespace orvo
