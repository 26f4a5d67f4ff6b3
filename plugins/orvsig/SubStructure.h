#pragma once
// An ordered stack of cross-sections gridded together (positions 0-based);
// it owns them.

#include <memory>
#include <vector>

#include "XSection.h"

namespace orvsig {

class SegStructure;

class SubStructure {
public:
    int Count() const { return static_cast<int>(sections_.size()); }
    void AddXSection(std::unique_ptr<XSection> section);
    // The cross-section at position i; outside the stack an error.
    XSection* GetXSection(int i) const;
    // The junction block of the log; settles every cross-section's junctions.
    void JunctionSummary();
    void SegmentTransverse(SegStructure& list);
    // Joins before, the stack in order, and after, link by link.
    void SegmentLongitudinal(XSection& before, XSection& after, SegStructure& list);
    void SegmentGridFaces(SegStructure& list);

private:
    std::vector<std::unique_ptr<XSection>> sections_;
};

}  // namespace orvsig
