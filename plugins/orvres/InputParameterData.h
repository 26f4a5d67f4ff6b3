#pragma once
// The input parameters of a simulation's voltage sources: one row per
// source with its tag, segment, voltage and input impedance.

#include "ArrayInt.h"
#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class InputParameterData : public ResultRecord {
public:
    // frequency: the simulation's (MHz) when the record is created.
    explicit InputParameterData(float frequency);

    // Reads the rows after the block's heading up to an empty line; 1.
    int Extract(File& file);

    int GetRowCount() const { return values_.GetRowCount(); }
    // Row (1-based) values; 0 for a row the table lacks. Ohms and volts.
    float GetImpedanceReal(int row) const { return values_.Get(0, row); }
    float GetImpedanceImaginary(int row) const { return values_.Get(1, row); }
    float GetVoltageReal(int row) const { return values_.Get(2, row); }
    float GetVoltageImaginary(int row) const { return values_.Get(3, row); }
    int GetTag(int row) const;
    // 5 for a row marked with '*' (a current-slope-discontinuity source),
    // else 0.
    int GetSourceType(int row) const;
    int GetSegment(int row) const;
    float GetFrequency() const { return frequency_; }

private:
    // The row's integer of column, 0 outside the table.
    int IntegerAt(const ArrayInt& column, int row) const;

    FloatColumns values_;
    ArrayInt tags_{5};
    ArrayInt types_{5};
    ArrayInt segments_{5};
    float frequency_;
};

}  // namespace orvres
