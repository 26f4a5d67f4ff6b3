#pragma once
// The loads of a wire segment, one family: lumped resistance-inductance-
// capacitance in series or in parallel (for the segment, or per metre of
// wire), a fixed complex impedance, and a dielectric sheath around the wire.
// Each belongs to one Segment, which owns it, places its marker on the wire
// and writes its LD card with the segment's tag. Values in ohms, henries,
// farads, siemens per metre and metres (per metre of wire for the per-metre
// kinds), held in single precision as the editor holds its values. The type
// number precedes a load's structure-file record and picks its class back.

#include <cstdio>

#include "Complex.h"
#include "MatlabValue.h"
#include "Primitive.h"

namespace geomod {

class ORVOFile;

class Load : public Primitive {
public:
    // The type numbers, written before each load's record.
    enum Type {
        kLoad = 0,
        kRLCLoad = 1,
        kSeriesRLC = 2,
        kSeriesRLCPerMeter = 3,
        kParallelRLC = 4,
        kParallelRLCPerMeter = 5,
        kImpedance = 6,
        kDielectricSheath = 7
    };

    // Black unless selected or an image, as for every element.
    void UpdateColour() override;
    // A line of width 3 between the marker points.
    void Display() override;
    // The record: the common block, the marker points and the values.
    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

    // A new load of the same kind and values, owned by the caller; marker
    // points at the origin, no drawing.
    virtual Load* Clone() const = 0;
    // 1 for the same type number and exactly equal values.
    virtual int IsEqual(const Load& other) const = 0;
    // The load struct of the front end: "type" first, then the values.
    virtual plugin::MatlabValue GetMatlabValues() const = 0;
    // One LD card for segments 1 to cellSegments of tag.
    virtual void WriteCard(int tag, int cellSegments, ORVOFile& deck) const = 0;

    void SetEnd1(const Vector3& point) { end1_ = point; }
    void SetEnd2(const Vector3& point) { end2_ = point; }
    const Vector3& End1() const { return end1_; }
    const Vector3& End2() const { return end2_; }
    int GetType() const { return type_; }

protected:
    explicit Load(int type) : type_(type) {}
    // The values' part of the record.
    virtual void WriteValues(std::FILE* file) const = 0;
    // false, with the values unchanged, when they do not convert.
    virtual bool ReadValues(std::FILE* file) = 0;

private:
    Vector3 end1_;
    Vector3 end2_;
    int type_;
};

// Resistance, inductance and capacitance: the base of the four RLC kinds.
class RLCLoad : public Load {
public:
    int IsEqual(const Load& other) const override;

    float Resistance() const { return resistance_; }
    float Inductance() const { return inductance_; }
    float Capacitance() const { return capacitance_; }

protected:
    RLCLoad(int type, float resistance, float inductance, float capacitance)
        : Load(type), resistance_(resistance), inductance_(inductance), capacitance_(capacitance) {}
    // The struct with the kind's own type text.
    plugin::MatlabValue MatlabValues(const char* typeText) const;
    // Runs the kind's editor m-file and takes R, L and C from its answer.
    int Edit(const char* editor);
    void WriteValues(std::FILE* file) const override;
    bool ReadValues(std::FILE* file) override;

private:
    float resistance_;
    float inductance_;
    float capacitance_;
};

class SeriesRLC : public RLCLoad {
public:
    SeriesRLC(float resistance, float inductance, float capacitance)
        : RLCLoad(kSeriesRLC, resistance, inductance, capacitance) {}
    int EditCallback() override { return Edit("orvsrlc"); }
    Load* Clone() const override;
    plugin::MatlabValue GetMatlabValues() const override { return MatlabValues("SeriesRLC"); }
    void WriteCard(int tag, int cellSegments, ORVOFile& deck) const override;
};

class SeriesRLCPerMeter : public RLCLoad {
public:
    SeriesRLCPerMeter(float resistance, float inductance, float capacitance)
        : RLCLoad(kSeriesRLCPerMeter, resistance, inductance, capacitance) {}
    int EditCallback() override { return Edit("orvsrlcpm"); }
    Load* Clone() const override;
    plugin::MatlabValue GetMatlabValues() const override {
        return MatlabValues("SeriesRLCPerMeter");
    }
    void WriteCard(int tag, int cellSegments, ORVOFile& deck) const override;
};

class ParallelRLC : public RLCLoad {
public:
    ParallelRLC(float resistance, float inductance, float capacitance)
        : RLCLoad(kParallelRLC, resistance, inductance, capacitance) {}
    int EditCallback() override { return Edit("orvprlc"); }
    Load* Clone() const override;
    plugin::MatlabValue GetMatlabValues() const override { return MatlabValues("ParallelRLC"); }
    void WriteCard(int tag, int cellSegments, ORVOFile& deck) const override;
};

class ParallelRLCPerMeter : public RLCLoad {
public:
    ParallelRLCPerMeter(float resistance, float inductance, float capacitance)
        : RLCLoad(kParallelRLCPerMeter, resistance, inductance, capacitance) {}
    int EditCallback() override { return Edit("orvprlcpm"); }
    Load* Clone() const override;
    plugin::MatlabValue GetMatlabValues() const override {
        return MatlabValues("ParallelRLCPerMeter");
    }
    void WriteCard(int tag, int cellSegments, ORVOFile& deck) const override;
};

// A fixed impedance: resistance + j reactance, ohms.
class Impedance : public Load {
public:
    explicit Impedance(const Complex& impedance);
    int EditCallback() override;
    Load* Clone() const override;
    int IsEqual(const Load& other) const override;
    plugin::MatlabValue GetMatlabValues() const override;
    void WriteCard(int tag, int cellSegments, ORVOFile& deck) const override;
    const Complex& Value() const { return impedance_; }

protected:
    void WriteValues(std::FILE* file) const override;
    bool ReadValues(std::FILE* file) override;

private:
    Complex impedance_;
};

// A sheath of conductivity (S/m), relative permittivity and thickness (m).
class DielectricSheath : public Load {
public:
    DielectricSheath(float conductivity, float relativePermittivity, float thickness)
        : Load(kDielectricSheath),
          conductivity_(conductivity),
          relativePermittivity_(relativePermittivity),
          thickness_(thickness) {}
    int EditCallback() override;
    Load* Clone() const override;
    int IsEqual(const Load& other) const override;
    plugin::MatlabValue GetMatlabValues() const override;
    void WriteCard(int tag, int cellSegments, ORVOFile& deck) const override;

protected:
    void WriteValues(std::FILE* file) const override;
    bool ReadValues(std::FILE* file) override;

private:
    float conductivity_;
    float relativePermittivity_;
    float thickness_;
};

// The load of a structure-file record of the given type number, owned by the
// caller; null, after the segment's error, for an unknown number or a broken
// record.
Load* ReadLoad(int type, std::FILE* file);

// The load of a front-end load struct, owned by the caller. A struct
// without a known type, or without a value field of its type, ends the
// MATLAB call naming the field.
Load* ExtractLoad(const plugin::MatlabValue& loadStruct);

}  // namespace geomod
