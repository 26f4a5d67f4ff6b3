#pragma once
// One block of radiated fields near the ground (a radiation-pattern request
// in the ground-wave mode): one row per point with the magnitude and phase of
// E(theta), E(phi) and E(radial), and the RP card that asked for it.

#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class GroundFieldData : public ResultRecord {
public:
    // Columns: rho (metres), phi (degrees), z (metres), then magnitude
    // (volts per metre) and phase (degrees) of E(theta), E(phi), E(radial).
    enum GroundColumn {
        kRho,
        kPhi,
        kZ,
        kThetaMagnitude,
        kThetaPhase,
        kPhiMagnitude,
        kPhiPhase,
        kRadialMagnitude,
        kRadialPhase
    };

    GroundFieldData();

    // Decodes the echoed RP card.
    void ExtractCard(const String& card);
    // Reads the table after the block's heading; 1.
    int Extract(File& file);
    // The same counts and the exactly same first five reals of the card (the
    // mode is not compared).
    bool IsEqual(const GroundFieldData& other) const;

    float Value(GroundColumn column, int row) const { return table_.Get(column, row); }
    int GetRowCount() const { return table_.GetRowCount(); }
    // The card's second and third integers: the heights and the phi values.
    int GetCount1() const { return count1_; }
    int GetCount2() const { return count2_; }
    // The card's real i, 1 to 5.
    float GetReal(int i) const { return reals_[i - 1]; }

private:
    FloatColumns table_;
    int count1_ = 1;
    int count2_ = 1;
    float reals_[5] = {0, 0, 0, 0, 0};
};

}  // namespace orvres
