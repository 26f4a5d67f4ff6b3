// The right-hand sides of the segment sources on a small wire, built through
// the model's own cards (GW, GE, EK, EX, LD) and evaluated with the kernel and
// the path finder as a run does: lengths in wavelengths at the frequency.

#include <gtest/gtest.h>

#include <memory>

#include "ArrayComplex.h"
#include "BasisTerm.h"
#include "BoundaryCondition.h"
#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "Excitation.h"
#include "FieldTestSupport.h"
#include "Interface.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "SegmentSource.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::Cd;
using test::ExpectNear;
using test::ToCd;

constexpr int kSegments = 9;

// A straight wire along z of nine segments, 0.5 m long and 1 mm thick, with
// the thin-wire kernel, connected and set to frequency.
class SourceOnWireTest : public testing::Test {
protected:
    explicit SourceOnWireTest(double frequency = 150.0) : frequency_(frequency) {
        InitConstants();
        model_.GenerateWire(1, kSegments, 0.0, 0.0, -0.25, 0.0, 0.0, 0.25, 0.001, 1.0, 1.0, 0.001,
                            0.001);
        model_.EndGeometry();
        model_.SelectKernel(-1);
        model_.GetPathFinder()->ConnectToUTD(0);
        model_.GetPathFinder()->SetFrequency(frequency_);
    }

    // The excitation's right-hand side at the frequency.
    ArrayComplex Fill() {
        Excitation& excitation = *model_.GetExcitation();
        excitation.SetFrequency(frequency_);
        ArrayComplex rhs(kSegments);
        excitation.FillExcitationVector(rhs);
        return rhs;
    }
    NECSeg& Segment(int i) { return *model_.Structure()->GetSegment(i); }

    CapturedOutput output_;
    Interface model_{String(""), 1};
    double frequency_;
};

TEST_F(SourceOnWireTest, AppliedFieldIsTheVoltageOverTheLengthInMetres) {
    // 0.5 m / 9 per segment whatever the frequency; the structure holds it in
    // wavelengths.
    model_.AddVoltageSource(Complex(2.0, 1.0), 1, 5, 0, 0.0);
    const ArrayComplex rhs = Fill();
    const double length = 0.5 / kSegments;
    for (int i = 1; i <= kSegments; ++i) {
        const Cd expected = i == 5 ? Cd(-2.0, -1.0) / length : Cd(0.0, 0.0);
        // A few roundings.
        ExpectNear(expected, rhs[i], 1e-14, 1e-13, "AFVS row");
    }
}

// The slope-discontinuity source's known current: its amplitude times its
// basis function, put into the segments' currents (as the solution does).
void PutKnownCurrent(Interface& model, const CSDVS& source, double frequency) {
    NECSegST& structure = *model.Structure();
    for (int i = 1; i <= structure.SegmentCount(); ++i)
        structure.GetSegment(i)->GetCurrent()->Clear();
    const Complex delta = source.SlopeDiscontinuity(SPEED_OF_LIGHT / frequency);
    BoundaryCondition basis(&structure, 30);
    basis.ComputeSourceBasisFunction(source.GetSegmentNumber());
    for (int t = 1; t <= basis.GetTermCount(); ++t) {
        const BasisTermCSC& term = basis.GetTerm(t);
        structure.GetSegment(term.SegmentNumber())->GetCurrent()->AddTerm(term, delta);
    }
}

TEST_F(SourceOnWireTest, SlopeDiscontinuityDrivesWithTheFieldOfItsKnownCurrent) {
    model_.AddCSDVS(Complex(1.0, 0.0), 1, 4, 0, 0.0);
    const ArrayComplex rhs = Fill();
    // Independently: the tangential field of the known current itself, as the
    // segments radiate it, at every segment centre.
    PutKnownCurrent(model_, *model_.GetExcitation()->GetCSDVS(1), frequency_);
    double largest = 0.0;
    for (int j = 1; j <= kSegments; ++j) {
        Cd field = 0.0;
        for (int k = 1; k <= kSegments; ++k) {
            ElecField* e = model_.GetPathFinder()->EField(Segment(k), Segment(j).Location(),
                                                          Segment(j).GetRadius());
            e->ComputeTangential(Segment(j).UnitVector());
            field += ToCd(e->TotalTangential());
            e->Release();
        }
        largest = std::max(largest, std::abs(field));
        // The same fields summed in another order.
        ExpectNear(-field, rhs[j], 1e-12 * largest, 1e-12, "CSDVS row");
    }
    EXPECT_GT(largest, 0.0);
}

TEST_F(SourceOnWireTest, SlopeDiscontinuityDoesNotDependOnAnEarlierSolution) {
    model_.AddCSDVS(Complex(0.0, 2.0), 1, 6, 0, 0.0);
    const ArrayComplex first = Fill();
    // A solve leaves arbitrary coefficients in every segment's current.
    BasisTermCSC shape;
    shape.a = 0.3;
    shape.b = -0.2;
    shape.c = 0.7;
    for (int i = 1; i <= kSegments; ++i) {
        Current& current = *Segment(i).GetCurrent();
        current.Clear();
        current.AddTerm(shape, Complex(2.0 * i, -1.0));
    }
    const ArrayComplex second = Fill();
    for (int i = 1; i <= kSegments; ++i) {
        EXPECT_EQ(first[i].re, second[i].re) << i;
        EXPECT_EQ(first[i].im, second[i].im) << i;
    }
}

TEST_F(SourceOnWireTest, LoadsCarryingTheKnownCurrentDropItsVoltage) {
    model_.AddCSDVS(Complex(1.0, 0.5), 1, 4, 0, 0.0);
    const ArrayComplex unloaded = Fill();
    // 50 + j25 ohms on segments 4 and 5 (the source's and the next one).
    Interface::LoadValues values{};
    values[0] = 50.0;
    values[3] = 25.0;
    model_.AddLoad(4, values, 1, 4, 5);
    const ArrayComplex loaded = Fill();
    // Ohm's law on the known current: the load's drop I Z per wavelength of
    // segment, with I the known current at the centre of the segment.
    PutKnownCurrent(model_, *model_.GetExcitation()->GetCSDVS(1), frequency_);
    for (int i = 1; i <= kSegments; ++i) {
        Cd drop = 0.0;
        if (i == 4 || i == 5) {
            drop = ToCd(Segment(i).GetCurrent()->CentreValue()) * Cd(50.0, 25.0) /
                   Segment(i).GetLength();
        }
        // A few roundings of the two fills.
        ExpectNear(drop, loaded[i] - unloaded[i], 1e-13 * std::abs(ToCd(unloaded[4])), 1e-12,
                   "load drop");
    }
}

}  // namespace
}  // namespace orvo
