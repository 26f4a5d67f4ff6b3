#pragma once
// The coefficients of the three-term basis functions. Basis function j lives
// on segment j and on every segment joined to j at its ends; on each it has
// the shape A + B sin(2 pi s) + C cos(2 pi s) (s in wavelengths from that
// segment's centre). At a junction the terms are weighted by the wire radii, a
// free end takes the end-cap factor or not, and an end on ground or on a
// plate or cylinder is continued into the segment's own image.
//
// Segment lengths and radii are those the segments hold at the current
// frequency, in wavelengths. Segment numbers are 1-based. Each computation
// overwrites the terms of the previous one.

#include "BasisTerm.h"
#include "PVector.h"

namespace orvo {

class NECSegST;
class SegmentConnections;

class BoundaryCondition {
public:
    // termCapacity zeroed terms are made at once; a segment whose junctions
    // need more terms grows the table (once) instead of overrunning it. The
    // structure is borrowed and must be connected before a computation.
    BoundaryCondition(NECSegST* structure, int termCapacity);
    BoundaryCondition(const BoundaryCondition&) = delete;
    BoundaryCondition& operator=(const BoundaryCondition&) = delete;

    // The terms that all basis functions reaching segment (1..N) have on it,
    // for the matrix fill: each term's segment number is that of its basis
    // function (the matrix column). The end cap is on.
    void ComputeSegmentTerms(int segment);
    // The terms of the segment's basis function on every segment it reaches:
    // each term's segment number is that of the segment it lies on; end-1
    // junction terms first, then end-2 ones, the segment's own term last.
    // endCap 1 uses the end-cap factor at free ends, 0 does not.
    void ComputeBasisFunction(int segment, int endCap);
    // The basis function of a current-slope-discontinuity source: as
    // ComputeBasisFunction without end cap, with the segment's end 1 treated as
    // free; the connection table is left as it was.
    void ComputeSourceBasisFunction(int segment);

    // The results of the last computation: the count and term i, 1..count.
    int GetTermCount() const { return termCount_; }
    const BasisTermCSC& GetTerm(int i) const { return *terms_[i]; }
    // The first term whose segment number is segment; none is a fatal error
    // (null then).
    const BasisTermCSC* GetBoundaryCondition(int segment) const;

private:
    // The sine/cosine quantities and the radius factor of one segment.
    struct SegmentQuantities {
        double sh = 0.0;   // sin(pi L)
        double ch = 0.0;   // cos(pi L)
        double sd = 0.0;   // sin(2 pi L)
        double cd = 0.0;   // cos(2 pi L)
        double omc = 0.0;  // 1 - cos(2 pi L)
        double w = 0.0;    // 1 / (ln(1 / (pi a)) - Euler's constant)
    };
    // What the walk over a basis segment's junctions finds.
    struct JunctionSums {
        double pMinus = 0.0;  // the end-1 sum, negated
        double pPlus = 0.0;   // the end-2 sum
        int k1 = 0;           // partners at end 1
        int k2 = 0;           // partners at end 2
        bool ok = true;       // false after a fatal error
    };
    // The basis segment's own term and the junction factors.
    struct OwnPart {
        double a = -1.0;
        double b = 0.0;
        double c = 0.0;
        double qMinus = 0.0;
        double qPlus = 0.0;
    };

    SegmentQuantities Quantities(int segment) const;
    // The end-cap factor of the segment (0 when endCap is 0).
    double EndCapFactor(int segment, int endCap) const;
    int Connection(int segment, int end) const;

    // Visits the partners of the junction at end (1 or 2) of segment basis in
    // ring order: visit(partner, sigma); an end on ground visits basis itself
    // (its image), a free end nothing. False after a fatal error.
    template <typename Visit>
    bool ForEachPartner(int basis, int end, Visit visit) const;
    // Walks both ends of basis: visit(end, partner, A, B, C) with each junction
    // term in walk order.
    template <typename Visit>
    JunctionSums WalkJunctions(int basis, Visit visit) const;
    OwnPart ComputeOwnPart(int basis, int endCap, const JunctionSums& sums) const;
    // Adds the term of basis function basis on segment target (fill mode).
    bool AddFillTerm(int basis, int target);
    // Term i, made when the table has not reached it yet.
    BasisTermCSC& TermAt(int i);

    NECSegST* structure_;
    PVector<BasisTermCSC> terms_;
    int termCount_ = 0;
};

}  // namespace orvo
