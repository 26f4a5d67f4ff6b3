#include "Segment.h"

#include <cmath>
#include <cstdio>

#include "Console.h"
#include "Constants.h"
#include "GeometryFunctions.h"
#include "ReportError.h"
#include "RotationMatrix.h"

namespace orvo {

namespace {

constexpr double kRadToDeg = 180.0 / PI;

// The coordinate of p along axis index 0, 1 or 2.
double Coordinate(const Vector3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

}  // namespace

Segment::Segment(const Vector3& end1, const Vector3& end2, double radius, int tag)
    : end1_(end1), end2_(end2), length_(0.0), radius_(radius), tag_(tag), number_(0) {
    UpdateGeometry();
}

void Segment::UpdateGeometry() {
    centre_ = (end1_ + end2_) * 0.5;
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
    if (tag_ != 0) tag_ += tagIncrement;
}

bool Segment::CanReflect(const Vector3& axis) const {
    static const char* const kAxisNames[3] = {"x", "y", "z"};
    static const char* const kPlaneNames[3] = {"yz", "xz", "xy"};
    for (int a = 0; a < 3; ++a) {
        if (Coordinate(axis, a) != 1.0) continue;
        const double c1 = Coordinate(end1_, a);
        const double c2 = Coordinate(end2_, a);
        // Both ends in the plane, or the ends on either side of it: the image
        // would overlap the segment itself.
        const bool inPlane = std::fabs(c1) + std::fabs(c2) < 1e-5;
        const bool crossesPlane = c1 * c2 < -1e-6;
        if (!inPlane && !crossesPlane) return true;
        ConsolePrint("offending %s coord of end 1 = %e \n", kAxisNames[a], c1);
        ConsolePrint("offending %s coord of end 2 = %e \n", kAxisNames[a], c2);
        ReportError("Segment",
                    "Cannot reflect segment (tag=%i: id=%i) that lies in plane of symmetry (%s)",
                    tag_, number_, kPlaneNames[a]);
        return false;
    }
    return true;
}

void Segment::Reflect(const Vector3& axis, int tagIncrement) {
    if (!CanReflect(axis)) return;
    if (axis.x == 0.0 && axis.y == 0.0 && axis.z == 0.0) {
        ReportError("Segment", "Invalid reflection vector");
        return;
    }
    IncrementTag(tagIncrement);
    if (axis.x != 0.0) {
        end1_.x = -end1_.x;
        end2_.x = -end2_.x;
    } else if (axis.y != 0.0) {
        end1_.y = -end1_.y;
        end2_.y = -end2_.y;
    } else {
        end1_.z = -end1_.z;
        end2_.z = -end2_.z;
    }
    UpdateGeometry();
}

void Segment::Rotate(double angle, int tagIncrement) {
    IncrementTag(tagIncrement);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Vector3* end : {&end1_, &end2_}) {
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

void Segment::Scale(double factor) {
    end1_ *= factor;
    end2_ *= factor;
    radius_ *= factor;
    UpdateGeometry();
}

bool Segment::Contains(const Vector3& point) const {
    const Vector3 offset = point - centre_;
    const double along = offset.Dot(direction_);
    const double acrossSquared = offset.Dot(offset) - along * along;
    return std::fabs(along) <= 0.5001 * length_ && acrossSquared <= 0.9 * radius_ * radius_;
}

double Segment::ElevationDegrees() const {
    const Vector3& u = direction_;
    double theta = SafeAtan2(std::sqrt(u.x * u.x + u.y * u.y), u.z);
    if (theta < 0.0) theta += PI;
    return 90.0 - theta * kRadToDeg;
}

double Segment::AzimuthDegrees() const { return SafeAtan2(direction_.y, direction_.x) * kRadToDeg; }

void Segment::Print(std::FILE* file) const {
    std::fprintf(file, "%f   %f   %f   %f   %f   %f  \n", centre_.x, centre_.y, centre_.z, length_,
                 ElevationDegrees(), AzimuthDegrees());
}

void Segment::ScaleCentreAndLength(double factor) {
    centre_ *= factor;
    length_ *= factor;
}

void Segment::SetCentreAndDirection(const Vector3& centre, const Vector3& direction) {
    centre_ = centre;
    direction_ = direction;
}

}  // namespace orvo
