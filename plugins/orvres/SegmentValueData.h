#pragma once
// The per-segment complex values of a simulation: the currents
// (CurrentData) and the charge densities (ChargeData), both printed as one
// row per segment ending in real part, imaginary part, magnitude and phase.

#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class SegmentValueData : public ResultRecord {
public:
    enum ValueColumn { kReal, kImaginary, kMagnitude, kPhase };

    // frequency: the simulation's (MHz) when the record is created.
    explicit SegmentValueData(float frequency);

    // Reads the table after the block's heading; 1.
    int Extract(File& file);

    int GetSegmentCount() const { return table_.GetRowCount(); }
    // The value of segment (1-based); 0 for a segment the table lacks.
    float Value(ValueColumn column, int segment) const { return table_.Get(column, segment); }
    float GetFrequency() const { return frequency_; }

private:
    FloatColumns table_;
    float frequency_;
};

// Amperes.
class CurrentData : public SegmentValueData {
public:
    using SegmentValueData::SegmentValueData;
};

// Coulombs per metre.
class ChargeData : public SegmentValueData {
public:
    using SegmentValueData::SegmentValueData;
};

}  // namespace orvres
