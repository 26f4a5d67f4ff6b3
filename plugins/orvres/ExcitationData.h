#pragma once
// The sources of a simulation: its voltage sources, from the input
// parameters, or the field sources of its EXCITATION block.

#include "PVector.h"
#include "SourceData.h"

namespace orvres {

class InputParameterData;

class ExcitationData : public ResultRecord {
public:
    // frequency: the simulation's (MHz).
    explicit ExcitationData(float frequency) : sources_(3), frequency_(frequency) {}

    // Adds one applied source per row of the input parameters; 1.
    int Extract(const InputParameterData& inputs, int rowCount);
    // Reads the EXCITATION block after its heading: every plane wave and
    // current source in it, up to the block's empty line. 1 when a source
    // was added, 0 otherwise.
    int Extract(File& file);

    int GetExcitationCount() const { return count_; }
    // Source n (1-based); outside 1 to the count a warning and null.
    const SourceData* GetExcitation(int n) const;

private:
    void Add(SourceData* source) { sources_[++count_] = source; }

    PVector<SourceData> sources_;
    int count_ = 0;
    float frequency_;
};

}  // namespace orvres
