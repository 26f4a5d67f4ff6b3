#pragma once
// The object that answers every field question of a model: the field of one
// radiator at a point or in a far-field direction (every matrix element,
// every segment or plane-wave excitation), and the total field of all wire
// segments at a point, in a direction or near the ground (the near-field and
// pattern requests).
//
// Without plates or cylinders each field is the radiator's own field plus the
// ground's reflected field from the environment. With them it is the sum of
// the UTD ray paths over the objects, plus the direct field when no object
// blocks the direct path (passed through the transparent plates the path
// crosses), plus the ground's reflected field when no object blocks the path
// by the reflection point on the ground's plate; the two FC switches choose
// the direct and the ground contributions.
//
// It owns the model's geometry: the wire structure, the container of UTD
// objects and the environment handed to its constructor, and forwards the
// structure-wide operations to them.
//
// Units: points, radii and distances in wavelengths of the current frequency,
// angles in radians. Every field returned is lent from the pool of the
// radiator concerned (the first segment's for the structure-wide sums); the
// caller hands it back. Every partial result is handed back here as soon as
// it is added, so no call leaves anything on loan but its result.
//
// A structure-wide sum asks the UTD objects for the fields of every segment
// at one point: what their searches share at the point is found once for all
// of them (ObserverReach).
//
// Threads: the direct and ground rays that test the two paths are the
// calling thread's own (made at its first use and kept for the thread's
// life), and the plates, cylinders and grounds are only read, so threads may
// evaluate the fields of their own radiators at once (a ground mirrors the
// radiator in place while it takes its image: no two threads may share one).
// What the far fields of a field source share over a pattern is made before
// the threads start (PrepareFarField), never while they evaluate.

#include <cstdio>
#include <memory>
#include <vector>

#include "ComplexVector.h"
#include "Vector3.h"

namespace orvo {

class DirectRayNF;
class EMSource;
class ElecField;
class Environment;
class FieldVector;
class MagneticField;
class NECSegST;
class PlaneWave;
class PlateFarZone;
class StructureRadiators;
class UTDStructure;

class PathFinder {
public:
    // The farthest from the origin (wavelengths) that a wire, plate or
    // cylinder may lie when the structure has plates or cylinders. The ray
    // searches find reflection and diffraction points from differences of
    // coordinates: at a million wavelengths from the origin these keep ten
    // of the doubles' sixteen digits for a body of a wavelength's size, and
    // far beyond it the searches break down (a cylinder at 1e8 wavelengths
    // gave fields that were not numbers).
    static constexpr double kLargestReach = 1e6;

    // Takes structure, utd and environment over; all three are deleted with
    // the path finder.
    PathFinder(NECSegST* structure, UTDStructure* utd, Environment* environment);
    ~PathFinder();

    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // The frequency (MHz) of the UTD objects, the wires (whose centres,
    // lengths and radii become wavelengths at it) and the grounds. With
    // plates or cylinders, a structure that then reaches farther than
    // kLargestReach from the origin is a fatal error.
    void SetFrequency(double frequency);
    double GetFrequency() const { return frequency_; }
    // GS card: scales the UTD objects, then the wires (which print the
    // STRUCTURE SCALED line).
    void Scale(double factor);
    // The first two FC values: direct-field and ground-reflection switches.
    // They have no effect without plates or cylinders.
    void SetComponents(int direct, int ground);
    int DirectFlag() const { return directFlag_; }
    int GroundFlag() const { return groundFlag_; }

    // The field of source at point for an observing wire of radius there (0
    // when the point is not on a wire).
    ElecField* EField(EMSource& source, const Vector3& point, double radius);
    // The magnetic field of source at point, summed as EField sums the
    // electric one.
    MagneticField* HField(EMSource& source, const Vector3& point, double radius);
    // The far field of source in the direction (theta, phi), in the
    // radiator's normalisation (without e^{-jkr}/r).
    FieldVector* FarField(EMSource& source, double theta, double phi);
    // Makes what the far fields of source share from direction to direction
    // (for a plane wave the plates' far zone, whose lit parts and beams are
    // made once per direction of incidence), to be called before a pattern
    // asks for them, on one thread; source is only read. FarField of a
    // source it was not prepared for makes them for that call alone.
    void PrepareFarField(const EMSource& source);
    // The structure-wide sums below radiate through radiators, the calling
    // thread's copies of the wire segments (StructureRadiators); each
    // overload without them makes a set for the call with the structure's
    // kernel.
    //
    // The total electric or magnetic field of all wire segments at point,
    // each seen by the wire of the segment that contains the point (radius 0
    // when none does). The structure must have a segment: a fatal error
    // otherwise, and null.
    ElecField* StructureEField(const Vector3& point, StructureRadiators& radiators);
    ElecField* StructureEField(const Vector3& point);
    MagneticField* StructureHField(const Vector3& point, StructureRadiators& radiators);
    MagneticField* StructureHField(const Vector3& point);
    // The total far field of all wire segments in (theta, phi); null, after
    // a fatal error, without segments.
    FieldVector* StructureFarField(double theta, double phi, StructureRadiators& radiators);
    FieldVector* StructureFarField(double theta, double phi);
    // E-theta, E-phi and E-radial of all wire segments at horizontal distance
    // rho, azimuth phi and height z over the ground: the far field times
    // e^{-jkR}/R where the ground's impedance ratio exceeds 0.5 in modulus
    // (free space counts as 1), else the Norton surface wave, zero beyond
    // R = 100000. Null without segments; the origin (R = 0), where the field
    // is not defined, is a fatal error.
    FieldVector* FarFieldWithGround(double rho, double phi, double z,
                                    StructureRadiators& radiators);
    FieldVector* FarFieldWithGround(double rho, double phi, double z);

    // Connects the wire segments (groundContact is the GN card's wire-end
    // flag, 0 without one; with the container's ground plate the ends
    // resting on the ground are put on it whatever the flag,
    // SegStructure::Connect), joins the plates,
    // and marks every segment end that rests on a UTD object as connected to
    // its own segment. The marks of an earlier call are not kept: every call
    // finds the ends on the ground and on the objects afresh.
    void ConnectToUTD(int groundContact);
    // Every set-up of a solution starts from the geometry as the deck wrote
    // it. The first call keeps the wires, plates and cylinders as they are,
    // which nothing has moved yet; every later call puts them back there, so
    // that no move of an earlier set-up (a body rested on the ground, a wire
    // end put on it, a junction's ends brought to their mean) is the
    // starting point of the next. Before ConnectToUTD, which expresses the
    // segments in wavelengths again.
    void ReturnToWrittenGeometry();
    // Brings the bodies resting on the ground onto z = 0 whole: the plates
    // and cylinders with the wires joined to them
    // (UTDStructure::RestOnGround), their contact tolerance measured at
    // frequency (MHz). Before ConnectToUTD, which expresses the moved
    // segments in wavelengths again.
    void RestOnGround(double frequency);
    // Warns of every segment end that ConnectToUTD found on a plate's edge
    // or corner where that diffracts alone (a free edge, UTDStructure::
    // AddRimContacts): the rays take the plate as the wire's face there, and
    // their field is no reliable one (a wire grid of the plate, solved by
    // the method of moments, differs by half or more).
    void WarnOfEndsOnRims() const;
    // The Basic Scattering Code deck's "SM:" record of the wires, then the
    // "PG:" and "CG:" records of the UTD objects, into bsc.
    void WriteBSC(std::FILE* bsc) const;
    // The ANTENNA ENVIRONMENT block into the run's output file.
    void PrintEnvironment() const;

    // 1 once a plate or cylinder was added (the ground plate does not count).
    int HasUTDObjects() const { return utdFlag_; }
    // True once FC cards chose the field components (UTDFieldComponents).
    bool ComponentsFromCards() const;
    // True when EField of a radiator is the radiator's own field alone: no
    // plates or cylinders and no ground.
    bool RadiatorFieldOnly() const;
    // The wire structure, owned by the path finder; the field sources walk
    // its segments to fill their right-hand sides.
    NECSegST* Structure() const { return structure_.get(); }
    // True when threads may evaluate fields at once, each through its own
    // kernel and pool (ThreadFieldContext) and each with its own copy of
    // every radiator it asks about: the grounds and the UTD objects are only
    // read while a field is evaluated (a ground's image and a ray search's
    // reflections mirror the radiator they are given in place, the thread's
    // own copy; the ray objects of a search are the thread's own), and the
    // grounds' tables are made by SetFrequency. False only with the DB
    // card's debug flag set, whose lines keep their order on one thread.
    bool EvaluatesConcurrently() const;
    void SetHasUTDObjects() { utdFlag_ = 1; }

private:
    // Adds a contribution (null: none) into sum and hands it back.
    template <typename Field>
    static void AddAndRelease(Field& sum, Field* contribution);
    // The contributions of one radiator, each null when it is switched off
    // or its path is blocked. The direct fields pass through the transparent
    // plates on the direct path.
    ElecField* DirectEField(EMSource& source, const Vector3& point, double radius) const;
    MagneticField* DirectHField(EMSource& source, const Vector3& point, double radius) const;
    // With UTD objects, in the radiator's own normalisation.
    FieldVector* DirectFarField(EMSource& source, double theta, double phi) const;
    // A far field formed as the field at the far-field observer.
    FieldVector* DirectObserverFarField(EMSource& source, double theta, double phi) const;
    ElecField* GroundEField(EMSource& source, const Vector3& point, double radius) const;
    MagneticField* GroundHField(EMSource& source, const Vector3& point, double radius) const;
    FieldVector* GroundFarField(EMSource& source, double theta, double phi) const;
    // The objects' part of the far field of source: the ray paths' sum, but
    // for a plane wave the plates' and the cylinders' from their currents
    // (PlateFarZone, CylinderFarZone), each object alone.
    FieldVector* UTDFarField(EMSource& source, double theta, double phi) const;
    // The plates' part of it for wave towards the unit vector direction.
    ComplexVector PlatesFarField(const PlaneWave& wave, const Vector3& direction) const;
    // With UTD objects: the calling thread's direct ray on the path from the
    // source's location to point, or null when the direct field is switched
    // off or an object blocks the path (a point at the location itself is
    // not tested).
    const DirectRayNF* OpenDirectPath(EMSource& source, const Vector3& point, double radius) const;
    // The share of the ground's reflection that reaches point from the
    // source's location: 1 without UTD objects; with them, 0 unless the
    // ground is switched on, there is a ground and the path by the
    // reflection point on the ground's plate exists and is not blocked, and
    // then the share that passes the plates it crosses at a wire's end on
    // their face (UTDStructure::IsShadowed), 1 for the plain path.
    Complex GroundPathShare(EMSource& source, const Vector3& point, double radius) const;
    // Marks every segment end that rests on a UTD object as connected to its
    // own segment, the objects in metres; a segment lying in a plate or
    // crossing one is a fatal error (UTDStructure::AdmitsSegment).
    void MarkEndsOnObjects();
    // The greatest distance of a segment's end from the origin.
    double WireReach() const;
    // Places the far zone of the UTD container around the box of the wire
    // segments' ends and the objects (UTDStructure::PlaceFarZone).
    void PlaceFarZone();
    // True with a segment; otherwise reports the fatal error for operation.
    bool HasSegments(const char* operation) const;
    // The radius of the segment whose wire contains point, 0 when none does.
    double HostRadius(const Vector3& point) const;
    // Adds every contribution(radiator) of every segment's radiator into
    // sum, in the order given, handing each back; returns sum.
    template <typename Field, typename... Contributions>
    static Field* SumOverSegments(StructureRadiators& radiators, Field* sum,
                                  Contributions... contributions);

    std::unique_ptr<NECSegST> structure_;
    std::unique_ptr<UTDStructure> utd_;
    std::unique_ptr<Environment> environment_;
    double frequency_ = 299.7925;
    int utdFlag_ = 0;
    // True once ReturnToWrittenGeometry has kept the geometry as written.
    bool writtenKept_ = false;
    // The plates' far zone of the plane wave of the last PrepareFarField
    // (null before the first), used while it is for the same wave and
    // structure (PlateFarZone::IsFor). The threads of a pattern only read it.
    std::unique_ptr<PlateFarZone> plateFarZone_;
    // The segment ends on edges and corners that diffract alone, found by
    // the last ConnectToUTD (WarnOfEndsOnRims).
    struct SegmentOnRim {
        int segment;
        int plate;
        int edge;
        int corner;
    };
    std::vector<SegmentOnRim> endsOnRims_;
    int directFlag_ = 1;
    int groundFlag_ = 1;
};

}  // namespace orvo
