#include "Column.h"

#include "ReportError.h"

namespace orvres {

namespace {

// Pairs 1-2 and 3-4: tag and segment, 5-8: voltage, 9-12: impedance of an
// input-parameter row; 13-20: E(theta) and E(phi) magnitude and phase of a
// radiation-pattern row, the whole fields of "%15.4E%9.2f%15.4E%9.2f" that
// start in column 72, so a phase of -100 degrees or below keeps its sign;
// 21-26: the counts of the symmetry line; 27-30: beta and the wire radius of
// a segmentation row.
constexpr int kInitialPositions[] = {1,  5,  8,   11,  12,  23, 24, 35, 60, 71, 72, 83, 72, 86, 87,
                                     95, 96, 110, 111, 119, 23, 27, 62, 66, 86, 88, 57, 66, 70, 76};

}  // namespace

Column::Column() {
    for (int k = 0; k < kPositions; ++k) positions_[k] = kInitialPositions[k];
}

void Column::Calibrate(const String& line) {
    int blanks = 0;
    while (line.Text()[blanks] == ' ') ++blanks;
    if (line.Text()[blanks] == '\0') ReportError("Column", "Error during calibration");
    const int indent = blanks - (line.Contains("ORVANE") ? 32 : 35);
    for (int& position : positions_) position += indent - indent_;
    indent_ = indent;
}

int Column::Position(int k) const { return k >= 1 && k <= kPositions ? positions_[k - 1] : 0; }

Column& Column::Active() {
    static Column active;
    return active;
}

}  // namespace orvres
