#pragma once
// The sources placed on a wire segment, one family: the applied-field and
// the current-slope-discontinuity voltage sources (volts) and the current
// source (amperes), written as EX cards of types 0, 5 and 7 on segment 1 of
// the segment's tag. The segment owns them and places their marker on the
// wire. The model counts them through its segments. Values are
// held in single precision as the editor holds its values.

#include <cstdio>

#include "Complex.h"
#include "MatlabValue.h"
#include "Primitive.h"

namespace geomod {

class ORVOFile;

class SegmentExcitation : public Primitive {
public:
    // The EX types, written before each source's record.
    enum Type { kAFVS = 0, kCSDVS = 5, kCurrentSource = 7 };

    ~SegmentExcitation() override;
    // Orange; dark khaki for an image; red and brown when selected.
    void UpdateColour() override;
    // A line of width 7 with point markers between the marker points.
    void Display() override;
    // Runs the kind's editor m-file and takes the value from its answer; 1
    // when changed, 0 (after a warning) when cancelled.
    int EditCallback() override;
    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

    // A new source of the same kind and value, owned by the caller; marker
    // points at the origin, no drawing.
    virtual SegmentExcitation* Clone() const = 0;
    // The struct {"type", "voltage" or "current" (complex)}.
    plugin::MatlabValue GetMatlabValues() const;
    // The EX card on segment 1 of tag.
    virtual void WriteCard(int tag, ORVOFile& deck) const = 0;
    // The value from the struct's value field.
    void SetValueFromMatlab(const plugin::MatlabValue& sourceStruct);

    void SetEnd1(const Vector3& point) { end1_ = point; }
    void SetEnd2(const Vector3& point) { end2_ = point; }
    const Vector3& End1() const { return end1_; }
    const Vector3& End2() const { return end2_; }
    int GetType() const { return type_; }
    const Complex& Value() const { return value_; }

protected:
    SegmentExcitation(int type, const Complex& value);
    // The class name, its value field and its editor m-file.
    virtual const char* Name() const = 0;
    virtual const char* ValueField() const { return "voltage"; }
    virtual const char* Editor() const = 0;

private:
    Complex value_;
    Vector3 end1_;
    Vector3 end2_;
    int type_;
};

// Applied-field voltage source (EX 0).
class AFVS : public SegmentExcitation {
public:
    explicit AFVS(const Complex& voltage) : SegmentExcitation(kAFVS, voltage) {}
    SegmentExcitation* Clone() const override { return new AFVS(Value()); }
    void WriteCard(int tag, ORVOFile& deck) const override;

protected:
    const char* Name() const override { return "AFVS"; }
    const char* Editor() const override { return "orvafvs"; }
};

// Current-slope-discontinuity voltage source (EX 5).
class CSDVS : public SegmentExcitation {
public:
    explicit CSDVS(const Complex& voltage) : SegmentExcitation(kCSDVS, voltage) {}
    SegmentExcitation* Clone() const override { return new CSDVS(Value()); }
    void WriteCard(int tag, ORVOFile& deck) const override;

protected:
    const char* Name() const override { return "CSDVS"; }
    const char* Editor() const override { return "orvcsdvs"; }
};

// Current source (EX 7), which the engine refuses with its card error.
class CurrentSource : public SegmentExcitation {
public:
    explicit CurrentSource(const Complex& current) : SegmentExcitation(kCurrentSource, current) {}
    SegmentExcitation* Clone() const override { return new CurrentSource(Value()); }
    void WriteCard(int tag, ORVOFile& deck) const override;

protected:
    const char* Name() const override { return "CurrentSource"; }
    const char* ValueField() const override { return "current"; }
    const char* Editor() const override { return "orvcsrc"; }
};

// The source of a structure-file record with the given EX type, owned by the
// caller; null, after the segment's error, for another type or a broken
// record.
SegmentExcitation* ReadSegmentExcitation(int type, std::FILE* file);

// The source of a front-end source struct, owned by the caller. A struct
// without a known type, or without the value field of its type, ends the
// MATLAB call naming the field.
SegmentExcitation* ExtractSegmentExcitation(const plugin::MatlabValue& sourceStruct);

}  // namespace geomod
