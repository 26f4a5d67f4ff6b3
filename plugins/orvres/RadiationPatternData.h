#pragma once
// One radiation-pattern block of a simulation: the table of one row per
// direction (theta varying fastest), its grid and the average power gain
// printed after it.

#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class RadiationPatternData : public ResultRecord {
public:
    // The table's columns: angles in degrees, gains in dB, field magnitudes
    // in volts per metre, phases in degrees.
    enum PatternColumn {
        kTheta,
        kPhi,
        kVerticalGain,
        kHorizontalGain,
        kTotalGain,
        kAxialRatio,
        kTilt,
        kThetaMagnitude,
        kThetaPhase,
        kPhiMagnitude,
        kPhiPhase
    };

    RadiationPatternData();

    // Decodes the echoed RP card that requested the pattern.
    void ExtractCard(const String& card);
    // Reads the table after the block's heading; 1. The grid is then taken
    // from the table's rows.
    int Extract(File& file);
    // Reads the held-back average-gain line; 1.
    int ExtractAverageGain(File& file);
    // The same grid: counts, mode and the exact start and step angles.
    bool IsEqual(const RadiationPatternData& other) const;

    // The value of column at row (1-based); 0 for a row the table lacks.
    float Value(PatternColumn column, int row) const { return table_.Get(column, row); }
    int GetRowCount() const { return table_.GetRowCount(); }
    int GetThetaCount() const { return nTheta_; }
    int GetPhiCount() const { return nPhi_; }
    float GetTheta0() const { return theta0_; }
    float GetPhi0() const { return phi0_; }
    float GetThetaStep() const { return dTheta_; }
    float GetPhiStep() const { return dPhi_; }
    // 0 until an average-gain line is read.
    float GetAverageGain() const { return averageGain_; }

private:
    void SetGridFromTable();

    FloatColumns table_;
    float averageGain_ = 0.0f;
    int nTheta_ = 1;
    int nPhi_ = 1;
    int mode_ = 0;
    float theta0_ = 0.0f;
    float phi0_ = 0.0f;
    float dTheta_ = 0.0f;
    float dPhi_ = 0.0f;
};

}  // namespace orvres
