#pragma once
// The line where the planes of two plates meet, as the multiple-reflection
// ray sees it when its path passes that line: the fold of a corner
// reflector, where the ray reflects on both plates at one point. Lengths in
// wavelengths; the plates are only read and must outlive the fold.

#include "Vector3.h"

namespace orvo {

class Plate;

class PlateFold {
public:
    // The line where the planes of a and b meet (none when they are
    // parallel).
    PlateFold(const Plate& a, const Plate& b);

    // False when the planes are parallel.
    bool IsLine() const { return line_; }
    // The point of the fold line nearest to the line from p towards q, when
    // that line's nearest point lies past p, q included: that point of the
    // fold into point, the distance between the two lines into distance.
    // False when the line runs along the fold or meets it only behind p or
    // beyond q.
    bool Nearest(const Vector3& p, const Vector3& q, Vector3& point, double& distance) const;
    // The free space at the fold in which point lies (radians): between the
    // plates when both end at the fold (each lies on one side of it in its
    // plane); when one ends there and the other reaches both sides of it (an
    // edge on another plate's face, or on the ground), between the one that
    // ends and the other's half on point's side, provided point lies on the
    // side of that half where the one that ends lies; 0 otherwise.
    double CornerAngle(const Vector3& point) const;
    // True when count (2 or more) times angle is pi within the larger of the
    // plates' image-corner tolerances (Plate::ImageCornerTolerance): the
    // corner in which count reflections, alternating between the plates,
    // reach the image opposite the source.
    bool SpansPi(double count, double angle) const;
    // True when the corner of the planes in which point lies (bounded by
    // the half of each plane on the side of the other plane where point
    // lies) spans pi/m for a whole m >= 2 within the image-corner
    // tolerance: a corner whose images tile the space around the fold, so
    // that a ray through the fold is where one image's field hands over to
    // the next. False when point lies in either plane.
    bool IsImageFold(const Vector3& point) const;
    // The free-space angle between the plates (radians) when both end at the
    // fold; 0 otherwise.
    double Angle() const;
    // True when the corner between the plates holds both points: each lies
    // on the side of either plate's plane where the other plate lies (a
    // plate that reaches both sides of the other's plane bounds nothing).
    bool Holds(const Vector3& before, const Vector3& after) const;
    // The unit vector in plate's plane, across the fold, from the fold into
    // the plate; zero when the plate lies on both sides of the fold.
    Vector3 IntoPlate(const Plate& plate) const;

private:
    // The angle of the corner of the two planes in which point lies, bounded
    // by the half of each plane on the side of the other plane where point
    // lies; 0 when point lies in either plane.
    double PlanesCorner(const Vector3& point) const;

    const Plate& a_;
    const Plate& b_;
    bool line_ = false;
    Vector3 direction_;  // unit
    Vector3 origin_;     // a point of the fold line
};

}  // namespace orvo
