#pragma once
// The ordered list of every wire segment of a gridding run (positions
// 0-based): filled by the wire writers, moved by the GM records, sorted and
// freed of duplicates by Connect, written as a NEC deck by WriteDeck. It owns
// its segments.

#include <memory>
#include <string>
#include <vector>

#include "Segment.h"

namespace orvsig {

class OutputFile;

class SegStructure {
public:
    int Count() const { return static_cast<int>(segments_.size()); }
    const Segment& At(int i) const { return *segments_[i]; }

    void Reset();
    // n equal segments from p1 to p2 (metres); the last ends exactly at p2.
    void AddWire(const std::string& tag, int n, const Point& p1, const Point& p2, float radius);
    void AddSegment(std::unique_ptr<Segment> segment);
    // Hands segment i over to the caller; its slot stays empty.
    std::unique_ptr<Segment> Release(int i);
    // The NEC GM operation: rotation angles in degrees, shift in metres,
    // copies, tag increment and the first affected position (1-based).
    void Move(float rx, float ry, float rz, const Point& shift, int copies, int tagIncrement,
              int first);
    // Sets the distance tolerance from the frequency, sorts and removes
    // duplicate segments.
    void Connect();
    // The NEC deck of the list; sigName is the SIG file as the user gave it.
    void WriteDeck(OutputFile& file, const std::string& sigName) const;

private:
    // The error of a list that would outgrow kMostSegments.
    static void TooManySegments();
    // Deletes the later of every two segments that are SameAs.
    void RemoveDuplicates();
    void Sort();
    // Sift step of the heap sort over positions 1..m (position p is slot p-1).
    void Sift(int i, std::unique_ptr<Segment> e, int m);

    std::vector<std::unique_ptr<Segment>> segments_;
    int sorted_ = 0;
};

}  // namespace orvsig
