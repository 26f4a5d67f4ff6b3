// The segment structure: numbering, the search by tag and by point, and the
// connection search with junction averaging and ground contacts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NECSeg.h"
#include "SegStructure.h"
#include "SegmentEndIndex.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::AddWire;
using test::CapturedOutput;
using test::ExpectNear;
using test::FatalMessage;

// The connection values of end 1 and end 2 of every segment, in order.
std::vector<int> Connections(const SegStructure& structure) {
    std::vector<int> values;
    for (int i = 1; i <= structure.SegmentCount(); ++i) {
        values.push_back(structure.GetConnections()->End1(i));
        values.push_back(structure.GetConnections()->End2(i));
    }
    return values;
}

TEST(ConnectTest, WireRunsOnAndReversedSegmentsJoinWithMinus) {
    SegStructure structure;
    AddWire(structure, 1, 3, Vector3(0.0, 0.0, 0.0), Vector3(3.0, 0.0, 0.0), 0.01);
    // Segment 4 points back at the wire's far end: end 2 meets end 2.
    AddWire(structure, 2, 1, Vector3(3.0, 2.0, 0.0), Vector3(3.0, 0.0, 0.0), 0.01);
    structure.NumberSegments();
    structure.Connect(0);
    EXPECT_EQ(Connections(structure), (std::vector<int>{0, 2, 1, 3, 2, -4, 0, -3}));
    EXPECT_EQ(structure.GetConnections()->End1Type(1), SegmentConnections::kFree);
    EXPECT_EQ(structure.GetConnections()->End2Type(3), SegmentConnections::kJoined);
}

TEST(ConnectTest, ThreeWireJunctionEndsMoveToTheirMeanPoint) {
    // Three 1 m wires whose first ends lie up to 0.00057 m apart (tolerance
    // 0.001 m): the ring -1 -2 -3 closes and all three ends move to the mean.
    SegStructure structure;
    AddWire(structure, 1, 1, Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0), 0.001);
    AddWire(structure, 2, 1, Vector3(0.0, 0.0004, 0.0), Vector3(0.0, 1.0, 0.0), 0.001);
    AddWire(structure, 3, 1, Vector3(0.0, 0.0, 0.0004), Vector3(0.0, 0.0, 1.0), 0.001);
    structure.NumberSegments();
    structure.Connect(0);
    EXPECT_EQ(Connections(structure), (std::vector<int>{-2, 0, -3, 0, -1, 0}));
    const Vector3 mean(0.0, 0.0004 / 3.0, 0.0004 / 3.0);
    // A few roundings.
    for (int i = 1; i <= 3; ++i) ExpectNear(mean, structure.GetSegment(i)->GetEnd1(), 1e-18);
    // The centre follows the moved end (at 299.7925 MHz one metre is one wavelength).
    ExpectNear((mean + Vector3(1.0, 0.0, 0.0)) * 0.5, structure.GetSegment(1)->GetCentre(), 4e-15);
}

// The connection of each end is the first segment after it in numbering
// order (i+1..N, then 1..i-1) with an end within a thousandth of the
// searching segment's length, end 1 before end 2: at a node of four ends,
// in a junction of ends up to the tolerance apart (some within the longer
// segments' tolerance only), among ends that share a coordinate. Checked
// against that rule applied pair by pair.
// The structure lies along x, y and z in turn, as the search sorts the ends
// along each.
TEST(ConnectTest, EachEndJoinsTheFirstSegmentInOrderWithAnEndWithinTolerance) {
    for (const char axis : {'x', 'y', 'z'}) {
        SegStructure structure;
        // A wire grid of 4 x 4 cells: four ends at every inner node.
        const auto place = [&](double a, double b, double c) {
            return axis == 'x' ? Vector3(a, b, c) : axis == 'y' ? Vector3(b, a, c) : Vector3(c, b, a);
        };
        int tag = 0;
        for (int k = 0; k <= 4; ++k) {
            AddWire(structure, ++tag, 4, place(0.0, k, 0.0), place(4.0, k, 0.0), 0.001);
            AddWire(structure, ++tag, 4, place(k, 0.0, 0.0), place(k, 4.0, 0.0), 0.001);
        }
        // A junction of long and short wires whose ends lie 0 to 0.0009 m
        // apart, and a vertical chain whose ends share both horizontal
        // coordinates.
        const double offsets[] = {0.0, 0.0004, 0.0009, 0.0002, 0.00035};
        const double lengths[] = {1.0, 0.3, 1.0, 0.5, 2.0};
        for (int k = 0; k < 5; ++k) {
            const Vector3 hub = place(8.0 + offsets[k], 1.0, offsets[4 - k]);
            AddWire(structure, ++tag, 1, hub, hub + Vector3(0.3 * k, lengths[k], 0.2), 0.001);
        }
        AddWire(structure, ++tag, 3, place(6.0, 6.0, 0.0), place(6.0, 6.0, 3.0), 0.001);
        structure.NumberSegments();
        const int count = structure.SegmentCount();
        std::vector<int> expected;
        for (int i = 1; i <= count; ++i) {
            const NECSeg& segment = *structure.GetSegment(i);
            const double tolerance = 0.001 * segment.GetEnd1().Distance(segment.GetEnd2());
            for (int end = 1; end <= 2; ++end) {
                const Vector3 point = end == 1 ? segment.GetEnd1() : segment.GetEnd2();
                int connection = 0;
                for (int step = 1; step < count && connection == 0; ++step) {
                    const int j = (i - 1 + step) % count + 1;
                    const NECSeg& other = *structure.GetSegment(j);
                    if (point.Distance(other.GetEnd1()) <= tolerance) {
                        connection = end == 1 ? -j : j;
                    } else if (point.Distance(other.GetEnd2()) <= tolerance) {
                        connection = end == 1 ? j : -j;
                    }
                }
                expected.push_back(connection);
            }
        }
        structure.Connect(0);
        EXPECT_EQ(Connections(structure), expected) << "along " << axis;
    }
}

// A straight wire of 1000 segments along x, y, z and a diagonal: the search
// from each end looks at the segments beside it (its own and the next, each
// once or twice), not along the whole wire.
TEST(SegmentEndIndexTest, SearchLooksAtNeighboursOnlyOnEveryAxis) {
    for (const Vector3& direction :
         {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0.6, 0, 0.8)}) {
        SegStructure structure;
        AddWire(structure, 1, 1000, Vector3(0.0, 0.0, 5e-6), Vector3(0.0, 0.0, 5e-6) + direction * 10.0,
                0.001);
        structure.NumberSegments();
        for (const int groundFlag : {0, 1}) {
            const SegmentEndIndex index(structure, groundFlag);
            int most = 0;
            for (int i = 1; i <= structure.SegmentCount(); ++i) {
                int visits = 0;
                index.ForEachNear(structure.GetSegment(i)->GetEnd2(), 1e-5, [&](int) { ++visits; });
                most = std::max(most, visits);
            }
            EXPECT_LE(most, 4) << direction.x << " " << direction.z << " ground " << groundFlag;
            EXPECT_GE(most, 2);
        }
    }
}

TEST(ConnectTest, ToleranceIsAThousandthOfTheSearchingSegment) {
    // Ends 0.0005 m apart: the 1 m segment finds the 0.1 m one, not the other
    // way round; the broken ring is left where it is.
    SegStructure structure;
    AddWire(structure, 1, 1, Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0), 0.001);
    AddWire(structure, 2, 1, Vector3(1.0005, 0.0, 0.0), Vector3(1.1005, 0.0, 0.0), 0.001);
    structure.NumberSegments();
    structure.Connect(0);
    EXPECT_EQ(Connections(structure), (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(structure.GetSegment(1)->GetEnd2().x, 1.0);
    EXPECT_EQ(structure.GetSegment(2)->GetEnd1().x, 1.0005);
}

TEST(ConnectTest, EndNearTheGroundIsPutOnItAndJoinedToItsImage) {
    SegStructure structure;
    AddWire(structure, 1, 2, Vector3(0.0, 0.0, 0.0005), Vector3(0.0, 0.0, 2.0005), 0.001);
    structure.NumberSegments();
    structure.Connect(1);
    EXPECT_EQ(Connections(structure), (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(structure.GetConnections()->End1Type(1), SegmentConnections::kOwnImage);
    EXPECT_EQ(structure.GetSegment(1)->GetEnd1().z, 0.0);
}

TEST(ConnectTest, GroundContactFaults) {
    struct Case {
        Vector3 end1, end2;
        int flag;
        const char* message;
    };
    const Case cases[] = {
        {Vector3(0, 0, 0), Vector3(1, 0, 0), 1,
         "SegStructure : Segment 1 lies in the ground plane"},
        {Vector3(0, 0, -0.1), Vector3(0, 0, 1), -1,
         "SegStructure : Segment 1 extends below ground"},
        {Vector3(0, 0, 1), Vector3(0, 0, -0.1), 1, "SegStructure : Segment 1 extends below ground"},
        // A negative flag tests only end 1 below ground.
        {Vector3(0, 0, 1), Vector3(0, 0, -0.1), -1, "no error"},
        // Without a flag there is no ground.
        {Vector3(0, 0, -1), Vector3(1, 0, -1), 0, "no error"},
    };
    for (const Case& c : cases) {
        SegStructure structure;
        AddWire(structure, 1, 1, c.end1, c.end2, 0.001);
        structure.NumberSegments();
        EXPECT_EQ(FatalMessage([&] { structure.Connect(c.flag); }), c.message);
    }
}

TEST(ConnectTest, SymmetricCellOverGround) {
    struct Case {
        int x, y, z;
        int groundFlag;
        int cellSize;
        int flag;
    };
    // A cell of one segment standing on the xy plane; over ground the flag -1
    // tests only end 1 below ground, so the mirror images in z are allowed.
    const Case cases[] = {
        {0, 0, 1, -1, 2, 0},  // the xy image is no symmetry over ground: one cell
        {0, 0, 1, 0, 1, 2},   // no ground: 2 cells
        {1, 1, 0, -1, 1, 1},  // X and Y images stay symmetric
        {1, 1, 1, -1, 2, 2},  // 8 cells over ground become 4 of 2
    };
    for (const Case& c : cases) {
        SegStructure structure;
        AddWire(structure, 1, 1, Vector3(1.0, 2.0, 0.0), Vector3(2.0, 3.0, 1.0), 0.01);
        CapturedOutput output;
        structure.Reflect(c.x, c.y, c.z, 0);
        structure.NumberSegments();
        EXPECT_EQ(structure.CellSize(), 1);
        structure.Connect(c.groundFlag);
        EXPECT_EQ(structure.CellSize(), c.cellSize);
        EXPECT_EQ(structure.SymmetryFlag(), c.flag);
    }
}

TEST(NumberSegmentsTest, NumbersInListOrderAndRecordsTheCell) {
    SegStructure structure;
    AddWire(structure, 1, 3, Vector3(1.0, 1.0, 1.0), Vector3(1.0, 1.0, 4.0), 0.01);
    CapturedOutput output;
    structure.Rotate(4, 1);
    structure.NumberSegments();
    EXPECT_EQ(structure.SegmentCount(), 12);
    EXPECT_EQ(structure.CellSize(), 3);
    EXPECT_EQ(structure.SymmetryFlag(), -1);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(structure.GetSegment(i)->GetNumber(), i);
}

TEST(FindSegmentTest, ByTagPositionAndAbsoluteNumber) {
    SegStructure structure;
    AddWire(structure, 5, 1, Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0), 0.01);
    AddWire(structure, 7, 2, Vector3(0.0, 1.0, 0.0), Vector3(2.0, 1.0, 0.0), 0.01);
    structure.NumberSegments();
    struct Case {
        int tag, position;
        int index;
        const char* message;
    };
    const Case cases[] = {
        {7, 2, 3, "no error"},
        {7, 1, 2, "no error"},
        {5, 1, 1, "no error"},
        {0, 3, 3, "no error"},
        {5, 2, 0,
         "SegStructure : No Segment has a tag of 5 at position 2: the tag has 1 segments on card "
         "NO. 9 EX"},
        {6, 1, 0, "SegStructure : No Segment has a tag of 6 on card NO. 9 EX"},
        {0, 4, 0,
         "SegStructure : Segment 4 does not exist: the structure has 3 segments on card NO. 9 EX"},
        {7, 0, 0,
         "SegStructure : Check data, parameter specifying a segment position in a group of equal "
         "tags must not be zero on card NO. 9 EX"},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(
            FatalMessage([&] { index = structure.FindSegment(c.tag, c.position, "NO. 9 EX"); }),
            c.message);
        if (index != -1) {
            EXPECT_EQ(index, c.index);
        }
    }
}

TEST(FindSegmentTest, EmptyStructureHasNoSegmentToName) {
    SegStructure structure;
    EXPECT_EQ(FatalMessage([&] { structure.FindSegment(0, 1, ""); }),
              "SegStructure : Segment 1 does not exist: the structure has 0 segments");
    EXPECT_EQ(FatalMessage([&] { structure.FindSegment(2, 1, ""); }),
              "SegStructure : No Segment has a tag of 2");
}

TEST(FindSegmentAtTest, LowestSegmentWhoseWireHoldsThePoint) {
    SegStructure structure;
    AddWire(structure, 1, 4, Vector3(0.0, 0.0, 0.0), Vector3(4.0, 0.0, 0.0), 0.01);
    EXPECT_EQ(structure.FindSegmentAt(Vector3(2.5, 0.005, 0.0)), 3);
    // The shared end of segments 2 and 3 belongs to the lower one.
    EXPECT_EQ(structure.FindSegmentAt(Vector3(2.0, 0.0, 0.0)), 2);
    EXPECT_EQ(structure.FindSegmentAt(Vector3(2.5, 0.01, 0.0)), 0);
    EXPECT_EQ(structure.FindSegmentAt(Vector3(5.0, 0.0, 0.0)), 0);
}

}  // namespace
}  // namespace orvo
