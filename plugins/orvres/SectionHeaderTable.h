#pragma once
// The heading texts of the print-out's blocks and their ids: a line holds a
// heading when it contains the text anywhere.

#include "String.h"

namespace orvres {

// Heading ids; kNone for a line without one.
enum HeadingId {
    kBanner = 0,
    kComments = 1,
    kSegmentation = 2,
    kPlates = 3,
    kCylinders = 4,
    kStructureHeading = 5,
    kSymmetry = 6,
    kFrequency = 7,
    kLoading = 8,
    kNetworks = 9,
    kEnvironment = 10,
    kFarFieldGround = 11,
    kMatrixTiming = 12,
    kInputParameters = 13,
    kExcitation = 14,
    kCurrents = 15,
    kCharges = 16,
    kPowerBudget = 17,
    kRadiationPatterns = 18,
    kAverageGain = 19,
    kGroundFields = 20,
    kNormalizedGain = 21,
    kNearElectric = 22,
    kNearMagnetic = 23,
    kIsolation = 24,
    kDataCard = 25,
    kNone = 26
};

class SectionHeaderTable {
public:
    // The id of the first heading the line contains, testing the texts in
    // the order of the ids 0 to 15, then 17 to 24, then 16, then 25.
    HeadingId GetHeadingId(const String& line) const;
};

}  // namespace orvres
