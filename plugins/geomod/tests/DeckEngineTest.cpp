// Decks written card by card with the card file and solved by the engine:
// its print-out must show the values written, to its printed digits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DeckText.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "ORVOFile.h"
#include "PVector.h"
#include "ScriptedHost.h"

namespace {

using geomod::DielectricLayer;
using geomod::Edge;
using geomod::ORVOFile;
using geomod::test::ReadText;
using geomod::test::RunProgram;
using geomod::test::ScratchPath;

// A card after GE and the engine's echo of it: its label, four integers and
// six reals.
struct ControlCard {
    // Puts the card in the deck. It does nothing where an earlier entry's call has already written
    // this card, as with GD after GN, and it is null in the EN entry, which is only compared.
    // Calling the null one would throw std::bad_function_call.
    std::function<void(ORVOFile&)> write;
    std::string label;
    std::array<int, 4> integers;
    std::array<double, 6> reals;
};

// The echo lines "***** DATA CARD NO. n   XX  i1 i2 i3 i4  r1 ... r6" of a
// print-out, in order.
std::vector<ControlCard> EchoedCards(const std::string& printout) {
    std::vector<ControlCard> cards;
    std::istringstream lines(printout);
    std::string line;
    while (std::getline(lines, line)) {
        // The marker may stand anywhere in the line, so the asterisks before it do not matter, and
        // lines without it are passed over.
        const std::size_t start = line.find("DATA CARD NO.");
        if (start == std::string::npos) continue;
        // The 13 is the length of "DATA CARD NO.", so reading starts at the card's number.
        std::istringstream fields(line.substr(start + 13));
        int number = 0;
        ControlCard card;
        // The number is read only to step over it; callers match cards by their place in the
        // returned list.
        fields >> number >> card.label;
        for (int& value : card.integers) fields >> value;
        for (double& value : card.reals) fields >> value;
        cards.push_back(card);
    }
    return cards;
}

// The engine's echo prints six significant digits.
void ExpectEchoed(const ControlCard& echoed, const ControlCard& written) {
    // The comparisons are shared by all cards, so the trace is what tells a failure message which
    // card it belongs to.
    SCOPED_TRACE(written.label);
    EXPECT_EQ(echoed.label, written.label);
    EXPECT_EQ(echoed.integers, written.integers);
    for (std::size_t i = 0; i < 6; ++i) {
        // The margin is relative, since six significant digits leave an error of at most 5e-6 of
        // the value: about 0.00075 for 149.9 and 290 for 5.8e7. A real written as 0, or left out
        // of the braces and so 0, has a margin of 0 and must be echoed as exactly 0.
        EXPECT_NEAR(echoed.reals[i], written.reals[i], 5e-6 * std::fabs(written.reals[i]))
            << "R" << i + 1;
    }
}

// Writes path: comments, geometry, GE, then the control cards and EN; runs
// the engine on it and gives the print-out.
std::string Solve(const std::string& name, const std::function<void(ORVOFile&)>& geometry,
                  const std::vector<ControlCard>& control) {
    const std::string path = ScratchPath(name + ".nec");
    ORVOFile deck;
    // EXPECT is used in this function because ASSERT returns without a value and does not compile
    // in a function that gives back a string.
    EXPECT_EQ(deck.Open(path.c_str(), "wt"), 1);
    deck.WriteComment("Computer generated Orvane file");
    deck.WriteComment("The model has : %i segments", 14);
    deck.WriteCommentEnd();
    geometry(deck);
    deck.WriteGeometryEnd();
    // The calls run in list order, which fixes the order of the cards and so the order in which
    // the echoes must come back.
    for (const ControlCard& card : control) card.write(deck);
    deck.WriteEnd();
    // The engine is another process and sees only what has reached the disk, so the deck must be
    // closed before it is started.
    EXPECT_EQ(deck.Close(), 1);
    const std::string out = ScratchPath(name + ".out");
    // The deck and the print-out are passed as two plain arguments. When the exit status is not 0
    // the whole deck is added to the failure message.
    EXPECT_EQ(RunProgram(ORVO_ENGINE, {path, out}), 0) << ReadText(path);
    return ReadText(out);
}

// The rows of the engine's wire table: x1 y1 z1 x2 y2 z2 radius, then the
// segment count and tag.
std::vector<std::vector<double>> WireRows(const std::string& printout) {
    std::vector<std::vector<double>> rows;
    // Reading starts at the table's heading. Without that heading find gives npos and substr
    // throws std::out_of_range, which fails the test.
    std::istringstream lines(printout.substr(printout.find(" NO.        X1")));
    std::string line;
    // Drops the heading itself, which would otherwise end the loop below at once.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double value = 0;
        while (fields >> value) row.push_back(value);
        // A wire's row has exactly 12 numbers, so the first line with another count, such as a
        // blank one, ends the table.
        if (row.size() != 12) break;
        // Leaves out column 0 and columns 9 and 10. The tag in column 11 therefore becomes element
        // 8 of the returned row.
        rows.push_back({row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[11]});
    }
    return rows;
}

// Seven one-segment tags up a wire at x = 0.5 and their image at x = -0.5
// (tags 11 to 17, by GX), over a finite ground with a cliff to a second
// medium: every load type, both voltage sources, a network, a transmission
// line, coupling, the field requests and every field source.
TEST(DeckEngine, EngineReadsEveryCardAsWritten) {
    // Neighbouring wires share an end point: tag 1 runs from z = 0.1 to 0.25, tag 2 from 0.25 to
    // 0.4, and tag 7 ends at 1.15.
    const auto wires = [](ORVOFile& deck) {
        for (int i = 1; i <= 7; ++i) {
            deck.WriteWire(i, Vector3(0.5, 0, 0.1 + 0.15 * (i - 1)),
                           Vector3(0.5, 0, 0.1 + 0.15 * i), 0.001);
        }
        // The 10 is added to the tags of the image, so tag 2 is mirrored as tag 12. The cards
        // below that name tags 12, 15 and 16 depend on this.
        deck.WriteSymmetry(4, 10);
    };
    // The lambdas below hold references to this array, to near and to coupled, so all three must
    // live until Solve has run the calls.
    const float pattern[6] = {0, 0, 10, 90, 0, 0};
    const float near[6] = {0, 0, 2, 0.5f, 0.5f, 0};
    // The list is filled from index 1, and the 2 given to WriteCoupling is its number of tags. The
    // card pairs each tag with segment 1, giving 2 1 12 1.
    ArrayInt coupled(2);
    coupled[1] = 2;
    coupled[2] = 12;
    // Shared by the field sources at the end of the list: an XQ after each one has the engine
    // solve for it before the next EX card comes.
    const ControlCard execute{[](ORVOFile& d) { d.WriteExecute(); }, "XQ", {0, 0, 0, 0}, {}};
    // The list is both the script that writes the deck and the expected echo, compared by
    // position, so each card written needs an entry of its own in the right place. The arguments
    // of a call need not be in the card's order: WriteGround takes 0.005 before 13, while GN
    // carries 13 first, and its 5.0, 0.5, 0.001, 4 come out on GD as 4, 0.001, 5, 0.5.
    const std::vector<ControlCard> control = {
        {[](ORVOFile& d) { d.WriteGround(2, 0.005, 13, 0, 1, 0, 5.0, 0.5, 0.001, 4, 0, 0, 0, 0); },
         "GN",
         {0, 0, 0, 0},
         {13, 0.005}},
        {[](ORVOFile&) {}, "GD", {0, 0, 0, 0}, {4, 0.001, 5, 0.5}},
        {[](ORVOFile& d) {
             // Only the tags 5 and 15 are passed; the segment number 1 after each comes from the
             // writer. The three complex values fill the six reals as real and imaginary parts in
             // turn.
             d.WriteNetwork(5, 15, Complex(0.001, -0.002), Complex(0.0005, 0.25),
                            Complex(1e-5, 3.5));
         },
         "NT",
         {5, 1, 15, 1},
         {0.001, -0.002, 0.0005, 0.25, 1e-5, 3.5}},
        {[](ORVOFile& d) {
             // Laid out like the network card, but 50 and 1.25 take the first two reals and the
             // two complex values the other four.
             d.WriteTransmissionLine(6, 16, 50, 1.25, Complex(0.002, 0), Complex(0, -0.003));
         },
         "TL",
         {6, 1, 16, 1},
         {50, 1.25, 0.002, 0, 0, -0.003}},
        {[](ORVOFile& d) { d.WriteSeriesRLC(1, 1, 10, 2.5e-7, 1.5e-11); },
         "LD",
         {0, 1, 1, 1},
         {10, 2.5e-7, 1.5e-11}},
        {[](ORVOFile& d) { d.WriteParallelRLC(2, 1, 1000, 1e-6, 2e-12); },
         "LD",
         {1, 2, 1, 1},
         {1000, 1e-6, 2e-12}},
        {[](ORVOFile& d) { d.WriteSeriesRLCPerMeter(3, 1, 5, 0, 0); }, "LD", {2, 3, 1, 1}, {5}},
        {[](ORVOFile& d) { d.WriteParallelRLCPerMeter(4, 1, 2000, 0, 0); },
         "LD",
         {3, 4, 1, 1},
         {2000}},
        {[](ORVOFile& d) { d.WriteImpedance(5, 1, Complex(25, -12.5)); },
         "LD",
         {4, 5, 1, 1},
         {25, -12.5}},
        {[](ORVOFile& d) { d.WriteWireConductivity(6, 1, 5.8e7); }, "LD", {5, 6, 1, 1}, {5.8e7}},
        {[](ORVOFile& d) { d.WriteDielectricSheath(7, 1, 0.001, 3.5, 0.0005); },
         "LD",
         {6, 7, 1, 1},
         {0.001, 3.5, 0.0005}},
        {[](ORVOFile& d) { d.WriteKernel(0); }, "EK", {0, 0, 0, 0}, {}},
        {[](ORVOFile& d) { d.WriteInteractionRange(1.0); }, "KH", {0, 0, 0, 0}, {1}},
        {[](ORVOFile& d) { d.WritePrintCurrents(1); }, "PT", {0, -1, -1, -1}, {}},
        {[](ORVOFile& d) { d.WritePrintCharges(1); }, "PQ", {0, 0, 0, 0}, {}},
        {[](ORVOFile& d) { d.WriteFrequency(149.9); }, "FR", {0, 1, 0, 0}, {149.9}},
        {[&coupled](ORVOFile& d) { d.WriteCoupling(coupled, 2); }, "CP", {2, 1, 12, 1}, {}},
        {[](ORVOFile&) {}, "XQ", {0, 0, 0, 0}, {}},
        {[](ORVOFile& d) { d.WriteAFVS(2, Complex(1, 0)); }, "EX", {0, 2, 1, 0}, {1, 0}},
        {[](ORVOFile& d) { d.WriteCSDVS(12, Complex(0, 0.5)); }, "EX", {5, 12, 1, 0}, {0, 0.5}},
        {[&pattern](ORVOFile& d) { d.WriteRadiationPattern(0, 10, 2, 1, 0, 0, 0, pattern); },
         "RP",
         {0, 10, 2, 1000},
         {0, 0, 10, 90}},
        {[&near](ORVOFile& d) { d.WriteNearEField(0, 2, 2, 1, near); },
         "NE",
         {0, 2, 2, 1},
         {0, 0, 2, 0.5, 0.5}},
        {[&near](ORVOFile& d) { d.WriteNearHField(2, 2, 2, 1, near); },
         "NH",
         {1, 2, 2, 1},
         {0, 0, 2, 0.5, 0.5}},
        execute,
        {[](ORVOFile& d) { d.WriteLinearPlaneWave(1, 1, 90, 0, 0, 0, 0); },
         "EX",
         {1, 1, 1, 0},
         {90}},
        execute,
        {[](ORVOFile& d) { d.WriteRightEllipticPlaneWave(1, 1, 45, 30, 10, 0, 0, 0.5); },
         "EX",
         {2, 1, 1, 0},
         {45, 30, 10, 0, 0, 0.5}},
        execute,
        {[](ORVOFile& d) { d.WriteLeftEllipticPlaneWave(2, 1, 45, 30, 10, 5, 0, 0.25); },
         "EX",
         {3, 2, 1, 0},
         {45, 30, 10, 5, 0, 0.25}},
        execute,
        {[](ORVOFile& d) { d.WriteElementaryCurrentSource(Vector3(0, 2, 0.5), 90, 0, 1e-3); },
         "EX",
         {4, 0, 0, 0},
         {0, 2, 0.5, 90, 0, 1e-3}},
        execute,
    };
    const std::string printout = Solve("every-card", wires, control);

    const std::vector<std::vector<double>> rows = WireRows(printout);
    // The table lists only the wires written, not their images, so it has 7 rows although the
    // structure has 14 segments. ASSERT stops here because the loop below indexes the rows.
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 1; i <= 7; ++i) {
        // For i = 1 this is 0.5, 0, 0.1, 0.5, 0, 0.25, 0.001, 1, 1.
        const std::vector<double> expected = {
            0.5, 0, 0.1 + 0.15 * (i - 1), 0.5, 0, 0.1 + 0.15 * i, 0.001, 1, static_cast<double>(i)};
        // The margin here is absolute, half a unit of the fifth decimal, unlike the relative one
        // for the echoed cards.
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(rows[i - 1][k], expected[k], 5e-6) << "wire " << i << " column " << k;
    }
    // Shows what the arguments 4 and 10 of WriteSymmetry came to: a reflection along X and a tag
    // step of 10.
    EXPECT_NE(printout.find("STRUCTURE REFLECTED ALONG THE AXES X    .  TAGS INCREMENTED BY   10"),
              std::string::npos);
    // The 7 segments written form the symmetric cell, and their reflection makes 2 x 7 = 14.
    EXPECT_NE(printout.find("TOTAL SEGMENTS USED=   14     NO. SEG. IN A SYMMETRIC CELL=    7"),
              std::string::npos);

    // Solve adds the EN card itself, so it is missing from control and is appended to a copy for
    // the comparison.
    std::vector<ControlCard> expected = control;
    expected.push_back({nullptr, "EN", {0, 0, 0, 0}, {}});
    const std::vector<ControlCard> echoed = EchoedCards(printout);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(echoed.size(), expected.size());
    for (std::size_t i = 0; i < echoed.size(); ++i) ExpectEchoed(echoed[i], expected[i]);
    // Both sources and the network ports stand on the tags written.
    EXPECT_NE(printout.find("    2     2  1.0000E+00  0.0000E+00"), std::string::npos);
    // Segments are numbered through the structure: the images with tags 11 to 17 hold segments 8
    // to 14, so tag 12 is segment 7 + 2 = 9.
    EXPECT_NE(printout.find("   12 *   9  0.0000E+00  5.0000E-01"), std::string::npos);
    // Tag 5 is segment 5 and tag 15 is segment 7 + 5 = 12.
    EXPECT_NE(printout.find("       5     5    15    12      1.00E-03     -2.00E-03"),
              std::string::npos);
}

// Four radial wires by GR beside a turned and moved cylinder, with the UTD
// component cards: the engine places the cylinder at the editor's location
// and orientation, and reads every component card as written.
TEST(DeckEngine, RotatedWiresBesideAPlacedCylinder) {
    const auto geometry = [](ORVOFile& deck) {
        deck.WriteWire(1, Vector3(0.1, 0, 0.5), Vector3(0.35, 0, 0.5), 0.001);
        // A negative first argument turns the structure about Z instead of reflecting it. The wire
        // written and three turned copies make the four segments checked below.
        deck.WriteSymmetry(-3, 10);
        deck.WriteCylinder(-0.5, 0.5, 0.25, 0.125, 10, -20, 1, 0, Vector3(1, 2, 3),
                           RotationMatrix(30, 45, 60));
    };
    // The lists are filled from index 1, and their sizes are passed again as the counts 13, 5, 3
    // and 8 at the end of the WriteUTDComponents call.
    ArrayInt plates(13), cylinders(5), endCaps(3), combined(8);
    plates[1] = 3;
    for (int i = 2; i <= 5; ++i) plates[i] = 1;
    cylinders[1] = cylinders[2] = endCaps[1] = endCaps[2] = combined[1] = combined[2] = 1;
    const float pattern[6] = {0, 0, 45, 0, 0, 0};
    const std::vector<ControlCard> control = {
        {[&](ORVOFile& d) {
             // This one call writes six FC cards; the five entries with an empty write after it
             // stand for the other five.
             d.WriteUTDComponents(1, plates, cylinders, endCaps, combined, 13, 5, 3, 8);
         },
         "FC",
         {1, 1, 0, 0},
         {}},
        {[](ORVOFile&) {}, "FC", {1, 1, 1, 1}, {}},
        {[](ORVOFile&) {}, "FC", {3, 0, 0, 0}, {}},
        {[](ORVOFile&) {}, "FC", {1, 1, 0, 0}, {}},
        {[](ORVOFile&) {}, "FC", {1, 1, 0, 0}, {}},
        {[](ORVOFile&) {}, "FC", {1, 1, 0, 0}, {}},
        {[](ORVOFile& d) { d.WriteFrequency(299.8); }, "FR", {0, 1, 0, 0}, {299.8}},
        {[](ORVOFile& d) { d.WriteAFVS(1, Complex(1, 0)); }, "EX", {0, 1, 1, 0}, {1}},
        {[&pattern](ORVOFile& d) { d.WriteRadiationPattern(0, 3, 1, 1, 0, 0, 0, pattern); },
         "RP",
         {0, 3, 1, 1000},
         {0, 0, 45}},
        {[](ORVOFile& d) { d.WriteExecute(); }, "XQ", {0, 0, 0, 0}, {}},
    };
    const std::string printout = Solve("cylinder", geometry, control);

    EXPECT_NE(printout.find("STRUCTURE ROTATED ABOUT Z-AXIS  4 TIMES.  LABELS INCREMENTED BY   10"),
              std::string::npos);
    EXPECT_NE(printout.find("    TOTAL SEGMENTS USED=    4"), std::string::npos);
    // The cylinder's block after the solution, to the printed two decimals.
    const std::size_t block = printout.find("\t\tCylinder 1 ");
    ASSERT_NE(block, std::string::npos);
    // The window of 600 characters keeps the searches near this block, so that the same words far
    // off in the print-out cannot satisfy them.
    const std::string cylinder = printout.substr(block, 600);
    // The length is 0.5 - (-0.5) = 1.00, and the radius 0.125 shows as 0.12 because it lies
    // exactly halfway and is rounded to the even digit. The three angles given to RotationMatrix
    // must come back in degrees and in the same order.
    for (const char* line :
         {"Location           :  1.00   2.00   3.00", "Length             :  1.00 m",
          "Radius (X)         :  0.25 m", "Radius (Y)         :  0.12 m",
          "Top diffraction    : TRUE", "Bottom diffraction : FALSE",
          "Elevation of end 1 : 10.00 degrees", "Elevation of end 2 : -20.00 degrees",
          "Orientation (deg)  : 30.00  45.00  60.00"}) {
        EXPECT_NE(cylinder.find(line), std::string::npos) << line;
    }
    std::vector<ControlCard> expected = control;
    expected.push_back({nullptr, "EN", {0, 0, 0, 0}, {}});
    const std::vector<ControlCard> echoed = EchoedCards(printout);
    ASSERT_EQ(echoed.size(), expected.size());
    for (std::size_t i = 0; i < echoed.size(); ++i) ExpectEchoed(echoed[i], expected[i]);
    // The components the lists switch on, as the engine names them.
    const std::size_t first = printout.find("UTD FIELD COMPONENTS");
    ASSERT_NE(first, std::string::npos);
    // The search for the closing dashes starts 30 characters in, past the 20 characters of the
    // heading, so dashes right beside the heading do not end the block.
    std::istringstream lines(printout.substr(first, printout.find(" ----", first + 30) - first));
    std::string line;
    std::vector<std::string> components;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 matches only at the start of the line. Names are the
        // lines that begin with three tabs, which are cut off.
        if (line.rfind("\t\t\t", 0) == 0) components.push_back(line.substr(3));
    }
    // The whole list is compared in order, so a component too many fails as well as a missing one.
    // Two names occur twice because they are printed for more than one group.
    EXPECT_EQ(components, (std::vector<std::string>{
                              "Direct field", "Ground reflection", "Slope diffraction",
                              "Corner diffraction", "Single reflection", "Single diffraction",
                              "Double reflection", "Reflection - diffraction",
                              "Diffraction - reflection", "Reflection - reflection - reflection",
                              "Diffraction", "Reflection", "Single reflection",
                              "Single diffraction", "Plate reflection - cylinder reflection",
                              "Cylinder reflection - plate reflection"}));
}

// A monopole over a layered square plate with one edge switched off: the
// engine's plate block shows the corners, the edge flags and the layer.
TEST(DeckEngine, WirePlateWithLayers) {
    const auto geometry = [](ORVOFile& deck) {
        deck.WriteWire(1, Vector3(0.25, 0.25, 0.05), Vector3(0.25, 0.25, 0.3), 0.001);
        const Vector3 corners[4] = {Vector3(-0.5, -0.5, 0), Vector3(1, -0.5, 0),
                                    Vector3(1, 1.25, 0), Vector3(-0.5, 1.25, 0)};
        // Slot 0 stays unused here and in layers, hence a size one above the count passed to
        // WritePlate.
        PVector<Edge> edges(5);
        // The remainder closes the outline: edge 4 runs from corners[3] back to corners[0].
        for (int i = 1; i <= 4; ++i) edges[i] = new Edge(corners[i - 1], corners[i % 4]);
        // Edge 3 starts at corners[2], so the engine's block must show corner 3, at (1, 1.25, 0),
        // as the inactive one.
        edges[3]->SetActive(0);
        PVector<DielectricLayer> layers(2);
        // The four values all differ, so two of them exchanged on the way to the engine would show
        // in the block.
        layers[1] = new DielectricLayer(0.002, 0.005, 4.5, 1.25);
        deck.WritePlate(edges, 4, layers, 1, 0);
    };
    // With the count of 3 on the RP card, the step of 45 gives the angles 0, 45 and 90.
    const float pattern[6] = {0, 0, 45, 0, 0, 0};
    const std::vector<ControlCard> control = {
        {[](ORVOFile& d) { d.WriteFrequency(299.8); }, "FR", {0, 1, 0, 0}, {299.8}},
        {[](ORVOFile& d) { d.WriteAFVS(1, Complex(1, 0)); }, "EX", {0, 1, 1, 0}, {1}},
        {[&pattern](ORVOFile& d) { d.WriteRadiationPattern(0, 3, 1, 1, 0, 0, 0, pattern); },
         "RP",
         {0, 3, 1, 1000},
         {0, 0, 45}},
        {[](ORVOFile& d) { d.WriteExecute(); }, "XQ", {0, 0, 0, 0}, {}},
    };
    const std::string printout = Solve("plate", geometry, control);
    const std::size_t block = printout.find("- - - - PLATE DATA - - - -");
    ASSERT_NE(block, std::string::npos);
    const std::string plate = printout.substr(block, 1200);
    for (const char* line :
         {"Plate 1 has 4 edges and 1 dielectric layers", "Plate transparent : FALSE",
          "Thickness                      = 0.002000", "Conductivity                   = 0.005000",
          "Relative permittivity          = 4.500000", "Relative permeability          = 1.250000",
          "Coordinates of corner 1 :  -0.50  -0.50   0.00  active",
          "Coordinates of corner 2 :   1.00  -0.50   0.00  active",
          "Coordinates of corner 3 :   1.00   1.25   0.00  inactive",
          "Coordinates of corner 4 :  -0.50   1.25   0.00  active"}) {
        EXPECT_NE(plate.find(line), std::string::npos) << line;
    }
    const std::vector<ControlCard> echoed = EchoedCards(printout);
    // The one card more is the EN that Solve writes; it is counted here but not compared below.
    ASSERT_EQ(echoed.size(), control.size() + 1);
    for (std::size_t i = 0; i < control.size(); ++i) ExpectEchoed(echoed[i], control[i]);
}

}  // namespace
