#pragma once
// One term of a basis function on one segment: A + B sin(2 pi s) + C cos(2 pi s),
// s being the distance from that segment's centre in wavelengths, with real
// coefficients. The meaning of the segment number depends on the computation
// that produced the term (see BoundaryCondition).

#include <cstdio>

namespace orvo {

class BasisTerm {
public:
    BasisTerm() = default;
    virtual ~BasisTerm() = default;

    // The segment number (1-based), read and written through the reference.
    int& SegmentNumber() { return segmentNumber_; }
    int SegmentNumber() const { return segmentNumber_; }

    // Writes the coefficients into file.
    virtual void Print(std::FILE* file) const = 0;
    // The term's value at s (wavelengths from the segment centre).
    virtual double Value(double s) const = 0;

private:
    int segmentNumber_ = 0;
};

// The term of the constant + sine + cosine basis: A constant, B sine, C cosine.
class BasisTermCSC : public BasisTerm {
public:
    // Segment number 0, A = B = C = 0.
    BasisTermCSC() = default;

    // "A = %f\n", "B = %f\n", "C = %f\n\n".
    void Print(std::FILE* file) const override;
    double Value(double s) const override;

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

}  // namespace orvo
