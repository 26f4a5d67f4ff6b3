#pragma once
// The loads of the loading block, one row each: an RLC load (series or
// parallel, possibly per metre), a fixed impedance or a wire conductivity.
// Stored in their simulation; no command returns them.

#include "ResultRecord.h"

namespace orvres {

class SegmentLoadData : public ResultRecord {
public:
    // Reads the load's row; 1.
    virtual int Extract(File& file) = 0;

    int GetSegment() const { return segment_; }

protected:
    int segment_ = 0;
    // The tag and last segment of the row, read and dropped.
    int tag_ = 0;
    int lastSegment_ = 0;
};

class RLCLoadData : public SegmentLoadData {
public:
    int Extract(File& file) override;

    // Ohms, henrys and farads; the type word, with " PER METER" when the row
    // says so.
    float GetResistance() const { return resistance_; }
    float GetInductance() const { return inductance_; }
    float GetCapacitance() const { return capacitance_; }
    const String& GetType() const { return type_; }

private:
    float resistance_ = 0.0f;
    float inductance_ = 0.0f;
    float capacitance_ = 0.0f;
    String type_;
};

class ImpedanceLoadData : public SegmentLoadData {
public:
    int Extract(File& file) override;

    // Ohms.
    float GetReal() const { return real_; }
    float GetImaginary() const { return imaginary_; }

private:
    float real_ = 0.0f;
    float imaginary_ = 0.0f;
};

class ConductivityLoadData : public SegmentLoadData {
public:
    int Extract(File& file) override;

    // Siemens per metre.
    float GetConductivity() const { return conductivity_; }

private:
    float conductivity_ = 0.0f;
};

}  // namespace orvres
