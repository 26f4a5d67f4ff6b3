#include "StructureRadiators.h"

#include "EMSource.h"
#include "NECSeg.h"
#include "NECSegST.h"

namespace orvo {

StructureRadiators::StructureRadiators(const NECSegST& structure, Propagator* kernel,
                                       EMSource* fieldSource)
    : structure_(structure),
      original_(fieldSource),
      copy_(fieldSource != nullptr ? fieldSource->ThreadCopy() : nullptr) {
    radiators_.reserve(static_cast<std::size_t>(structure.SegmentCount()));
    for (int i = 1; i <= structure.SegmentCount(); ++i) {
        const NECSeg& segment = *structure.GetSegment(i);
        radiators_.push_back(std::make_unique<NECSeg>(segment, kernel));
        radiators_.back()->CopyCurrent(segment);
    }
}

StructureRadiators::~StructureRadiators() = default;

NECSeg& StructureRadiators::Placed(int i) {
    NECSeg& radiator = *radiators_[static_cast<std::size_t>(i - 1)];
    radiator.RestorePlacement(*structure_.GetSegment(i));
    return radiator;
}

EMSource* StructureRadiators::PlacedFieldSource() {
    if (copy_ == nullptr) return original_;
    copy_->RestoreCopy();
    return copy_.get();
}

}  // namespace orvo
