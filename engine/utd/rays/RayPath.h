#pragma once
// One geometric ray path: the radiator's location (point 1), the interaction
// points in the order the path meets them, and the observation point (the
// last point). Section s runs from point s to point s + 1. The shadow test
// records on the path every transparent plate a section crosses, and the ray
// that evaluates the path passes its field through them.
//
// Points and sections are 1-based; coordinates in wavelengths. The crossed
// plates are borrowed from the UTD container and only read. The lists keep
// their room across Reset, so a path reused for candidate after candidate
// allocates nothing after its first points.

#include <vector>

#include "Line.h"
#include "Vector3.h"

namespace orvo {

class ElecField;
class MagneticField;
class Plate;

class RayPath {
public:
    // No points, no crossed plate, valid; room for four points.
    RayPath();

    // Back to the state of construction, keeping the room.
    void Reset();
    // Point count - 1 (0 without points).
    int SectionCount() const;
    int PointCount() const { return static_cast<int>(points_.size()); }
    // Point i, 1..PointCount(); outside, a fatal error and the origin.
    Vector3 GetPoint(int i) const;
    void AddPoint(const Vector3& p);
    // The segment from point s to point s + 1.
    Line GetSection(int s) const;
    // The sum of the sections' lengths (wavelengths): the length of the
    // straight ray the path unfolds to.
    double Length() const;
    // The unit direction in which the wave travels along section s (from
    // point s towards point s + 1); zero when the two points coincide.
    Vector3 SectionDirection(int s) const;
    int IsValid() const { return valid_; }
    void SetValid(int valid) { valid_ = valid; }

    // Records that section s crosses the transparent plate.
    void AddTransparentPlate(const Plate& plate, int s);
    // True when a transparent plate was recorded on any section.
    bool CrossesPlates() const { return !crossings_.empty(); }
    // Passes e1 (and e2 unless null) through every plate recorded for
    // section s, in the order they were recorded.
    void TransmitEField(ElecField& e1, ElecField* e2, int s) const;
    void TransmitHField(MagneticField& h, int s) const;

private:
    struct Crossing {
        const Plate* plate;
        int section;
    };
    // Applies transmit (plate, direction of s) for every plate crossed by s.
    template <typename Transmit>
    void ForEachCrossing(int s, Transmit transmit) const;

    std::vector<Vector3> points_;
    std::vector<Crossing> crossings_;
    int valid_ = 1;
};

}  // namespace orvo
