#include "SegmentConnections.h"

namespace orvo {

SegmentConnections::SegmentConnections(int segmentCount)
    : end1_(static_cast<std::size_t>(segmentCount)),
      end2_(static_cast<std::size_t>(segmentCount)),
      segmentCount_(segmentCount) {}

int SegmentConnections::End1(int i) const { return end1_[static_cast<std::size_t>(i)]; }

int SegmentConnections::End2(int i) const { return end2_[static_cast<std::size_t>(i)]; }

int SegmentConnections::TypeOf(int i, int value) {
    if (value == 0) return kFree;
    return value == i ? kOwnImage : kJoined;
}

int SegmentConnections::End1Type(int i) const { return TypeOf(i, End1(i)); }

int SegmentConnections::End2Type(int i) const { return TypeOf(i, End2(i)); }

void SegmentConnections::SetEnd1(int i, int value) { end1_[static_cast<std::size_t>(i)] = value; }

void SegmentConnections::SetEnd2(int i, int value) { end2_[static_cast<std::size_t>(i)] = value; }

}  // namespace orvo
