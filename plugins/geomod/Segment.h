#pragma once
// A thin straight wire of the model: one segment between two end points
// (metres) with its radius, wire conductivity (siemens per metre; 1e10 or
// more is a perfect conductor), coupling flag and the checker's error bits.
// Drawn as one MATLAB line with markers for its first load and first
// source. The segment owns its loads and sources (slots 1 to their counts).

#include <cstdio>
#include <memory>
#include <vector>

#include "Load.h"
#include "MatlabValue.h"
#include "PVector.h"
#include "Primitive.h"
#include "SegmentExcitation.h"

namespace geomod {

class Segment : public Primitive {
public:
    Segment(const Vector3& end1, const Vector3& end2, double radius, double conductivity);
    // From the segment struct (fields end1, end2, radius, conductivity,
    // coupling; a missing field leaves its default).
    explicit Segment(const plugin::MatlabValue& segmentStruct);
    // From its structure-file record.
    explicit Segment(std::FILE* file);
    // The same wire without a drawing, with clones of the loads and sources.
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

    // The fields the struct holds; its "loads" and "excitation" lists
    // replace the segment's. A value that ends the call (a load or source
    // struct that cannot be read, an end that is no finite number) leaves
    // the segment as it was.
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
    // Marks the segment for deletion after a checker repair (a duplicate).
    void Deactivate() { active_ = 0; }
    // The checker's start: no error bits, active again.
    void ClearErrors();
    // Thins the wire by amount (metres; a negative amount thins nothing);
    // 1 when the radius stays at least minimum, else 0 with the radius at
    // minimum (or left as it was when it already was thinner).
    int ReduceRadius(double amount, double minimum);

    // The reflection check in the plane normal to axis (one component 1):
    // SymmetrySectors' verdict, 0 when the mirror image is admissible.
    // tolerance in metres.
    int CheckReflection(SymmetrySectors& sectors, const Vector3& axis, double tolerance) const;
    // Loads and sources (Segment_Loads.cpp). The segment takes ownership.
    void AddLoad(Load* load);
    void RemoveLoads();
    void AddSource(SegmentExcitation* source);
    void RemoveSources();
    int GetLoadCount() const { return loadCount_; }
    int GetSourceCount() const { return sourceCount_; }
    // Load or source i, 1-based.
    const Load& GetLoad(int i) const { return *loads_[i]; }
    const SegmentExcitation& GetSource(int i) const { return *sources_[i]; }
    int HasSources() const { return sourceCount_ > 0 ? 1 : 0; }
    // 1 with a load or a lossy wire.
    int IsLoaded() const;
    // 1 for the same conductivity and loads, in any order.
    int HasSameLoads(const Segment& other) const;
    void SetWriteLoads(int flag) { writeLoads_ = flag; }
    int WritesLoads() const { return writeLoads_; }
    // The LD cards of the tag (the wire conductivity, then each load) for
    // segments 1 to cellSegments; nothing for an image, with writeLoads 0,
    // or without a tag in the deck.
    void WriteLoads(int cellSegments, ORVOFile& deck) const;
    // Each source's EX card on the segment's tag, images included; nothing
    // without a tag in the deck.
    void WriteSources(ORVOFile& deck) const;
    // The marker of the first load (middle third of the wire) and of the
    // first source (middle sixth), or no markers while switched off.
    void DisplayLoads();
    void DisplaySources();
    // The segment's own handles, else those of a load, else of a source.
    int OwnsHandle(double handle) const override;

private:
    // The loads and sources of the front end's "loads" and "excitation"
    // lists (cell arrays or struct arrays of load and source structs); a
    // struct that cannot be read ends the call before any is taken.
    static std::vector<std::unique_ptr<Load>> ExtractLoads(const plugin::MatlabValue& list);
    static std::vector<std::unique_ptr<SegmentExcitation>> ExtractExcitation(
        const plugin::MatlabValue& list);
    plugin::MatlabValue LoadCells() const;
    plugin::MatlabValue SourceCells() const;
    // The record's lists: the count, then per element its type and record.
    void WriteLoadsAndSources(std::FILE* file) const;
    // Stops, after the error, at a broken or unknown entry: the rest of
    // the record cannot be told apart; what was read before it is kept.
    bool ReadLoadsAndSources(std::FILE* file);
    // A card may name the segment: it has a tag and a wire in the deck.
    bool HasDeckTag() const;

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
    PVector<Load> loads_{3};
    PVector<SegmentExcitation> sources_{2};
    int loadCount_ = 0;
    int sourceCount_ = 0;
};

}  // namespace geomod
