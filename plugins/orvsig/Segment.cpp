/*
 * Builds, compares, moves and prints single wire segments. Length and centre are derived from the
 * two ends, so the constructor, Transform and SwapYZ finish with Update before anything compares
 * or prints the segment. SameAs looks at the ends, while LessThan looks only at the centres.
 * WriteGWCard turns the same state into one line of the deck, with NumberFormat choosing the
 * layout of each number by its size.
 */
#include "Segment.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "OutputFile.h"
#include "RotationMatrix.h"
#include "Settings.h"
#include "Vector3.h"

namespace orvsig {

namespace {

// glibc writes two exponent digits where the deck's layout has three.
std::string ThreeDigitExponent(std::string text) {
    const std::size_t e = text.find('E');
    // Four characters from the E on, as in E+06, mean two exponent digits; the zero goes in after
    // the sign and gives E+006.
    if (e != std::string::npos && text.size() - e == 4) text.insert(e + 2, "0");
    return text;
}

std::string Formatted(const char* format, double value) {
    char field[64];
    std::snprintf(field, sizeof field, format, value);
    return ThreeDigitExponent(field);
}

}  // namespace

Segment::Segment(const std::string& tag, const Point& end1, const Point& end2, float radius)
    : tag_(tag), end1_(end1), end2_(end2), centre_(end1), radius_(radius) {
    end1_.fixed = end2_.fixed = 0;
    Update();
}

std::unique_ptr<Segment> Segment::Clone() const {
    // Goes through the constructor, so the copy's ends have their fixed mark cleared and its
    // length and centre are worked out afresh.
    return std::make_unique<Segment>(tag_, end1_, end2_, radius_);
}

void Segment::Update() {
    length_ = static_cast<float>(end1_.Distance(end2_));
    // Half the length from end1 is the midpoint; the returned point is owned here and freed after
    // the copy.
    const std::unique_ptr<Point> centre(end1_.interpolate(end2_, length_ / 2.0));
    centre_ = *centre;
}

int Segment::SameAs(const Segment& other) const {
    return (end1_.Equals(other.end1_) && end2_.Equals(other.end2_)) ||
           (end1_.Equals(other.end2_) && end2_.Equals(other.end1_));
}

int Segment::LessThan(const Segment& other) const {
    const Point& c = centre_;
    const Point& o = other.centre_;
    // With a tolerance of 0.001, heights 1.0000 and 1.0004 count as equal and y decides.
    if (!WithinTolerance(c.z, o.z)) return c.z < o.z;
    if (!WithinTolerance(c.y, o.y)) return c.y < o.y;
    if (WithinTolerance(c.x, o.x)) return 0;
    return c.x < o.x;
}

void Segment::Transform(const RotationMatrix& rotation, const Point& shift, int tagIncrement) {
    long value = std::strtol(tag_.c_str(), nullptr, 10);
    // Tag "073" with an increment of 100 becomes "173"; with an increment of 0 it becomes "73".
    if (value != 0) value += tagIncrement;
    tag_ = std::to_string(value);
    const Vector3 translation(shift.x, shift.y, shift.z);
    for (Point* end : {&end1_, &end2_}) {
        Vector3 v(end->x, end->y, end->z);
        rotation.Transform(v, translation);
        *end = Point(float(v.x), float(v.y), float(v.z), 0);
    }
    Update();
}

void Segment::SwapYZ() {
    end1_.SwapYZ();
    end2_.SwapYZ();
    Update();
}

std::string Segment::NumberFormat(double value) {
    const double magnitude = std::fabs(value);
    // Fewer decimals as the magnitude grows hold the number to its columns: 12.5 prints as
    // 12.50000 and 1250 as 1250.000.
    if (magnitude >= 1000000.0) return Formatted(" %9.3E", value);
    if (magnitude >= 100000.0) return Formatted(" %9.1f", value);
    if (magnitude >= 10000.0) return Formatted(" %9.2f", value);
    if (magnitude >= 1000.0) return Formatted(" %9.3f", value);
    if (magnitude >= 100.0) return Formatted(" %9.4f", value);
    if (magnitude >= 10.0) return Formatted(" %9.5f", value);
    if (magnitude >= 0.001 || magnitude == 0.0) return Formatted(" %9.6f", value);
    return Formatted(" % 8.1E", value);
}

void Segment::WriteGWCard(OutputFile& file) const {
    if (tag_.size() > 3) LogWarning("Curve::WriteGWCard - Invalid GW tag in NEC output file");
    if (length_ == 0.0f) return;
    std::string line;
    for (double value : {end1_.x, end1_.y, end1_.z, end2_.x, end2_.y, end2_.z, radius_}) {
        line += NumberFormat(value);
    }
    file.Print("GW%3s%5i%s\n", tag_.c_str(), 1, line.c_str());
}

}  // namespace orvsig
