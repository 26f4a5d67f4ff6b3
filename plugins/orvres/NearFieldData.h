#pragma once
// One near-field block (electric or magnetic) of a simulation: one row per
// observation point with the magnitude and phase of the x, y and z
// components, and the grid of the NE or NH card that asked for it. In the
// spherical mode the point is kept as r, phi and theta.

#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class NearFieldData : public ResultRecord {
public:
    // Columns: x, y, z in metres (spherical: r in metres, phi and theta in
    // degrees, phi -999 on the z axis), then magnitude and phase (degrees) of
    // the x, y and z components.
    enum FieldColumn {
        kX,
        kY,
        kZ,
        kXMagnitude,
        kXPhase,
        kYMagnitude,
        kYPhase,
        kZMagnitude,
        kZPhase
    };

    NearFieldData();

    // Decodes the echoed NE or NH card.
    void ExtractCard(const String& card);
    // Reads the table after the block's heading; 1.
    int Extract(File& file);
    // The same grid: mode, counts and the exact starts and steps.
    bool IsEqual(const NearFieldData& other) const;

    float Value(FieldColumn column, int row) const { return table_.Get(column, row); }
    int GetRowCount() const { return table_.GetRowCount(); }
    int IsSpherical() const { return spherical_; }
    // Counts, starts and steps of the three coordinates (0, 1, 2).
    int GetCount(int axis) const { return counts_[axis]; }
    float GetStart(int axis) const { return starts_[axis]; }
    float GetStep(int axis) const { return steps_[axis]; }

private:
    FloatColumns table_;
    int spherical_ = 0;
    int counts_[3] = {1, 1, 1};
    float starts_[3] = {0, 0, 0};
    float steps_[3] = {0, 0, 0};
};

}  // namespace orvres
