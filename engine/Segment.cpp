/*
 * Keeps a straight wire segment as two ends and a radius, from which the centre, length and
 * direction are derived. The operations that move or resize the ends finish with UpdateGeometry,
 * so the derived values follow them. ScaleCentreAndLength and SetCentreAndDirection instead write
 * derived values directly and leave the ends alone, so the next UpdateGeometry overwrites what
 * they set.
 */
#include "Segment.h"

#include <cmath>
#include <cstdio>

#include "GeometryFunctions.h"
#include "ReportError.h"
#include "RotationMatrix.h"

namespace orvo {

namespace {

constexpr float kRadToDeg = 57.29578f;

// The coordinate of p along axis index 0, 1 or 2.
float Coordinate(const Vector3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

}  // namespace

Segment::Segment(const Vector3& end1, const Vector3& end2, float radius, int tag)
    : end1_(end1), end2_(end2), length_(0.0f), radius_(radius), tag_(tag), number_(0) {
    UpdateGeometry();
}

void Segment::UpdateGeometry() {
    centre_ = (end1_ + end2_) * 0.5f;
    length_ = end1_.Distance(end2_);
    direction_ = (end2_ - end1_).Normalized();
}

void Segment::SetEnd1(const Vector3& end1) {
    end1_ = end1;
    UpdateGeometry();
}

void Segment::SetEnd2(const Vector3& end2) {
    end2_ = end2;
    UpdateGeometry();
}

void Segment::IncrementTag(int tagIncrement) {
    // Tag 0 stays 0 whatever the increment, while tag 3 with increment 10 becomes 13.
    if (tag_ != 0) tag_ += tagIncrement;
}

// Only a component of exactly 1 is tested, and the first such axis decides. An axis without one
// passes, so Reflect has to check for the zero vector itself.
bool Segment::CanReflect(const Vector3& axis) const {
    static const char* const kAxisNames[3] = {"x", "y", "z"};
    static const char* const kPlaneNames[3] = {"yz", "xz", "xy"};
    for (int a = 0; a < 3; ++a) {
        if (Coordinate(axis, a) != 1.0f) continue;
        const float c1 = Coordinate(end1_, a);
        const float c2 = Coordinate(end2_, a);
        // Both ends in the plane, or the ends on either side of it: the image
        // would overlap the segment itself.
        const bool inPlane = std::fabs(c1) + std::fabs(c2) < 1e-5f;
        // Ends at 0.01 and -0.01 give -1e-4 and are refused. An end that merely touches the plane
        // gives a product of 0 and is allowed, since the image then meets the segment at that end.
        const bool crossesPlane = c1 * c2 < -1e-6f;
        if (!inPlane && !crossesPlane) return true;
        std::printf("offending %s coord of end 1 = %e \n", kAxisNames[a], c1);
        std::printf("offending %s coord of end 2 = %e \n", kAxisNames[a], c2);
        ReportError("Segment",
                    "Cannot reflect segment (tag=%i: id=%i) that lies in plane of symmetry (%s)",
                    tag_, number_, kPlaneNames[a]);
        return false;
    }
    return true;
}

// Both checks come before the tag or the ends change, so a refused reflection leaves the segment
// as it was. One coordinate is mirrored per call, the first non-zero of x, y and z.
void Segment::Reflect(const Vector3& axis, int tagIncrement) {
    if (!CanReflect(axis)) return;
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f) {
        ReportError("Segment", "Invalid reflection vector");
        return;
    }
    IncrementTag(tagIncrement);
    if (axis.x != 0.0f) {
        end1_.x = -end1_.x;
        end2_.x = -end2_.x;
    } else if (axis.y != 0.0f) {
        end1_.y = -end1_.y;
        end2_.y = -end2_.y;
    } else {
        end1_.z = -end1_.z;
        end2_.z = -end2_.z;
    }
    UpdateGeometry();
}

void Segment::Rotate(float angle, int tagIncrement) {
    IncrementTag(tagIncrement);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (Vector3* end : {&end1_, &end2_}) {
        // The copy is needed because the new y uses the old x. The turn is about the z axis with
        // the angle in radians: a quarter turn takes (1, 0) to (0, 1).
        const Vector3 p = *end;
        end->x = p.x * c - p.y * s;
        end->y = p.y * c + p.x * s;
    }
    UpdateGeometry();
}

void Segment::Transform(const RotationMatrix& rotation, const Vector3& translation,
                        int tagIncrement) {
    IncrementTag(tagIncrement);
    rotation.Transform(end1_, translation);
    rotation.Transform(end2_, translation);
    UpdateGeometry();
}

void Segment::Scale(float factor) {
    end1_ *= factor;
    end2_ *= factor;
    radius_ *= factor;
    UpdateGeometry();
}

// The offset from the centre is split into a part along the axis and, by Pythagoras, a squared
// part across it. The limits are unequal: a point may lie slightly past an end, but must be within
// about 0.95 of the radius, so one on the wire's surface is outside.
bool Segment::Contains(const Vector3& point) const {
    const Vector3 offset = point - centre_;
    const float along = offset.Dot(direction_);
    const float acrossSquared = offset.Dot(offset) - along * along;
    return std::fabs(along) <= 0.5001f * length_ && acrossSquared <= 0.9f * radius_ * radius_;
}

float Segment::ElevationDegrees() const {
    const Vector3& u = direction_;
    float theta = SafeAtan2(std::sqrt(u.x * u.x + u.y * u.y), u.z);
    if (theta < 0.0f) theta += 3.1415927f;
    // Theta is measured from the z axis, so a vertical direction (0, 0, 1) gives 90 degrees and a
    // horizontal one 0.
    return 90.0f - theta * kRadToDeg;
}

float Segment::AzimuthDegrees() const { return SafeAtan2(direction_.y, direction_.x) * kRadToDeg; }

// The radius is not scaled here, unlike in Scale.
void Segment::ScaleCentreAndLength(float factor) {
    centre_ *= factor;
    length_ *= factor;
}

void Segment::SetCentreAndDirection(const Vector3& centre, const Vector3& direction) {
    centre_ = centre;
    direction_ = direction;
}

}  // namespace orvo
