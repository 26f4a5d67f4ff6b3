#pragma once
// The wire generators of the GW (with GC), GA and GH cards: each cuts one
// wire into segments, appends them to the structure and prints its row of the
// print-out's wire table. A generator lives for one card; the
// segments belong to the structure. Lengths in metres, angles in degrees.
//
// Generate reports degenerate input (a segment of zero or non-finite length,
// a helix without turn spacing or length, a tapered wire of one segment) as a
// fatal error whose message names the card given to it, and returns false.

#include <cstdio>
#include <string>

#include "Vector3.h"

namespace orvo {

class FieldStore;
class NECSeg;
class SegStructure;

class Wire {
public:
    virtual ~Wire() = default;

    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    // Cuts the wire and appends its segments to the structure; card names the
    // card for error messages (for example "NO. 2 GW"), empty for none.
    // False after a fatal error.
    virtual bool Generate(const std::string& card) = 0;
    // The wire's row of the wire table, into out (after Generate).
    virtual void Print(std::FILE* out) const = 0;

protected:
    // structure receives the segments; store is the field pool every segment
    // lends from (not owned); wireNumber counts the wire cards of the
    // structure from 1; segmentCount is the card's number of segments.
    Wire(SegStructure* structure, FieldStore* store, int wireNumber, int tag, int segmentCount);

    // A new segment of the structure from end1 to end2; a zero or non-finite
    // length is a fatal error with context ("Wire" or "Arc"). False after it.
    bool CreateSegment(const Vector3& end1, const Vector3& end2, double radius, const char* context,
                       const std::string& card);
    // Refuses (fatal error naming card) a segment count that would take the
    // structure past the segments it may hold; false after it.
    bool CheckSegmentTotal(const std::string& card) const;
    // A fatal error of this generator: message, then the card.
    void ReportCardError(const char* context, const std::string& card, const char* message) const;
    // The numbers of the first and last segment made, from the structure's
    // count after generation.
    int FirstSegmentNumber() const;
    int LastSegmentNumber() const;

    SegStructure* structure_;
    FieldStore* store_;
    int wireNumber_;
    int tag_;
    int segmentCount_;
};

// GW (and GC): a straight wire from end 1 to end 2, optionally tapered: each
// segment lengthRatio times the one before, each radius radiusRatio times the
// one before.
class StraightWire : public Wire {
public:
    StraightWire(SegStructure* structure, FieldStore* store, int wireNumber, int tag,
                 int segmentCount, double x1, double y1, double z1, double x2, double y2, double z2,
                 double firstRadius, double radiusRatio, double lengthRatio,
                 double firstSegmentRadius, double lastSegmentRadius);

    bool Generate(const std::string& card) override;
    void Print(std::FILE* out) const override;

private:
    bool IsTapered() const;

    Vector3 end1_;
    Vector3 end2_;
    double firstRadius_;
    double lengthRatio_;
    double radiusRatio_;
    double firstSegmentRadius_;
    double lastSegmentRadius_;
};

// GA: a circular arc of arcRadius about the origin in the XZ plane, from
// firstAngle to secondAngle (degrees from the x axis towards z).
class ArcWire : public Wire {
public:
    ArcWire(SegStructure* structure, FieldStore* store, int wireNumber, int tag, int segmentCount,
            double arcRadius, double firstAngle, double secondAngle, double wireRadius);

    bool Generate(const std::string& card) override;
    void Print(std::FILE* out) const override;

private:
    double firstAngle_;
    double secondAngle_;
    double arcRadius_;
    double wireRadius_;
};

// GH: a helix or spiral along z from z = 0: turn spacing S, total axial
// length H (negative: the other sense), radii A1, B1 (x and y at z = 0) and
// A2, B2 (at the far end). A1 = A2 makes a helix, elliptic when B1 differs.
class HelixWire : public Wire {
public:
    HelixWire(SegStructure* structure, FieldStore* store, int wireNumber, int tag, int segmentCount,
              double spacing, double totalLength, double a1, double b1, double a2, double b2,
              double wireRadius);

    bool Generate(const std::string& card) override;
    void Print(std::FILE* out) const override;

private:
    bool IsSpiral() const { return a1_ != a2_; }
    // The point of the wire at height z (0 <= z <= |H|).
    Vector3 PointAt(double z) const;
    // Cone angle (spiral) or pitch angle and wire length per turn (helix).
    void ComputeTurnGeometry();

    double spacing_;
    double totalLength_;
    double a1_;
    double b1_;
    double a2_;
    double b2_;
    double wireRadius_;
    double coneAngle_;
    double pitchAngle_;
    double lengthPerTurn_;
};

}  // namespace orvo
