#pragma once
// The counts of segments that a length divided at the segment length gives,
// within what the engine takes: its structure holds at most a million
// segments, so a count beyond that (a huge coordinate, a tiny segment
// length) is refused before anything is allocated for it.

namespace orvsig {

// The most segments of one structure of the engine.
constexpr int kMostSegments = 1000000;

// Round (length / segmentLength) (metres): ends the call (ReportError with
// context) when the ratio is not a finite number or the count exceeds
// kMostSegments.
int SegmentCountOf(double length, double segmentLength, const char* context);

}  // namespace orvsig
