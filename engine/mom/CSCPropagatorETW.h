#pragma once
// The extended thin-wire kernel (EK 0): the thin-wire kernel with segment-end
// terms that take the wire radius into account (an expansion in the squared
// radius over the squared distance), except at an end where the wire does
// not run on smoothly into a segment of the same radius and direction, where
// the plain thin-wire end terms serve. Conventions as Propagator.h.

#include "CSCPropagatorTW.h"

namespace orvo {

class NECSegST;

class CSCPropagatorETW : public CSCPropagatorTW {
public:
    // How a segment end continues.
    static constexpr int kSmooth = 0;
    static constexpr int kFree = 1;
    static constexpr int kOther = 2;

    // store lends every result, structure gives the segments and their
    // connections; both borrowed.
    CSCPropagatorETW(FieldStore* store, const NECSegST* structure)
        : CSCPropagatorTW(store), structure_(structure) {}

    // The extended thin-wire field of the parts per unit coefficient, local
    // components.
    ElecField* ExactField(NECSeg& segment, double rho, double z, int self) override;
    // The thin-wire line, then "THE EXTENDED THIN WIRE KERNEL WILL BE USED".
    void PrintKernel() const override;
    // A copy on the same structure.
    std::unique_ptr<Propagator> Clone(FieldStore* store) const override;

    // Sets the classes (kSmooth, kFree, kOther) of the segment's two ends.
    void ClassifyEnds(const NECSeg& segment);
    int End1Class() const { return end1Class_; }
    int End2Class() const { return end2Class_; }

    // The end terms of an end at axial offset z for the larger radius rh and
    // the smaller a; swapped is 1 when the source radius is the larger: the
    // axial g1, g1p, the radial g2, g2p, the radial constant g3 and the extra
    // axial gzp.
    static void ExtendedEndTerms(double z, double rh, double a, int swapped, Complex& g1,
                                 Complex& g1p, Complex& g2, Complex& g2p, Complex& g3,
                                 Complex& gzp);

private:
    // The end terms of one end of the given class.
    struct EndTerms6 {
        Complex gz, gzp, gr, grp, grk, gzz;
    };
    // The class of end 1 or 2 of the segment with connection c (0 free, the
    // segment's own number on a ground or surface, +-n joined to segment n).
    int ClassifyEnd(const NECSeg& segment, int end, int connection) const;
    // Classifies the segment's ends unless they were classified last with
    // the same connections.
    void ClassifyIfStale(const NECSeg& segment);
    // True where the field is infinite: on the filament when both radii are 0,
    // or on the axis at an end that takes the thin-wire terms (z1, z2 the
    // axial offsets of the ends).
    bool IsSingular(double rho, double rh, double z1, double z2) const;
    // The terms of an end at axial offset z: the thin-wire ones (class kOther)
    // or the extended ones.
    static EndTerms6 TermsOfEnd(int endClass, double z, double rho, double rh, double b,
                                int swapped);

    const NECSegST* structure_;
    // The segment whose ends were classified last, with the two connection
    // values it had then: a change of either (a new ground contact) makes the
    // classes stale.
    int lastSegment_ = 0;
    int lastEnd1Connection_ = 0;
    int lastEnd2Connection_ = 0;
    int end1Class_ = kOther;
    int end2Class_ = kOther;
};

}  // namespace orvo
