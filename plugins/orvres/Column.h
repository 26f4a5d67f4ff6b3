#pragma once
// The fixed column ranges of the print-out's rows that the reader takes
// numbers from, calibrated from the banner line: the engine writes its
// banner with 32 leading blanks and the word ORVANE, and every row relative
// to it. One calibration serves every reader (Column::Active); it persists
// across files, so a file without a banner is read with the last banner's
// columns.

#include "String.h"

namespace orvres {

class Column {
public:
    // The positions of a banner at its usual place.
    Column();

    // Moves every position by the change of the banner's indent: its leading
    // blanks minus 32 with the word ORVANE, minus 35 without. A line of
    // blanks only is reported as an error and calibrates all the same.
    void Calibrate(const String& line);
    // Position k, 1 to 30: a 1-based character column; positions are used in
    // pairs (start, stop).
    int Position(int k) const;

    // The calibration all readers use; a new results store starts it afresh.
    static Column& Active();

private:
    static constexpr int kPositions = 30;
    int indent_ = 0;
    int positions_[kPositions];
};

}  // namespace orvres
