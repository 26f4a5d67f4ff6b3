#pragma once
// A thin straight wire of the model: one segment between two end points
// (metres) with its radius, wire conductivity (siemens per metre; 1e10 or
// more is a perfect conductor), coupling flag and the checker's error bits.
// Drawn as one MATLAB line. Loads and sources on segments are not part of
// this editor yet.

#include <cstdio>

#include "MatlabValue.h"
#include "Primitive.h"

namespace geomod {

class Segment : public Primitive {
public:
    Segment(const Vector3& end1, const Vector3& end2, double radius, double conductivity);
    // From the segment struct (fields end1, end2, radius, conductivity,
    // coupling; a missing field leaves its default).
    explicit Segment(const plugin::MatlabValue& segmentStruct);
    // From its structure-file record.
    explicit Segment(std::FILE* file);
    // The same wire without a drawing.
    Segment(const Segment& other);
    ~Segment() override;

    // Image and selection colours as for every element; otherwise cornflower
    // blue for a lossy wire, else blue.
    void UpdateColour() override;
    // Mirrors both ends in the plane normal to the first non-zero component
    // of axis; a zero axis is an error and changes nothing.
    void ReflectAlongAxis(const Vector3& axis) override;
    void Rotate(const RotationMatrix& rotation) override;
    void Translate(const Vector3& offset) override;
    // The segment editor (orvseg) on the segment's struct; 1 when changed.
    int EditCallback() override;
    // One GW card under the segment's tag; nothing for an image or a wire of
    // no length.
    void WriteGeometry(ORVOFile& deck) override;
    void Display() override;
    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

    void SetFromMatlab(const plugin::MatlabValue& segmentStruct);
    plugin::MatlabValue GetMatlabValues() const;
    // The end markers ("." while the segment-ends switch is on) and the
    // coupling colour (green) of the drawn line.
    void DisplaySegmentEnds();
    void DisplayCoupling();

    double Length() const { return end1_.Distance(end2_); }
    Vector3 Centre() const { return (end1_ + end2_) / 2.0; }
    // The unit vector of end1 - end2.
    Vector3 Direction() const { return (end1_ - end2_).Normalized(); }
    const Vector3& End1() const { return end1_; }
    const Vector3& End2() const { return end2_; }
    double Radius() const { return radius_; }
    double Conductivity() const { return conductivity_; }
    // 1 when point lies in the wire: within 0.5001 lengths of the centre
    // along the axis and with a squared distance from the axis of at most
    // 0.9 radius^2; depth is then the radius minus that distance (999
    // otherwise).
    int Contains(const Vector3& point, double& depth) const;
    // Widens the box by both ends.
    void ExtendBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                      double& minZ) const;
    void Scale(double factor);

    // The checker's error bits, codes 0 to 30 (bit 2^code).
    void SetErrorCode(int code);
    // Selected exactly when the code's bit is set (code 0: when none is).
    void SelectByError(int code);
    int GetErrorMask() const { return errorMask_; }
    void SetCoupling(int flag) { coupling_ = flag; }
    int IsCoupled() const { return coupling_; }
    void SetConductivity(double conductivity) { conductivity_ = conductivity; }
    int IsActive() const { return active_; }

    // The reflection check in the plane normal to axis (one component 1):
    // SymmetrySectors' verdict, 0 when the mirror image is admissible.
    // tolerance in metres.
    int CheckReflection(SymmetrySectors& sectors, const Vector3& axis, double tolerance) const;
    // Loading for the NEC deck: a lossy wire is loaded, and segments with
    // the same loading share one tag, whose LD cards one of them (the load
    // writer) writes for segments 1 to cellSegments.
    int IsLoaded() const;
    int HasSameLoads(const Segment& other) const;
    void SetWriteLoads(int flag) { writeLoads_ = flag; }
    int WritesLoads() const { return writeLoads_; }
    void WriteLoads(int cellSegments, ORVOFile& deck) const;

private:
    // Reports a code outside 0..30; true for a valid one.
    static bool ValidErrorCode(int code);

    Vector3 end1_;
    Vector3 end2_{0.0, 0.0, 0.1};
    double radius_ = 0.001;
    int active_ = 1;
    int errorMask_ = 0;
    int writeLoads_ = 1;
    int coupling_ = 0;
    double conductivity_ = 1e10;
};

}  // namespace geomod
