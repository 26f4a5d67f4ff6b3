#pragma once
// The gridding model of one run: the cross-sections of the SIG deck, the
// stacks of cross-sections interpolated between them, and the GM records.

#include <memory>
#include <vector>

#include "Point.h"
#include "SubStructure.h"

namespace orvsig {

class SegStructure;

// One GM record: rotations in degrees, shift in metres, copies (NRPT), tag
// increment (ITGI) and first position (ITS).
struct GMRecord {
    float rotationX, rotationY, rotationZ;
    Point shift;
    int copies, tagIncrement, firstSegment;
};

class Structure {
public:
    void SetUserDefined(std::unique_ptr<SubStructure> subStructure);
    void AddGM(const GMRecord& record) { gmRecords_.push_back(record); }
    // Inserts cross-sections between successive user cross-sections so that
    // the longitudinal wires come out near the segment length.
    void Augment();
    // Transverse wires, longitudinal wires, face grids, then the GM moves.
    void Segment(SegStructure& list);

private:
    void SegmentTransverse(SegStructure& list);
    void SegmentLongitudinal(SegStructure& list);

    std::unique_ptr<SubStructure> userSubStructure_;
    std::vector<std::unique_ptr<SubStructure>> generated_;
    std::vector<GMRecord> gmRecords_;
};

}  // namespace orvsig
