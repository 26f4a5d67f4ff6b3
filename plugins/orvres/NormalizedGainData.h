#pragma once
// One normalized-gain block: the gains of the directions relative to the
// normalization factor, printed in three columns of (theta, phi, gain) and
// kept in the order of the directions. Stored in its simulation; no command
// returns it.

#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class NormalizedGainData : public ResultRecord {
public:
    NormalizedGainData();

    // Reads the block after its heading; 1.
    int Extract(File& file);

    int GetCount() const { return entries_.GetRowCount(); }
    // Entry i (1-based): theta and phi in degrees, gain in dB; 0 outside.
    float GetTheta(int i) const { return entries_.Get(0, i); }
    float GetPhi(int i) const { return entries_.Get(1, i); }
    float GetGain(int i) const { return entries_.Get(2, i); }
    // dB.
    float GetNormalizationFactor() const { return factor_; }

private:
    FloatColumns entries_;
    float factor_ = 0.0f;
};

}  // namespace orvres
