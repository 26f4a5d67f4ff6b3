// The wire structure: the loads of the LD cards on symmetric cells, their
// release, and the print blocks (symmetry, multiple wire junctions,
// segmentation, loading, networks) of small fixtures, every number worked
// out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Load.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "Network.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::AddWire;
using test::CapturedOutput;
using test::CountedLoad;
using test::FatalMessage;

// Used only for the equal angles between spokes in AddSpokes.
constexpr double kPi = 3.14159265358979323846;

// Ends with a line break, so a test appends either the junction rows or " NONE", which has no line
// break of its own.
const char* const kJunctionHeader =
    "\n\n        - MULTIPLE WIRE JUNCTIONS -\nJUNCTION    SEGMENTS  (- FOR END 1, + FOR END 2)\n";
// Follows directly after " NONE" in the segmentation block, so the first of its four line breaks
// ends that line and the other three leave blank lines.
const char* const kSegmentationHeader =
    "\n\n\n\n                                - - - - SEGMENTATION DATA - - - -\n\n"
    "                                       COORDINATES IN METERS\n\n"
    "                        I+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I\n\n\n"
    " SEG.   COORDINATES OF SEG. CENTER     SEG.     ORIENTATION ANGLES    WIRE    CONNECTION "
    "DATA   TAG\n"
    " NO.       X         Y         Z       LENGTH     ALPHA     BETA      RADIUS    I-   I    "
    "I+    NO.\n";
// Heads the loading block in both outcomes: the tests expect it before the column header and also
// before the "not loaded" message.
const char* const kLoadingTitle =
    "\n\n\n                              - - - STRUCTURE IMPEDANCE LOADING - - -\n";
// Belongs to the structure's loaded mark, not to its rows: it is still expected after ClearLoads
// has left nothing to list.
const char* const kLoadingHeader =
    "\n\n      LOCATION          RESISTANCE   INDUCTANCE  CAPACITANCE       IMPEDANCE (OHMS)     "
    "CONDUCTIVITY    TYPE\n   ITAG FROM THRU          OHMS        HENRYS       FARADS        "
    "REAL      IMAGINARY    MHOS/METER\n\n";

// Numbers and connects the structure as the first solution does.
void Finish(NECSegST& structure, int groundFlag = 0) {
    // Numbers run from 1 in the order the wires were added, and the expected rows of the tests
    // rely on that order.
    structure.NumberSegments();
    structure.Connect(groundFlag);
}

// Covers the orientation columns for a vertical, a horizontal and a downward wire, and the
// connection columns: 0 stands for a free end, so segments 1 and 2 name each other while 3 and 4
// name nobody.
TEST(PrintSegmentationTest, DipoleHorizontalAndDownwardSegments) {
    NECSegST structure;
    // Two segments share the 1 m from z = -0.5 to 0.5, so each is 0.5 long with its centre at
    // -0.25 or 0.25.
    AddWire(structure, 1, 2, Vector3(0.0, 0.0, -0.5), Vector3(0.0, 0.0, 0.5), 0.001);
    AddWire(structure, 2, 1, Vector3(1.0, 0.0, 0.0), Vector3(1.0, 1.0, 0.0), 0.001);
    AddWire(structure, 3, 1, Vector3(2.0, 0.0, 1.0), Vector3(2.0, 0.0, 0.0), 0.001);
    Finish(structure);
    // Starts capturing only now, after the structure is built, so the compared text holds the
    // print block alone.
    CapturedOutput output;
    structure.PrintSegmentation();
    // Along y: elevation 0, azimuth 90. Pointing down: within 0.001 degrees
    // of vertical, printed as 90 and 0 like one pointing up.
    EXPECT_EQ(output.Text(),
              std::string("\n    TOTAL SEGMENTS USED=    4     NO. SEG. IN A SYMMETRIC CELL=    4"
                          "     SYMMETRY FLAG=  0\n") +
                  kJunctionHeader + " NONE" + kSegmentationHeader +
                  "    1   0.00000   0.00000  -0.25000   0.50000   90.00000   0.00000   0.00100"
                  "     0    1    2      1\n"
                  "    2   0.00000   0.00000   0.25000   0.50000   90.00000   0.00000   0.00100"
                  "     1    2    0      1\n"
                  "    3   1.00000   0.50000   0.00000   1.00000    0.00000  90.00000   0.00100"
                  "     0    3    0      2\n"
                  "    4   2.00000   0.00000   0.50000   1.00000   90.00000   0.00000   0.00100"
                  "     0    4    0      3\n"
                  "\n\n\n\n\n\n");
}

// Checks both angles at once on a wire where neither is 0 or 90. Only the segment's row is
// searched for, as the text around it is covered by the test above.
TEST(PrintSegmentationTest, SegmentAtFortyFiveDegrees) {
    // From (0, 0, 0) to (1, 1, sqrt 2): elevation 45, azimuth 45.
    NECSegST structure;
    // The length is sqrt(1 + 1 + 2) = 2 and the centre is (0.5, 0.5, 0.70711). The rise, sqrt 2,
    // equals the horizontal run, sqrt 2, which gives the elevation of 45 degrees.
    AddWire(structure, 1, 1, Vector3(0.0, 0.0, 0.0), Vector3(1.0, 1.0, std::sqrt(2.0)), 0.01);
    Finish(structure);
    CapturedOutput output;
    structure.PrintSegmentation();
    EXPECT_NE(
        output.Text().find("    1   0.50000   0.50000   0.70711   2.00000   45.00000  45.00000"
                           "   0.01000     0    1    0      1\n"),
        std::string::npos);
}

// Three or more ends at one point make a junction row.
void AddSpokes(NECSegST& structure, int count) {
    // Every spoke starts at the origin, so they all meet there with end 1 and appear with a minus
    // sign. With one segment each, spoke k becomes segment k + 1, provided the spokes are the
    // first wires added.
    for (int k = 0; k < count; ++k) {
        // Three spokes lie at 0, 120 and 240 degrees. The outer ends stay apart (about 0.25 m
        // between neighbours for 25 spokes), so the origin is the only junction.
        const double angle = 2.0 * kPi * k / count;
        AddWire(structure, k + 1, 1, Vector3(0.0, 0.0, 0.0),
                Vector3(std::cos(angle), std::sin(angle), 0.0), 0.001);
    }
}

// Expects a single row: the spokes take segments 1 to 3, and the extra wire takes 4 and 5. The
// point inside that wire joins just two ends, one short of a junction row.
TEST(PrintSymmetryTest, JunctionOfThreeWires) {
    NECSegST structure;
    AddSpokes(structure, 3);
    // A two-segment wire elsewhere joins no junction.
    AddWire(structure, 9, 2, Vector3(5.0, 0.0, 0.0), Vector3(6.0, 0.0, 0.0), 0.001);
    Finish(structure);
    CapturedOutput output;
    structure.PrintSymmetry();
    EXPECT_EQ(output.Text(),
              std::string("\n    TOTAL SEGMENTS USED=    5     NO. SEG. IN A SYMMETRIC CELL=    5"
                          "     SYMMETRY FLAG=  0\n") +
                  kJunctionHeader + "    1        -1   -2   -3\n");
}

// Checks how a junction row too long for one line is laid out; 25 ends are enough to reach the
// wrapped part.
TEST(PrintSymmetryTest, JunctionOfTwentyFiveEndsBreaksAfterTheTwentieth) {
    NECSegST structure;
    AddSpokes(structure, 25);
    Finish(structure);
    CapturedOutput output;
    structure.PrintSymmetry();
    std::string row = "    1     ";
    // Number and sign together fill five characters, so the padding shrinks by one blank from
    // segment 10 on.
    for (int s = 1; s <= 20; ++s)
        row += s < 10 ? "   -" + std::to_string(s) : "  -" + std::to_string(s);
    // From the twenty-first end on, a line break and an indent follow each number: 21 still stands
    // on the first line, 22 to 25 each get their own, and the last indent is left empty before the
    // closing line break.
    for (int s = 21; s <= 25; ++s) row += "  -" + std::to_string(s) + "\n           ";
    row += "\n";
    const std::string text = output.Text();
    // Takes the text from the start of the row to its very end, so anything printed after the row
    // would fail the test too.
    EXPECT_EQ(text.substr(text.find("    1     ")), row);
}

// Builds each symmetry from a single segment, so the cell size stays 1 and the total shows the
// number of images directly.
TEST(PrintSymmetryTest, PlanesAndRotations) {
    struct Case {
        int x, y, z, rotations;
        std::string lines;
    };
    // Each plane doubles the structure: three planes give 2 * 2 * 2 = 8 segments, two give 4, one
    // gives 2, while six-fold rotation gives 6. In these cases the flag is 2 when the Z plane
    // takes part, 1 for X and Y alone, and -1 for rotation.
    const Case cases[] = {
        {1, 1, 1, 0,
         "\n    TOTAL SEGMENTS USED=    8     NO. SEG. IN A SYMMETRIC CELL=    1     SYMMETRY "
         "FLAG=  2\nSTRUCTURE HAS 3 PLANES OF SYMMETRY\n\n"},
        {1, 1, 0, 0,
         "\n    TOTAL SEGMENTS USED=    4     NO. SEG. IN A SYMMETRIC CELL=    1     SYMMETRY "
         "FLAG=  1\nSTRUCTURE HAS 2 PLANES OF SYMMETRY\n\n"},
        {0, 0, 1, 0,
         "\n    TOTAL SEGMENTS USED=    2     NO. SEG. IN A SYMMETRIC CELL=    1     SYMMETRY "
         "FLAG=  2\nSTRUCTURE HAS 1 PLANES OF SYMMETRY\n\n"},
        {0, 0, 0, 6,
         "\n    TOTAL SEGMENTS USED=    6     NO. SEG. IN A SYMMETRIC CELL=    1     SYMMETRY "
         "FLAG= -1\nSTRUCTURE HAS   6 FOLD ROTATIONAL SYMMETRY\n\n"},
    };
    for (const Case& c : cases) {
        NECSegST structure;
        // All coordinates are positive, so the wire touches none of the planes and its images stay
        // separate segments. That is why the junction list is expected to be " NONE".
        AddWire(structure, 1, 1, Vector3(1.0, 2.0, 3.0), Vector3(2.0, 3.0, 4.0), 0.001);
        CapturedOutput output;
        if (c.rotations > 0) {
            structure.Rotate(c.rotations, 0);
        } else {
            structure.Reflect(c.x, c.y, c.z, 0);
        }
        Finish(structure);
        // Reading the capture also empties it. This drops whatever the building steps printed,
        // leaving only PrintSymmetry's text for the comparison.
        output.Text();
        structure.PrintSymmetry();
        EXPECT_EQ(output.Text(), c.lines + kJunctionHeader + " NONE");
    }
}

// A cell of 10 segments (tag 1: 1-5, tag 2: 6-10) reflected in the X and Y
// planes with tag increment 100: 4 cells, 40 segments.
class SymmetricLoadTest : public ::testing::Test {
protected:
    // Both wires must be added before Reflect, which turns everything present into cell 1 and
    // appends the images behind it.
    void SetUp() override {
        AddWire(structure_, 1, 5, Vector3(1.0, 1.0, 1.0), Vector3(1.0, 1.0, 6.0), 0.001);
        AddWire(structure_, 2, 5, Vector3(1.0, 2.0, 1.0), Vector3(3.0, 2.0, 1.0), 0.001);
        // Keeps the output of reflecting and connecting out of the test log; the capture ends with
        // SetUp, so a test can start its own.
        CapturedOutput output;
        structure_.Reflect(1, 1, 0, 100);
        Finish(structure_);
    }

    // The segments that hold a list load.
    std::vector<int> ListLoaded() const {
        std::vector<int> loaded;
        // Segment numbers start at 1, so the loop includes SegmentCount itself.
        for (int i = 1; i <= structure_.SegmentCount(); ++i) {
            if (structure_.GetSegment(i)->LoadCount() > 0) loaded.push_back(i);
        }
        return loaded;
    }

    // The cells follow one another: segment i of cell 1 has its images at i + 10, i + 20 and i +
    // 30.
    NECSegST structure_;
};

TEST_F(SymmetricLoadTest, LoadOnCellOneReachesEveryImage) {
    ASSERT_EQ(structure_.SegmentCount(), 40);
    ASSERT_EQ(structure_.CellSize(), 10);
    // The range counts within the tag: the second and third segments of tag 1 are 2 and 3, and
    // their images are 12, 13, 22, 23, 32 and 33.
    structure_.AddLoad(std::make_unique<SeriesLoad>(1, 2, 3, 5.0, 0.0, 0.0), 1, 2, 3, "NO. 1 LD");
    EXPECT_EQ(ListLoaded(), (std::vector<int>{2, 3, 12, 13, 22, 23, 32, 33}));
    // Tag 0 with a range counts from the start of cell 1.
    structure_.AddLoad(std::make_unique<SeriesLoad>(0, 9, 10, 5.0, 0.0, 0.0), 0, 9, 10, "NO. 2 LD");
    // The second load adds 9 and 10 with their images 19, 20, 29, 30, 39 and 40; the segments of
    // the first load remain in the list.
    EXPECT_EQ(ListLoaded(),
              (std::vector<int>{2, 3, 9, 10, 12, 13, 19, 20, 22, 23, 29, 30, 32, 33, 39, 40}));
}

// One load object serves segments 1 and 2 of all four cells, so it must be printed once and
// destroyed once, not once per segment.
TEST_F(SymmetricLoadTest, ConductivityOnTagZeroRange) {
    int destroyed = 0;
    structure_.SetWireConductivity(std::make_unique<CountedLoad>(&destroyed), 0, 1, 2, "NO. 1 LD");
    CapturedOutput output;
    structure_.PrintLoading();
    // Shared by 8 segments, printed once.
    const std::string text = output.Text();
    // Equal first and last positions mean the text does not occur twice.
    EXPECT_EQ(text.find("FIXED IMPEDANCE"), text.rfind("FIXED IMPEDANCE"));
    structure_.ClearLoads();
    EXPECT_EQ(destroyed, 1);
}

// Ranges are checked against cell 1, not against the whole structure, and a refused load must
// still be freed. The fixture is shared by all cases, so a refusal must also leave the structure
// usable for the next one.
TEST_F(SymmetricLoadTest, BadRangesAreFatalNamingTheCard) {
    struct Case {
        int kind;  // 0 list, 5 conductivity, 6 coating
        int tag, first, last;
        const char* message;
    };
    // Segments 11, 12 and 40 exist among the 40 but lie outside the cell of 10, so they are
    // refused. Likewise tag 101 is carried by an image (1 + 100), yet no segment of cell 1 has it:
    // fatal for a list load, but simply an empty choice for the conductivity.
    const Case cases[] = {
        {0, 101, 1, 1, "NECSegST : Loading error : no segment has a tag of 101 on card NO. 7 LD"},
        {0, 0, 11, 12, "NECSegST : Trying to load segments that do not exist on card NO. 7 LD"},
        {0, 0, 0, 3,
         "NECSegST : Loading may not be added to elements in the NGF section on card NO. 7 LD"},
        {5, 0, 11, 12, "NECSegST : Adding load to segments not in structure on card NO. 7 LD"},
        {6, 0, 40, 40, "NECSegST : Adding load to segments not in structure on card NO. 7 LD"},
        // Taking no segment is no error for the conductivity and the coating.
        {5, 101, 1, 1, "no error"},
    };
    for (const Case& c : cases) {
        int destroyed = 0;
        auto load = std::make_unique<CountedLoad>(&destroyed);
        // FatalMessage gives "no error" when the call returns normally, so the accepted case fits
        // the same table.
        EXPECT_EQ(FatalMessage([&] {
                      if (c.kind == 0) {
                          // Ownership passes into the call, so the structure has to destroy the
                          // load even when it stops with a fatal error.
                          structure_.AddLoad(std::move(load), c.tag, c.first, c.last, "NO. 7 LD");
                      } else if (c.kind == 5) {
                          structure_.SetWireConductivity(std::move(load), c.tag, c.first, c.last,
                                                         "NO. 7 LD");
                      } else {
                          structure_.SetCoating(std::move(load), c.tag, c.first, c.last,
                                                "NO. 7 LD");
                      }
                  }),
                  c.message);
        // The refused load is not leaked, and no segment holds it.
        EXPECT_EQ(destroyed, 1) << c.message;
        EXPECT_TRUE(ListLoaded().empty());
    }
}

// A structure that never had a load gets the message in place of the column header; compare the
// cleared structure in ClearingReleasesEveryKindOfLoad.
TEST(LoadingTest, NotLoaded) {
    NECSegST structure;
    AddWire(structure, 1, 2, Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 1.0), 0.001);
    Finish(structure);
    CapturedOutput output;
    structure.PrintLoading();
    EXPECT_EQ(output.Text(),
              std::string(kLoadingTitle) +
                  "\n                                  THIS STRUCTURE IS NOT LOADED\n");
}

TEST(LoadingTest, SharedLoadPrintsOnceAndDoubleLoadsAreNoted) {
    NECSegST structure;
    AddWire(structure, 1, 3, Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 3.0), 0.001);
    Finish(structure);
    // The constructor takes the capacitance before the inductance, while the printed row shows
    // them the other way round: 3e-12 is in farads and 2e-6 in henrys.
    structure.AddLoad(std::make_unique<SeriesLoad>(1, 1, 3, 10.0, 3e-12, 2e-6), 1, 1, 3, "");
    // Segment 2 now holds both loads, which is what brings up the note about segments loaded
    // twice.
    structure.AddLoad(std::make_unique<FixedImpedanceLoad>(1, 2, 2, 50.0, -25.0), 1, 2, 2, "");
    CapturedOutput output;
    structure.PrintLoading();
    // The blanks stand in for the impedance and conductivity columns, which a series load leaves
    // empty; the fixed impedance below leaves the first three columns empty instead.
    const std::string series = "      1    1    3       1.000E+01    2.000E-06    3.000E-12" +
                               std::string(43, ' ') + "SERIES\n\n";
    const std::string fixed = "      1    2    2" + std::string(43, ' ') +
                              "    5.000E+01   -2.500E+01" + std::string(16, ' ') +
                              "FIXED IMPEDANCE\n\n";
    // Expected once, after all the rows, and not beside the load concerned.
    const std::string note =
        "         NOTE, SOME OF THE ABOVE SEGMENTS HAVE BEEN LOADED TWICE - IMPEDANCES \n";
    EXPECT_EQ(output.Text(),
              std::string(kLoadingTitle) + kLoadingHeader + series + fixed + note + "\n\n");
    // The marks were reset: the block prints the same again.
    structure.PrintLoading();
    // The earlier reading emptied the capture, so this holds the second printing alone.
    EXPECT_EQ(output.Text(),
              std::string(kLoadingTitle) + kLoadingHeader + series + fixed + note + "\n\n");
}

// Counts destructions to show that each load is freed exactly once, when its last segment lets go
// of it, for list, conductivity and coating loads alike.
TEST(LoadingTest, ClearingReleasesEveryKindOfLoad) {
    NECSegST structure;
    AddWire(structure, 1, 4, Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 4.0), 0.001);
    Finish(structure);
    int destroyed = 0;
    structure.AddLoad(std::make_unique<CountedLoad>(&destroyed), 1, 1, 2, "");
    // Tag 0 with the range 0 to 0 takes the whole structure, so the later conductivity load
    // displaces this one from all four segments.
    structure.SetWireConductivity(std::make_unique<CountedLoad>(&destroyed), 0, 0, 0, "");
    structure.SetCoating(std::make_unique<CountedLoad>(&destroyed), 1, 3, 4, "");
    // A second conductivity load replaces the first on the segments it takes.
    structure.SetWireConductivity(std::make_unique<CountedLoad>(&destroyed), 0, 0, 0, "");
    // The first conductivity load has lost its last holder and is gone; the list load, the coating
    // and the new conductivity load are still held.
    EXPECT_EQ(destroyed, 1);
    structure.ClearLoads();
    // The three remaining loads go as well: 1 + 3 = 4.
    EXPECT_EQ(destroyed, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(structure.GetSegment(i)->HasLoads());
    // The structure stays marked as loaded: the column header, no rows.
    CapturedOutput output;
    structure.PrintLoading();
    EXPECT_EQ(output.Text(), std::string(kLoadingTitle) + kLoadingHeader + "\n\n");
}

// Needs no segments, as the rows print the tags and segment numbers given to the networks. With no
// network, the block is left out entirely, title included.
TEST(NetworkDataTest, TwoPortAndTransmissionLineRows) {
    NECSegST structure;
    CapturedOutput output;
    structure.PrintNetworks();
    EXPECT_EQ(output.Text(), "");
    // Added first but printed last, because the rows are grouped by kind with the two-ports in
    // front. The negative impedance marks a crossed line: -50 prints as 5.000E+01 with the type
    // CROSSED.
    structure.AddNetwork(new TransmissionLine(2, 7, 3, 12, 1.5, -50.0, Complex(0.001, -0.002),
                                              Complex(0.0, 0.0), 1));
    // Four admittances go in but the row shows three: the two off-diagonal values are both -0.03
    // and appear once, under (ONE,TWO).
    structure.AddNetwork(new TwoPortNetwork(1, 4, 1, 5, Complex(0.01, 0.02), Complex(-0.03, 0.0),
                                            Complex(-0.03, 0.0), Complex(0.0, 0.5)));
    structure.PrintNetworks();
    EXPECT_EQ(
        output.Text(),
        std::string("\n\n\n                                           - - - NETWORK DATA - - -\n") +
            "\n     - FROM -    - TO -                          -  -  ADMITTANCE MATRIX ELEMENTS "
            "(MHOS)  -  -\n     TAG  SEG.   TAG  SEG.             (ONE,ONE)                   "
            "(ONE,TWO)                   (TWO,TWO)\n     NO.   NO.   NO.   NO.        REAL       "
            "   IMAG.         REAL          IMAG.         REAL          IMAG.\n" +
            "       1     4     1     5      1.00E-02      2.00E-02     -3.00E-02      0.00E+00"
            "      0.00E+00      5.00E-01 \n" +
            "\n     - FROM -    - TO -           TRANSMISSION LINE               -  -  SHUNT "
            "ADMITTANCES (MHOS)  -  -              LINE\n     TAG  SEG.   TAG  SEG.      "
            "IMPEDANCE      LENGTH            - END ONE -                 - END TWO -            "
            "TYPE\n     NO.   NO.   NO.   NO.         OHMS        METERS         REAL          "
            "IMAG.         REAL          IMAG.\n" +
            "       2     7     3    12      5.000E+01     1.500E+00     1.000E-03    -2.000E-03"
            "     0.000E+00     0.000E+00    CROSSED \n");
    // Unlike cleared loads, cleared networks leave no header behind: the next print is empty
    // again.
    structure.ClearNetworks();
    EXPECT_EQ(structure.GetNetworkCount(), 0);
    structure.PrintNetworks();
    EXPECT_EQ(output.Text(), "");
}

// Values within the limits are left blank and unmarked pairs get no row. Segments 1 and 2 also
// meet at z = 0.15, yet the junction report names only the duplicate pair 2 and 3.
TEST(CheckSegmentsTest, ReportsOnlyMarkedRows) {
    // At 299.7925 MHz the wavelength is 1 m. Segments 1 and 2: 0.15 m of
    // radius 0.001 (0.150 (W)); segment 3 lies on segment 2 with its ends
    // swapped (a duplicate).
    NECSegST structure;
    AddWire(structure, 1, 2, Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 0.3), 0.001);
    // Runs downward from 0.3 to 0.15, exactly over the upper half of wire 1, so the duplicate must
    // be found whichever way a segment points.
    AddWire(structure, 2, 1, Vector3(0.0, 0.0, 0.3), Vector3(0.0, 0.0, 0.15), 0.001);
    // The check is expected to work on numbered segments without Connect having run.
    structure.NumberSegments();
    CapturedOutput output;
    structure.CheckSegments(299.7925, 0);
    // Fills the length/radius and lambda/radius columns, whose values (0.15 / 0.001 = 150 and 1 /
    // 0.001 = 1000) carry no mark.
    const std::string blank18(18, ' ');
    EXPECT_EQ(output.Text(),
              std::string("\n\n\t--------------------------- SEGMENT REPORT "
                          "-----------------------------\n"
                          "\tTAG   NO.     length/lambda     length/radius     lambda/radius\n") +
                  "\t  1     1       0.150 (W)         " + blank18 + " \n" +
                  "\t  1     2       0.150 (W)         " + blank18 + " \n" +
                  "\t  2     3       0.150 (W)         " + blank18 + " \n" +
                  "\n\n\t--------------------------- JUNCTION REPORT "
                  "-----------------------------\n"
                  "\tTAG   NO.  TAG  NO.  length/length   radius/radius      length/radius\n" +
                  "\t  1     2    2    3    Duplicate segments (E)\n" +
                  "\n\n\t--------------------------- SPACING REPORT "
                  "-----------------------------\n"
                  "\tTAG   NO.  TAG  NO.  match  wires cross  overlap  near hit   wire ends\n" +
                  "\t  1     2    2    3  Second segment contained within first (E)\n" + "\n\n");
}

}  // namespace
}  // namespace orvo
