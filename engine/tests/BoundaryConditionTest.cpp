// The three-term basis functions: current continuity (Kirchhoff) at two-,
// three- and many-wire junctions, the free-end condition with and without
// the end cap, continuity into the image at a ground contact, agreement of
// the fill terms with the basis functions, and the connection errors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoundaryCondition.h"
#include "FieldTestSupport.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PrintCapture.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::AddWire;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// One segment end: the segment number and the end (1 or 2).
struct End {
    int segment;
    int end;
};

// A wire structure connected at 299.7925 MHz, where metres are wavelengths.
class BasisTest : public testing::Test {
protected:
    void Connect(int groundFlag = 0) {
        structure.NumberSegments();
        structure.Connect(groundFlag);
    }
    void Wire(const Vector3& p1, const Vector3& p2, double radius, int segments = 1) {
        AddWire(structure, ++tag_, segments, p1, p2, radius);
    }
    double HalfLength(int segment) const {
        return 0.5 * structure.GetSegment(segment)->GetLength();
    }

    // The current of the last computed basis function on segment at s: the
    // sum of its terms on that segment.
    double CurrentOn(const BoundaryCondition& basis, int segment, double s) const {
        double sum = 0.0;
        for (int i = 1; i <= basis.GetTermCount(); ++i) {
            if (basis.GetTerm(i).SegmentNumber() == segment) sum += basis.GetTerm(i).Value(s);
        }
        return sum;
    }
    // The slope dI/ds of the same.
    double SlopeOn(const BoundaryCondition& basis, int segment, double s) const {
        double sum = 0.0;
        for (int i = 1; i <= basis.GetTermCount(); ++i) {
            const BasisTermCSC& term = basis.GetTerm(i);
            if (term.SegmentNumber() != segment) continue;
            sum += kTwoPi * (term.b * std::cos(kTwoPi * s) - term.c * std::sin(kTwoPi * s));
        }
        return sum;
    }
    // The current that flows into a junction through an end: I at end 2
    // (the current runs from end 1 to end 2), minus I at end 1.
    double IntoJunction(const BoundaryCondition& basis, const End& end) const {
        const double h = HalfLength(end.segment);
        return end.end == 2 ? CurrentOn(basis, end.segment, h) : -CurrentOn(basis, end.segment, -h);
    }
    // The sum of the coefficient magnitudes of the last basis function: the
    // size of the rounding in its values (1.1e-16 of it per operation).
    double CoefficientScale(const BoundaryCondition& basis) const {
        double sum = 0.0;
        for (int i = 1; i <= basis.GetTermCount(); ++i) {
            const BasisTermCSC& term = basis.GetTerm(i);
            sum += std::fabs(term.a) + std::fabs(term.b) + std::fabs(term.c);
        }
        return sum;
    }
    // Expects Kirchhoff's current law at every junction and a zero current at
    // every free end, for every basis function (end cap off).
    void ExpectContinuity(const std::vector<std::vector<End>>& junctions,
                          const std::vector<End>& freeEnds) {
        BoundaryCondition basis(&structure, 30);
        for (int j = 1; j <= structure.SegmentCount(); ++j) {
            basis.ComputeBasisFunction(j, 0);
            const double scale = CoefficientScale(basis);
            for (const auto& junction : junctions) {
                double sum = 0.0;
                for (const End& end : junction) sum += IntoJunction(basis, end);
                EXPECT_NEAR(sum, 0.0, 1e-14 * scale) << "basis " << j;
            }
            for (const End& end : freeEnds) {
                EXPECT_NEAR(IntoJunction(basis, end), 0.0, 1e-14 * scale)
                    << "basis " << j << " free end of segment " << end.segment;
            }
        }
    }

    NECSegST structure;

private:
    int tag_ = 0;
};

TEST_F(BasisTest, IsolatedSegmentVanishesAtBothEnds) {
    Wire(Vector3(0, 0, 0), Vector3(0.1, 0, 0), 0.001);
    Connect();
    BoundaryCondition basis(&structure, 30);
    basis.ComputeBasisFunction(1, 0);
    ASSERT_EQ(basis.GetTermCount(), 1);
    const BasisTermCSC& term = basis.GetTerm(1);
    EXPECT_EQ(term.SegmentNumber(), 1);
    EXPECT_EQ(term.a, -1.0);
    EXPECT_EQ(term.b, 0.0);
    // Values of order 1: a few roundings.
    EXPECT_NEAR(term.c, 1.0 / std::cos(kPi * 0.1), 1e-14);
    EXPECT_NEAR(term.Value(0.05), 0.0, 1e-14);
    EXPECT_NEAR(term.Value(-0.05), 0.0, 1e-14);
}

TEST_F(BasisTest, EndCapMakesTheEndCurrentFlowOntoTheCap) {
    // With the end cap a free end keeps the current I = -(x / k) dI/ds that
    // flows onto its cap (x the end-cap factor, about k a / 2), I = +(x/k)
    // dI/ds at end 1.
    const double radius = 0.01;
    Wire(Vector3(0, 0, 0), Vector3(0.1, 0, 0), radius);
    Wire(Vector3(0.1, 0, 0), Vector3(0.2, 0, 0), radius);
    Connect();
    const double t = kPi * radius;
    const double x = t * (1.0 - t * t / 2.0) / (1.0 - t * t);
    BoundaryCondition basis(&structure, 30);
    for (int j = 1; j <= 2; ++j) {
        basis.ComputeBasisFunction(j, 1);
        EXPECT_NEAR(CurrentOn(basis, 1, -0.05), x / kTwoPi * SlopeOn(basis, 1, -0.05), 1e-14);
        EXPECT_NEAR(CurrentOn(basis, 2, 0.05), -x / kTwoPi * SlopeOn(basis, 2, 0.05), 1e-14);
    }
    basis.ComputeBasisFunction(1, 1);
    EXPECT_GT(std::fabs(CurrentOn(basis, 1, -0.05)), 1e-3);
}

TEST_F(BasisTest, TwoWireJunctionsKeepTheCurrentContinuous) {
    // Collinear wires of different radii, a bend, and a reversed wire (end 2
    // on end 2), with free far ends.
    Wire(Vector3(0, 0, 0), Vector3(0.08, 0, 0), 0.001);
    Wire(Vector3(0.08, 0, 0), Vector3(0.2, 0, 0), 0.003);
    Wire(Vector3(0.2, 0, 0), Vector3(0.2, 0.1, 0), 0.002);
    Wire(Vector3(0.3, 0.1, 0), Vector3(0.2, 0.1, 0), 0.001);
    Connect();
    ExpectContinuity({{{1, 2}, {2, 1}}, {{2, 2}, {3, 1}}, {{3, 2}, {4, 2}}}, {{1, 1}, {4, 1}});
}

TEST_F(BasisTest, ThreeWireJunctionObeysKirchhoff) {
    // A wire running into a junction and two leaving it, one of them
    // pointing back at it, each two segments long.
    Wire(Vector3(-0.2, 0, 0), Vector3(0, 0, 0), 0.001, 2);
    Wire(Vector3(0, 0, 0), Vector3(0.2, 0.1, 0), 0.002, 2);
    Wire(Vector3(0.1, -0.2, 0.05), Vector3(0, 0, 0), 0.0005, 2);
    Connect();
    ExpectContinuity(
        {{{1, 2}, {2, 1}}, {{2, 2}, {3, 1}, {6, 2}}, {{3, 2}, {4, 1}}, {{5, 2}, {6, 1}}},
        {{1, 1}, {4, 2}, {5, 1}});
}

TEST_F(BasisTest, HubOfManyWiresGrowsTheTermTable) {
    // A segment between two hubs of 20 wires each carries 19 + 19 + 1 = 39
    // terms, more than the 30 made at construction.
    Wire(Vector3(0, 0, 0), Vector3(0.1, 0, 0), 0.001);
    std::vector<End> hub1{{1, 1}};
    std::vector<End> hub2{{1, 2}};
    std::vector<End> freeEnds;
    for (int i = 0; i < 19; ++i) {
        const double angle = 0.15 * (i + 1);
        const Vector3 out(0.1 * std::cos(angle), 0.1 * std::sin(angle), 0.02 * i);
        Wire(Vector3(0, 0, 0), out, 0.001);
        hub1.push_back({2 + 2 * i, 1});
        freeEnds.push_back({2 + 2 * i, 2});
        Wire(Vector3(0.1, 0, 0), Vector3(0.1, 0, 0) + out, 0.001);
        hub2.push_back({3 + 2 * i, 1});
        freeEnds.push_back({3 + 2 * i, 2});
    }
    Connect();
    BoundaryCondition basis(&structure, 30);
    basis.ComputeBasisFunction(1, 0);
    EXPECT_EQ(basis.GetTermCount(), 39);
    basis.ComputeSegmentTerms(1);
    EXPECT_EQ(basis.GetTermCount(), 39);
    ExpectContinuity({hub1, hub2}, freeEnds);
}

TEST_F(BasisTest, GroundContactContinuesTheCurrentIntoTheImage) {
    // A vertical monopole of two segments standing on the ground: the first
    // segment's basis function carries an image term on that segment; at the
    // ground the current does not vanish, and the image (mirrored, with its
    // current running on upwards) carries it on.
    Wire(Vector3(0, 0, 0), Vector3(0, 0, 0.2), 0.001, 2);
    Connect(1);
    BoundaryCondition basis(&structure, 30);
    basis.ComputeBasisFunction(1, 0);
    ASSERT_EQ(basis.GetTermCount(), 3);
    // Walk order: the end-1 image term, the end-2 junction term, the own term.
    EXPECT_EQ(basis.GetTerm(1).SegmentNumber(), 1);
    EXPECT_EQ(basis.GetTerm(2).SegmentNumber(), 2);
    EXPECT_EQ(basis.GetTerm(3).SegmentNumber(), 1);
    const double h = HalfLength(1);
    const BasisTermCSC& image = basis.GetTerm(1);
    const BasisTermCSC& own = basis.GetTerm(3);
    EXPECT_GT(std::fabs(own.Value(-h)), 0.1);
    EXPECT_NEAR(own.Value(-h), image.Value(-h), 1e-14);
    // The image term ends at the image's far end (s = +h mirrored).
    EXPECT_NEAR(image.Value(h), 0.0, 1e-14);
    // Fill mode gathers own and image part into one term on the segment.
    basis.ComputeSegmentTerms(1);
    int onItself = 0;
    for (int i = 1; i <= basis.GetTermCount(); ++i)
        onItself += basis.GetTerm(i).SegmentNumber() == 1;
    EXPECT_EQ(onItself, 1);
    ExpectContinuity({{{1, 2}, {2, 1}}}, {{2, 2}});
}

TEST_F(BasisTest, FillTermsAreTheBasisFunctionsOnTheSegment) {
    // For every segment S and every basis function P reaching it, the fill
    // term equals the sum of P's terms on S (end cap on).
    Wire(Vector3(0, 0, 0), Vector3(0, 0, 0.2), 0.001, 2);
    Wire(Vector3(0, 0, 0.2), Vector3(0.15, 0, 0.25), 0.002, 2);
    Wire(Vector3(0, 0, 0.2), Vector3(-0.1, 0.1, 0.3), 0.0015, 1);
    Connect(1);
    BoundaryCondition fill(&structure, 30);
    BoundaryCondition basis(&structure, 30);
    for (int s = 1; s <= structure.SegmentCount(); ++s) {
        fill.ComputeSegmentTerms(s);
        for (int i = 1; i <= fill.GetTermCount(); ++i) {
            const BasisTermCSC& term = fill.GetTerm(i);
            basis.ComputeBasisFunction(term.SegmentNumber(), 1);
            double a = 0.0, b = 0.0, c = 0.0;
            for (int k = 1; k <= basis.GetTermCount(); ++k) {
                const BasisTermCSC& part = basis.GetTerm(k);
                if (part.SegmentNumber() != s) continue;
                a += part.a;
                b += part.b;
                c += part.c;
            }
            const double scale = std::fabs(a) + std::fabs(b) + std::fabs(c);
            EXPECT_NEAR(term.a, a, 1e-14 * scale) << "S " << s << " P " << term.SegmentNumber();
            EXPECT_NEAR(term.b, b, 1e-14 * scale) << "S " << s << " P " << term.SegmentNumber();
            EXPECT_NEAR(term.c, c, 1e-14 * scale) << "S " << s << " P " << term.SegmentNumber();
        }
    }
}

TEST_F(BasisTest, TwoCollinearSegmentsCarryBothBasisFunctionsInRingOrder) {
    Wire(Vector3(0, 0, 0), Vector3(0.2, 0, 0), 0.001, 2);
    Connect();
    BoundaryCondition basis(&structure, 30);
    basis.ComputeSegmentTerms(1);
    ASSERT_EQ(basis.GetTermCount(), 2);
    EXPECT_EQ(basis.GetTerm(1).SegmentNumber(), 2);
    EXPECT_EQ(basis.GetTerm(2).SegmentNumber(), 1);
    basis.ComputeSegmentTerms(2);
    ASSERT_EQ(basis.GetTermCount(), 2);
    EXPECT_EQ(basis.GetTerm(1).SegmentNumber(), 1);
    EXPECT_EQ(basis.GetTerm(2).SegmentNumber(), 2);
}

TEST_F(BasisTest, ShortSegmentsTakeTheSeriesOfOneMinusCosine) {
    // Below pi L = 0.015 the series replaces 1 - cos(2 pi L); continuity
    // holds on both sides of the switch.
    Wire(Vector3(0, 0, 0), Vector3(0.0047, 0, 0), 0.0001);
    Wire(Vector3(0.0047, 0, 0), Vector3(0.0097, 0, 0), 0.0001);
    Connect();
    ExpectContinuity({{{1, 2}, {2, 1}}}, {{1, 1}, {2, 2}});
}

TEST_F(BasisTest, SourceBasisFunctionTreatsEnd1AsFreeAndRestoresIt) {
    Wire(Vector3(0, 0, 0), Vector3(0.2, 0, 0), 0.001, 2);
    Connect();
    BoundaryCondition basis(&structure, 30);
    basis.ComputeSourceBasisFunction(2);
    EXPECT_EQ(structure.GetConnections()->End1(2), 1);
    ASSERT_EQ(basis.GetTermCount(), 1);
    const BasisTermCSC* own = basis.GetBoundaryCondition(2);
    ASSERT_NE(own, nullptr);
    EXPECT_NEAR(own->Value(0.05), 0.0, 1e-14);
    EXPECT_NEAR(own->Value(-0.05), 0.0, 1e-14);
    EXPECT_EQ(test::FatalText([&] { basis.GetBoundaryCondition(1); }),
              "BoundaryCondition : Requested GetBoundaryCondition For Illegal Segment");
}

TEST_F(BasisTest, BrokenRingsAreFatalErrors) {
    Wire(Vector3(0, 0, 0), Vector3(0.3, 0, 0), 0.001, 3);
    Connect();
    BoundaryCondition basis(&structure, 30);
    SegmentConnections& connections = *structure.GetConnections();
    // Segment 2 names segment 1 at end 1, but segment 1's end 2 is free.
    connections.SetEnd2(1, 0);
    EXPECT_EQ(test::FatalText([&] { basis.ComputeBasisFunction(2, 0); }),
              "BoundaryCondition : Segment connection error for segment");
    // A ring that never returns: 2 -> 3 -> 2 -> ... without segment 1.
    connections.SetEnd2(1, 2);
    connections.SetEnd1(2, 3);
    connections.SetEnd2(3, 2);
    EXPECT_EQ(test::FatalText([&] { basis.ComputeBasisFunction(1, 0); }),
              "BoundaryCondition : Junction ring of segment 1 does not close");
}

TEST(BasisTermTest, ValueAndPrint) {
    BasisTermCSC term;
    EXPECT_EQ(term.SegmentNumber(), 0);
    EXPECT_EQ(term.Value(0.3), 0.0);
    term.a = 1.0;
    term.b = 2.0;
    term.c = -0.5;
    // 1 + 2 sin(pi/2) - 0.5 cos(pi/2).
    EXPECT_NEAR(term.Value(0.25), 3.0, 4e-15);
    EXPECT_EQ(test::Captured([&](std::FILE* file) { term.Print(file); }),
              "A = 1.000000\nB = 2.000000\nC = -0.500000\n\n");
}

}  // namespace
}  // namespace orvo
