#pragma once
// The antenna environment of one structure: free space, or a primary ground
// under the whole structure (entry 1, used for every near-field question),
// optionally with far-field grounds (entries 2 and up) that take over beyond a
// boundary. It owns its grounds, passes frequency changes on, answers the path
// finder's ground questions and prints the ANTENNA ENVIRONMENT and FAR FIELD
// GROUND PARAMETERS blocks.
//
// A null field result means that the ground contributes nothing (free space,
// or no ground reflects the ray). Points in wavelengths, angles in radians.

#include "PVector.h"
#include "Vector3.h"

namespace orvo {

class EMSource;
class ElecField;
class FieldVector;
class Ground;
class MagneticField;

class Environment {
public:
    // Free space.
    Environment();
    ~Environment();

    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Ground index (1-based), or null when the entry is empty.
    Ground* GetGround(int index) const;
    // Ground 1, or null in free space.
    Ground* GetPrimaryGround() const;
    // The number of grounds; 0 is free space.
    int Count() const { return count_; }
    // SetRegion of ground 1 (bounds in metres); fatal without one.
    void ResizePrimaryGround(int circular, double innerBound, double outerBound);
    // Gives the cliff of a GD card (ground 2) the edge shape circular
    // (GndCliff::SetShape) and makes the primary ground end 1e-6 m before
    // the cliff's region begins, on the same shape; nothing without a cliff.
    // The regions are unscaled until the next SetFrequency. False when there
    // is no cliff.
    bool ShapeCliff(int circular);
    // SetFrequency (MHz) of every ground, in order.
    void SetFrequency(double frequency);
    // Appends ground and takes it over; null is ignored.
    void AddGround(Ground* ground);
    // Deletes grounds 2 and up.
    void RemoveFarFieldGrounds();
    // Deletes every ground: free space.
    void Clear();
    // The first ground whose region holds the point where the ray from point
    // towards (theta, phi) meets z = 0, or null.
    Ground* FindGroundAt(double theta, double phi, const Vector3& point) const;
    // The ANTENNA ENVIRONMENT block into the run's output file.
    void Print() const;
    // The FAR FIELD GROUND PARAMETERS block, only when there is a ground 2.
    void PrintFarFieldGround() const;

    // Ground 1's reflected fields; null in free space. Lent from the
    // radiator's pool. The point is copied: it may be the radiator's own
    // centre, which the ground moves while it mirrors the radiator.
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius);
    MagneticField* FindHField(EMSource& radiator, Vector3 point, double radius);
    // The reflected far field from the ground that FindGroundAt picks for the
    // radiator's location; null when none.
    FieldVector* FindFarEField(EMSource& radiator, double theta, double phi);
    // Ground 1's field near the ground with the surface wave; null in free
    // space.
    FieldVector* FindSurfaceWaveField(EMSource& radiator, double rho, double phi, double z);

private:
    PVector<Ground> grounds_;
    int count_ = 0;
};

}  // namespace orvo
