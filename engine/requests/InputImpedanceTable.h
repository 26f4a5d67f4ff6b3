#pragma once
// The input impedance of one segment source at every solved frequency,
// printed as the INPUT IMPEDANCE DATA table after a frequency sweep. The
// normalised columns divide by a fixed factor, or by the largest |Z| stored
// when the factor given was 0.
//
// Units: MHz, ohms. Points are numbered 1..count in the order they came.

#include <cstdio>
#include <vector>

#include "ArrayComplex.h"
#include "ArrayFloat.h"
#include "Complex.h"

namespace orvo {

class InputImpedanceTable {
public:
    // The table of the source on segment (absolute number); normalisation 0
    // makes the factor follow the largest |Z| stored.
    InputImpedanceTable(int segment, double normalisation);

    // One stored point: the frequency (MHz) as the table holds it, ohms.
    struct Point {
        double frequency;
        Complex impedance;
    };

    // Appends the impedance (ohms) at frequency (MHz).
    void AddPoint(double frequency, const Complex& impedance);
    int PointCount() const { return pointCount_; }
    // Removes the points after the first count and returns them in order,
    // for AddPoint into another table (the frequencies of a sweep evaluated
    // side by side gather their points in order).
    std::vector<Point> TakePointsAfter(int count);
    // The table into out; nothing when no point was stored.
    void Print(std::FILE* out) const;

    // The factor of the normalised columns.
    double GetNormalisation() const { return normalisation_; }

private:
    ArrayFloat frequencies_;
    ArrayComplex impedances_;
    double normalisation_;
    int pointCount_;
    int segment_;
    int followMaximum_;
};

}  // namespace orvo
