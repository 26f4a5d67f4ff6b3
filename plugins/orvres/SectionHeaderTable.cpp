/*
 * Classifies a print-out line by searching it for a fixed list of heading texts and returning the
 * id paired with the first text found. The scan runs through the table from top to bottom, so a
 * row's position, not its numeric id, decides the result when a line contains more than one text.
 * A line with none of the texts gives kNone.
 */
#include "SectionHeaderTable.h"

namespace orvres {

namespace {

struct Heading {
    HeadingId id;
    const char* text;
};

// In the order of the tests.
constexpr Heading kHeadings[] = {
    {kBanner, "NUMERICAL ELECTROMAGNETICS CODE"},
    {kComments, "- - - - COMMENTS - - - -"},
    {kSegmentation, "- - - - SEGMENTATION DATA - - - -"},
    {kPlates, "- - - - PLATE DATA - - - -"},
    {kCylinders, "- - - - CYLINDER DATA - - - -"},
    {kStructureHeading, "- - - STRUCTURE SPECIFICATION - - -"},
    {kSymmetry, "TOTAL SEGMENTS USED"},
    {kFrequency, "- - - - - - FREQUENCY - - - - - -"},
    {kLoading, "- - - STRUCTURE IMPEDANCE LOADING - - -"},
    {kNetworks, "- - - NETWORK DATA - - -"},
    {kEnvironment, "- - - ANTENNA ENVIRONMENT - - -"},
    {kFarFieldGround, "- - - FAR FIELD GROUND PARAMETERS - - -"},
    {kMatrixTiming, "- - - MATRIX TIMING - - -"},
    {kInputParameters, "- - - ANTENNA INPUT PARAMETERS - - -"},
    {kExcitation, "- - - EXCITATION - - -"},
    {kCurrents, "- - - CURRENTS AND LOCATION - - -"},
    {kPowerBudget, "- - - POWER BUDGET - - -"},
    {kRadiationPatterns, "- - - RADIATION PATTERNS - - -"},
    {kAverageGain, "AVERAGE POWER GAIN"},
    {kGroundFields, "- - - RADIATED FIELDS NEAR GROUND - - -"},
    {kNormalizedGain, "- - - - NORMALIZED GAIN - - - -"},
    {kNearElectric, "- - - NEAR ELECTRIC FIELDS - - -"},
    {kNearMagnetic, "- - - NEAR MAGNETIC FIELDS - - -"},
    {kIsolation, "- - - ISOLATION DATA - - -"},
    {kCharges, "- - - CHARGE DENSITIES - - -"},
    {kDataCard, "***** DATA CARD NO."},
};

}  // namespace

// Ids can't serve as indexes into the table: index 16 holds kPowerBudget, whose id is 17, because
// kCharges (16) is tested near the end.
HeadingId SectionHeaderTable::GetHeadingId(const String& line) const {
    for (const Heading& heading : kHeadings) {
        if (line.Contains(heading.text)) return heading.id;
    }
    return kNone;
}

}  // namespace orvres
