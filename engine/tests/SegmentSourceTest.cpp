// The right-hand sides of the segment sources on a small wire, built through
// the model's own cards (GW, GE, EK, EX, LD) and evaluated with the kernel and
// the path finder as a run does: lengths in wavelengths at the frequency.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "PrintoutSupport.h"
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

// The six plates of a closed cube of side 2 half (metres) around the origin,
// each corner a CR card.
std::string ClosedBox(double half) {
    const auto corner = [half](int x, int y, int z) {
        return "CR 0 1 " + std::to_string(x * half) + " " + std::to_string(y * half) + " " +
               std::to_string(z * half) + "\n";
    };
    std::string cards;
    // Each face: the axis across it, its side, and two axes along it.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side : {-1, 1}) {
            cards += "PL " + std::to_string(2 * axis + (side + 3) / 2) + " 0 4 0\n";
            for (const auto& uv : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                int c[3];
                c[axis] = side;
                c[(axis + 1) % 3] = uv.first;
                c[(axis + 2) % 3] = uv.second;
                cards += corner(c[0], c[1], c[2]);
            }
        }
    }
    return cards;
}

// Two plates 2 m square in the planes x = -half and x = half (metres),
// facing each other.
std::string FacingPlates(double half) {
    const std::string x = std::to_string(half);
    return "PL 1 0 4 0\nCR 0 1 -" + x + " -1 -1\nCR 0 1 -" + x + " 1 -1\nCR 0 1 -" + x +
           " 1 1\nCR 0 1 -" + x + " -1 1\nPL 2 0 4 0\nCR 0 1 " + x + " -1 -1\nCR 0 1 " + x +
           " -1 1\nCR 0 1 " + x + " 1 1\nCR 0 1 " + x + " 1 -1\n";
}

// A deck at 299.7925 MHz (1 m) of the geometry cards, FC cards 1 to 3 and
// the sources given, run to the ANTENNA INPUT PARAMETERS.
std::string SourceDeck(const std::string& geometry, const std::string& components,
                       const std::string& sources) {
    const std::string fc =
        components.empty() ? "" : components + "FC 0 0 0\nFC 0 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n";
    return "CM source\nCE\nGW 1 5 0 0 -0.2 0 0 0.2 0.001\n" + geometry + "GE\n" + fc +
           "FR 0 1 0 0 299.7925\n" + sources + "XQ\nEN\n";
}

// A passive structure takes in the power it radiates and loses, and no
// less: the input resistance of its one source is not negative. In a closed
// lossless box it is 0, since no power leaves; a series of plate reflections
// cut off at order 4 gave -45 ohms without a word (at order 12 -16 ohms),
// and switching the direct field off gives such resistances too. The run
// warns, naming the source and the likely cause, where the structure is
// passive; one of two sources may give power to the other, and a load of
// negative resistance makes the structure active.
TEST(NegativeInputResistance, WarnsWhereThePassiveStructureTakesInNegativePower) {
    const std::string plate =
        "PL 1 0 4 0\nCR 0 1 -0.25 -0.5 -0.5\nCR 0 1 -0.25 0.5 -0.5\n"
        "CR 0 1 -0.25 0.5 0.5\nCR 0 1 -0.25 -0.5 0.5\n";
    const std::string source = "EX 0 1 3 0 1\n";
    const struct {
        const char* name;
        std::string deck;
        const char* cause;
    } cases[] = {
        {"closed box, reflections to order 4",
         SourceDeck(ClosedBox(0.5), "FC 1 1\nFC 0 0 1 0 0 0 1 0\nFC 4 0 0 0 0 0 0 0\n", source),
         "likely cause: the ray paths that the FC cards switch on leave part of the field out, "
         "such as a series of plate reflections cut off at its highest order"},
        // Without FC cards the cause names the default order, not FC cards
        // the deck does not hold.
        {"facing plates 0.3 m apart, reflections to order 2 without FC cards",
         SourceDeck(FacingPlates(0.15), "", source),
         "likely cause: the ray paths computed without FC cards leave part of the field out, "
         "such as a series of plate reflections cut off at order 2"},
        {"plate beside the dipole, direct field off",
         SourceDeck(plate, "FC 0 1\nFC 1 1 0 1 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n", source),
         "likely cause: the FC cards switch the direct field off"},
        // About -250 ohms at the first source, +42 at the second.
        {"second dipole 0.1 m away driven in quadrature, three times as strongly",
         SourceDeck("GW 2 5 0.1 0 -0.2 0.1 0 0.2 0.001\n", "", source + "EX 0 2 3 0 0 -3\n"),
         nullptr},
        // About 73 - 150 ohms.
        {"load of -150 ohms at the feed", SourceDeck("", "", source + "LD 4 1 3 3 -150\n"),
         nullptr},
    };
    for (const auto& c : cases) {
        const test::SolvedDeck run = test::SolveDeck(c.deck);
        ASSERT_EQ(run.exitCode, 0) << c.name << run.console;
        const std::vector<test::InputRow> rows = test::InputParameters(run.output);
        ASSERT_FALSE(rows.empty()) << c.name << run.output;
        // Every case holds a source of negative resistance.
        EXPECT_LT(rows.front().resistance, 0.0) << c.name;
        const std::size_t warning = run.console.find(
            "WARNING SegmentSource : The input resistance of the source on segment 3 (tag 1) is -");
        if (c.cause == nullptr) {
            EXPECT_EQ(warning, std::string::npos) << c.name << run.console;
        } else {
            ASSERT_NE(warning, std::string::npos) << c.name << run.console;
            EXPECT_NE(run.console.find(c.cause, warning), std::string::npos)
                << c.name << run.console;
        }
    }
}

}  // namespace
}  // namespace orvo
