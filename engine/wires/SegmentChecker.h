#pragma once
// The CK card's check of the wire segmentation against the limits of the
// thin-wire method at one frequency. Each check builds one report row and
// writes it only when it carries a mark: "(W)" outside the recommended range,
// "(E)" outside the usable range. The checks read the segments' stored
// centre, length and radius, which are metres before the first solution.

#include <cstdio>
#include <string>

namespace orvo {

class Segment;

class SegmentChecker {
public:
    // frequency in MHz (the wavelength is 299.7925 / frequency metres);
    // extendedKernel non-zero judges length/radius for the extended kernel.
    SegmentChecker(double frequency, int extendedKernel);

    // The SEGMENT REPORT row of one segment.
    void CheckSegment(std::FILE* out, const Segment& segment);
    // The JUNCTION REPORT row of a pair of segments that share an end point.
    void CheckJunction(std::FILE* out, const Segment& first, const Segment& second);
    // The SPACING REPORT row of a pair of segments.
    void CheckSpacing(std::FILE* out, const Segment& first, const Segment& second);

    // The three report headers, each after a blank line pair.
    static void PrintSegmentHeader(std::FILE* out);
    static void PrintJunctionHeader(std::FILE* out);
    static void PrintSpacingHeader(std::FILE* out);

private:
    // Appends printf-style text to the row.
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the row when it holds a mark, then empties it.
    void Flush(std::FILE* out);
    // The junction columns of two segments that share an end.
    void AppendJunctionColumns(const Segment& first, const Segment& second);
    // The spacing columns of two segments that do not touch.
    void AppendSpacingColumns(const Segment& first, const Segment& second);

    int extendedKernel_;
    double wavelength_;
    std::string row_;
};

}  // namespace orvo
