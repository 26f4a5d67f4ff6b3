#pragma once
// The loads of a simulation's STRUCTURE IMPEDANCE LOADING block.

#include "PVector.h"
#include "SegmentLoadData.h"

namespace orvres {

class LoadData : public ResultRecord {
public:
    LoadData() : loads_(3) {}

    // Reads the block after its heading; 1.
    int Extract(File& file);

    int GetLoadCount() const { return count_; }
    const SegmentLoadData* GetLoad(int n) const {
        return n >= 1 && n <= count_ ? loads_[n] : nullptr;
    }

private:
    PVector<SegmentLoadData> loads_;
    int count_ = 0;
};

}  // namespace orvres
