#pragma once
// One straight wire segment of the gridded structure: tag text, two ends
// (metres), the centre that orders segments, length and radius (metres).

#include <memory>
#include <string>

#include "Point.h"

class RotationMatrix;

namespace orvsig {

class OutputFile;

class Segment {
public:
    Segment(const std::string& tag, const Point& end1, const Point& end2, float radius);

    std::unique_ptr<Segment> Clone() const;
    float Length() const { return length_; }
    float Radius() const { return radius_; }
    const std::string& Tag() const { return tag_; }
    const Point& End1() const { return end1_; }
    const Point& End2() const { return end2_; }

    // 1 when both ends are equal, in either orientation.
    int SameAs(const Segment& other) const;
    // Order of the centres: z, then y, then x, beyond the distance tolerance.
    int LessThan(const Segment& other) const;
    // Ends to M e + shift; the tag's value goes up by tagIncrement unless it
    // is 0, and loses its leading zeros.
    void Transform(const RotationMatrix& rotation, const Point& shift, int tagIncrement);
    // Exchanges y and z of both ends.
    void SwapYZ();

    // The GW card; nothing for a zero-length segment.
    void WriteGWCard(OutputFile& file) const;
    // One ten-column number field of a GW card (a blank, then the number;
    // exponents with a sign and three digits).
    static std::string NumberFormat(double value);

private:
    void Update();

    std::string tag_;
    Point end1_, end2_, centre_;
    float length_ = 0.0f;
    float radius_;
};

}  // namespace orvsig
