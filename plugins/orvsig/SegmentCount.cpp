/*
 * Turns a length into a whole number of segments and refuses a count above the limit.
 */
#include "SegmentCount.h"

#include <cmath>

#include "GeometryFunctions.h"
#include "ReportError.h"

namespace orvsig {

int SegmentCountOf(double length, double segmentLength, const char* context) {
    const double ratio = length / segmentLength;
    // The negated test also catches NaN, as from 0 / 0; a ratio of 1000000.4 still passes.
    if (!(std::fabs(ratio) < kMostSegments + 0.5)) {
        ReportError(context,
                    "A length of %g m at a segment length of %g m needs more than %i segments, the "
                    "most that a structure holds",
                    length, segmentLength, kMostSegments);
        return 0;
    }
    return Round(ratio);
}

}  // namespace orvsig
