#include "Wire.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "CardLabel.h"
#include "ColumnPrint.h"
#include "Constants.h"
#include "NECSeg.h"
#include "ReportError.h"
#include "SegStructure.h"

namespace orvo {

namespace {

constexpr double kTwoPi = 2.0 * PI;

}  // namespace

Wire::Wire(SegStructure* structure, FieldStore* store, int wireNumber, int tag, int segmentCount)
    : structure_(structure),
      store_(store),
      wireNumber_(wireNumber),
      tag_(tag),
      segmentCount_(segmentCount) {}

void Wire::ReportCardError(const char* context, const std::string& card,
                           const char* message) const {
    ReportError(context, "%s%s", message, OnCard(card).c_str());
}

bool Wire::CreateSegment(const Vector3& end1, const Vector3& end2, double radius,
                         const char* context, const std::string& card) {
    const double length = end1.Distance(end2);
    // A non-finite length comes from non-finite coordinates (a taper of a
    // zero-length wire divides by its length).
    if (!(length > 0.0) || !std::isfinite(length)) {
        ReportCardError(context, card, "Segment of zero length detected");
        return false;
    }
    structure_->AddSegment(new NECSeg(store_, end1, end2, radius, tag_));
    return true;
}

bool Wire::CheckSegmentTotal(const std::string& card) const {
    return structure_->CheckItemTotal(std::int64_t{structure_->SegmentCount()} + segmentCount_,
                                      card);
}

int Wire::LastSegmentNumber() const { return structure_->SegmentCount(); }

int Wire::FirstSegmentNumber() const { return LastSegmentNumber() - segmentCount_ + 1; }

StraightWire::StraightWire(SegStructure* structure, FieldStore* store, int wireNumber, int tag,
                           int segmentCount, double x1, double y1, double z1, double x2, double y2,
                           double z2, double firstRadius, double radiusRatio, double lengthRatio,
                           double firstSegmentRadius, double lastSegmentRadius)
    : Wire(structure, store, wireNumber, tag, segmentCount),
      end1_(x1, y1, z1),
      end2_(x2, y2, z2),
      firstRadius_(firstRadius),
      lengthRatio_(lengthRatio),
      radiusRatio_(radiusRatio),
      firstSegmentRadius_(firstSegmentRadius),
      lastSegmentRadius_(lastSegmentRadius) {}

bool StraightWire::IsTapered() const {
    return lengthRatio_ != 1.0 || radiusRatio_ != 1.0 || firstSegmentRadius_ != lastSegmentRadius_;
}

bool StraightWire::Generate(const std::string& card) {
    if (!CheckSegmentTotal(card)) return false;
    if (segmentCount_ < 1) {
        structure_->DropSymmetry();
        return true;
    }
    if (std::fabs(lengthRatio_ - 1.0) < 1e-6) lengthRatio_ = 1.0;
    // One segment cannot take a length or radius taper (the radius ratio of
    // the GC card is the (n - 1)-th root of the end radii's ratio).
    if (segmentCount_ == 1 && IsTapered()) {
        ReportCardError("Wire", card, "A tapered wire must have more than one segment");
        return false;
    }
    const Vector3 span = end2_ - end1_;
    Vector3 step = span / static_cast<double>(segmentCount_);
    if (lengthRatio_ != 1.0) {
        // Lengths L (1 - r) / (1 - r^n) r^(k - 1) add up to the wire length L.
        const double length = span.Length();
        const double firstLength =
            length * (1.0 - lengthRatio_) /
            (1.0 - std::pow(lengthRatio_, static_cast<double>(segmentCount_)));
        step = span / length * firstLength;
    }
    Vector3 start = end1_;
    double radius = firstRadius_;
    for (int k = 1; k < segmentCount_; ++k) {
        const Vector3 end = start + step;
        if (!CreateSegment(start, end, radius, "Wire", card)) return false;
        start = end;
        step *= lengthRatio_;
        radius *= radiusRatio_;
    }
    return CreateSegment(start, end2_, radius, "Wire", card);
}

void StraightWire::Print(std::FILE* out) const {
    PrintInColumns(out, "%5i%11.5f%11.5f%11.5f %11.5f%11.5f%11.5f%11.5f  %5i    %5i %5i   %5i \n",
                   wireNumber_, end1_.x, end1_.y, end1_.z, end2_.x, end2_.y, end2_.z, firstRadius_,
                   segmentCount_, FirstSegmentNumber(), LastSegmentNumber(), tag_);
    if (lengthRatio_ == 1.0 && radiusRatio_ == 1.0) return;
    PrintInColumns(out,
                   "        ABOVE WIRE IS TAPERED.  SEG. LENGTH RATIO = %9.5f \n"
                   "                                RADIUS FROM %8.5f TO %8.5f\n",
                   lengthRatio_, firstSegmentRadius_, lastSegmentRadius_);
}

ArcWire::ArcWire(SegStructure* structure, FieldStore* store, int wireNumber, int tag,
                 int segmentCount, double arcRadius, double firstAngle, double secondAngle,
                 double wireRadius)
    : Wire(structure, store, wireNumber, tag, segmentCount),
      firstAngle_(firstAngle),
      secondAngle_(secondAngle),
      arcRadius_(arcRadius),
      wireRadius_(wireRadius) {}

bool ArcWire::Generate(const std::string& card) {
    if (!CheckSegmentTotal(card)) return false;
    if (segmentCount_ < 1) {
        ReportWarning("Arc", "Specified with 0 segments, the structure was ignored");
        return true;
    }
    // In double: 360.00001 is no double (it rounds to 360).
    if (std::fabs(secondAngle_ - firstAngle_) >= 360.00001) {
        ReportCardError("Arc", card, "Arc angle exceeds 360 degrees");
        return false;
    }
    // Angles in double with the exact degree factor, so that a full circle
    // ends where it started.
    const double first = firstAngle_ * PI / 180.0;
    const double step = (secondAngle_ - firstAngle_) / segmentCount_ * PI / 180.0;
    auto pointAt = [this](double angle) {
        return Vector3(arcRadius_ * std::cos(angle), 0.0, arcRadius_ * std::sin(angle));
    };
    Vector3 start = pointAt(first);
    for (int k = 1; k <= segmentCount_; ++k) {
        const Vector3 end = pointAt(first + k * step);
        if (!CreateSegment(start, end, wireRadius_, "Arc", card)) return false;
        start = end;
    }
    return true;
}

void ArcWire::Print(std::FILE* out) const {
    PrintInColumns(
        out,
        "%5i  ARC RADIUS = %8.5f  FROM %7.3f TO %7.3f DEGREES           %11.5f  %5i    %5i "
        "%5i   %5i \n",
        wireNumber_, arcRadius_, firstAngle_, secondAngle_, wireRadius_, segmentCount_,
        FirstSegmentNumber(), LastSegmentNumber(), tag_);
}

HelixWire::HelixWire(SegStructure* structure, FieldStore* store, int wireNumber, int tag,
                     int segmentCount, double spacing, double totalLength, double a1, double b1,
                     double a2, double b2, double wireRadius)
    : Wire(structure, store, wireNumber, tag, segmentCount),
      spacing_(spacing),
      totalLength_(totalLength),
      a1_(a1),
      b1_(b1),
      a2_(a2),
      b2_(b2),
      wireRadius_(wireRadius),
      coneAngle_(0.0),
      pitchAngle_(0.0),
      lengthPerTurn_(0.0) {}

Vector3 HelixWire::PointAt(double z) const {
    const double angle = kTwoPi * z / spacing_;
    if (IsSpiral()) {
        const double fraction = z / std::fabs(totalLength_);
        return Vector3(std::cos(angle) * (a1_ + (a2_ - a1_) * fraction),
                       std::sin(angle) * (b1_ + (b2_ - b1_) * fraction), z);
    }
    return Vector3(a1_ * std::cos(angle), b1_ * std::sin(angle), z);
}

void HelixWire::ComputeTurnGeometry() {
    const double height = std::fabs(totalLength_);
    if (IsSpiral()) {
        coneAngle_ = std::atan(a2_ / (height + height * a1_ / (a2_ - a1_)));
        return;
    }
    // The circumference of the (elliptic) turn by Ramanujan's approximation,
    // exact for a circle: 2 pi A1.
    const double a = std::fabs(a1_);
    const double b = std::fabs(b1_);
    const double perimeter = PI * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
    pitchAngle_ = std::atan(spacing_ / perimeter) * 180.0 / PI;
    lengthPerTurn_ = std::sqrt(perimeter * perimeter + spacing_ * spacing_);
}

bool HelixWire::Generate(const std::string& card) {
    if (!CheckSegmentTotal(card)) return false;
    if (spacing_ == 0.0 || !std::isfinite(spacing_)) {
        ReportCardError("Helix", card, "Helix spacing between turns must not be zero");
        return false;
    }
    if (totalLength_ == 0.0 || !std::isfinite(totalLength_)) {
        ReportCardError("Helix", card, "Helix total axial length must not be zero");
        return false;
    }
    if (IsSpiral()) {
        if (b2_ == 0.0) b2_ = a2_;
    } else if (b1_ == 0.0) {
        b1_ = a1_;
    }
    ComputeTurnGeometry();
    if (segmentCount_ < 1) return true;
    const double step = std::fabs(totalLength_) / static_cast<double>(segmentCount_);
    for (int k = 1; k <= segmentCount_; ++k) {
        Vector3 start = PointAt(static_cast<double>(k - 1) * step);
        Vector3 end = PointAt(static_cast<double>(k) * step);
        // A negative length turns the helix the other way.
        if (totalLength_ < 0.0) {
            std::swap(start.x, start.y);
            std::swap(end.x, end.y);
        }
        if (!CreateSegment(start, end, wireRadius_, "Arc", card)) return false;
    }
    return true;
}

void HelixWire::Print(std::FILE* out) const {
    PrintInColumns(
        out,
        "    HELIX STRUCTURE-   AXIAL SPACING BETWEEN TURNS = %7.3f TOTAL AXIAL LENGTH = "
        "%7.3f \n%5i  RADIUS OF HELIX =  %8.3f  %8.3f  %8.3f  %8.3f       %11.5f  %5i    "
        "%5i %5i   %5i \n",
        spacing_, totalLength_, wireNumber_, a1_, b1_, a2_, b2_, wireRadius_, segmentCount_,
        FirstSegmentNumber(), LastSegmentNumber(), tag_);
    if (IsSpiral()) {
        // The line ends here, so that the next row of the wire table starts on
        // a line of its own.
        PrintInColumns(out, "    THE CONE ANGLE OF THE SPIRAL IS %10.4f\n", coneAngle_);
    } else {
        PrintInColumns(out,
                       "    THE PITCH ANGLE IS %9.4f \n    THE LENGTH OF WIRE/TURN IS %9.4f \n",
                       pitchAngle_, lengthPerTurn_);
    }
}

}  // namespace orvo
