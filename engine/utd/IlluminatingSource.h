#pragma once
// A field source: a radiator that is not a wire segment and illuminates the
// structure (plane wave, ideal dipole, measured pattern). It is at once a
// Source of the excitation, which sets its frequency, lets it fill the MoM
// right-hand side, asks it for the pattern normalisation and prints its line
// of the EXCITATION block, and an EMSource that the path finder, the grounds
// and the rays evaluate like a segment. The excitation owns it and deletes it
// through this class.
//
// Units: positions in wavelengths of the current frequency (wave number
// 2 pi), angles in radians; degrees only on the cards and in print-outs.

#include "EMSource.h"
#include "Source.h"

namespace orvo {

class IlluminatingSource : public Source, public EMSource {
public:
    ~IlluminatingSource() override = default;

    // A field source has no wire current and no element term for the
    // surface wave.
    Current* GetCurrent() override { return nullptr; }
    // Takes the next incidence direction of a sweep; only a plane wave has
    // more than one. The run without wires calls it once per right-hand
    // side, the MoM fill through FillExcitationVector.
    virtual void NextDirection() {}
    // The directions of the sweep (1 for a source of one direction), the
    // index (0-based) of the one that the next NextDirection takes, and a
    // jump to the given one (a frequency of a sweep evaluated on a copy of
    // the model starts where the sweep on one thread would be).
    virtual int DirectionCount() const { return 1; }
    virtual int NextDirectionIndex() const { return 0; }
    virtual void SetNextDirection(int) {}

protected:
    // pathFinder, environment and store are borrowed from the model.
    IlluminatingSource(PathFinder* pathFinder, Environment* environment, FieldStore* store)
        : Source(pathFinder, environment), EMSource(store) {}
    // For ThreadCopy: the same model, frequency, direction and placement.
    IlluminatingSource(const IlluminatingSource&) = default;

    // Describes on field, observed at point, the wave as one coming from
    // reference: kind (1 plane wave, 2 spherical wave), the frame (a, e) at
    // right angles to the direction towards reference, and the distance as
    // both radii of curvature; the observation point becomes point.
    static void DescribeWave(ElecField& field, const Vector3& point, const Vector3& reference,
                             int kind);
    // Puts the source's field value into the last part of field (the
    // cosine part of the three-part basis, the only part of the constant
    // basis); the other parts stay zero.
    static void SetSourcePart(ElecField& field, const ComplexVector& value);
    // The magnetic field at point of a wave that travels there in the unit
    // direction: the electric field there (Field) turned into its magnetic
    // field, lent from the pool; the electric field is handed back.
    MagneticField* TravellingHField(const Vector3& point, double radius, const Vector3& direction);
    // Subtracts from rhs (1-based, one element per segment) the tangential
    // field of this source at every segment's centre, as the path finder
    // gives it: the direct field, the ground's reflection and every ray.
    void SubtractFieldAtSegments(ArrayComplex& rhs);
};

}  // namespace orvo
