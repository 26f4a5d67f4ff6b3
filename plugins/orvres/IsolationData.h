#pragma once
// The isolation between the segment pairs of a coupling request at one
// frequency: the maximum coupling of each pair.

#include "PVector.h"
#include "ResultRecord.h"

namespace orvres {

// One pair of segments and its maximum coupling (dB). Two pairs are equal
// when the four integers are.
struct CouplingPair {
    int firstSegment = 0;
    int secondSegment = 0;
    int firstTag = 0;
    int secondTag = 0;
    float coupling = 0.0f;

    bool operator==(const CouplingPair& other) const;
};

class IsolationData : public ResultRecord {
public:
    // frequency: the simulation's (MHz) when the record is created.
    explicit IsolationData(float frequency) : pairs_(3), frequency_(frequency) {}

    // Reads the pairs after the block's heading; 1.
    int Extract(File& file);

    int GetPairCount() const { return count_; }
    // Pair n (1-based), null outside 1 to the count.
    const CouplingPair* GetPair(int n) const;
    // The coupling of pair n in dB, 0 outside 1 to the count.
    float GetCoupling(int n) const;
    float GetFrequency() const { return frequency_; }

private:
    PVector<CouplingPair> pairs_;
    int count_ = 0;
    float frequency_;
};

}  // namespace orvres
