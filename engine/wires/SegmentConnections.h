#pragma once
// What each end of each segment is joined to, as the connection search of the
// segment structure finds it. Segment numbers are 1-based. A value c for
// segment i means: 0 the end is free; i the end lies on the ground plane or on
// a plate (its current continues into the image); +j (j not i) end 1 of i
// touches end 2 of j, or end 2 of i touches end 1 of j; -j end 1 of i touches
// end 1 of j, or end 2 of i touches end 2 of j. The ends of one junction form
// a ring: each names the next, and following the ring returns to the start.

#include "ArrayInt.h"

namespace orvo {

class SegmentConnections {
public:
    // End types: free, on the ground or a plate, joined to another segment.
    static constexpr int kFree = 0;
    static constexpr int kOwnImage = 1;
    static constexpr int kJoined = 2;

    // Every end of segmentCount segments free.
    explicit SegmentConnections(int segmentCount);

    int SegmentCount() const { return segmentCount_; }

    // The connection values of segment i (1..count).
    int End1(int i) const;
    int End2(int i) const;
    // kFree, kOwnImage or kJoined for the ends of segment i.
    int End1Type(int i) const;
    int End2Type(int i) const;
    void SetEnd1(int i, int value);
    void SetEnd2(int i, int value);

private:
    static int TypeOf(int i, int value);

    ArrayInt end1_;
    ArrayInt end2_;
    int segmentCount_;
};

}  // namespace orvo
