// The model's NEC geometry written as a deck and solved by the engine: the
// engine's segmentation data must show every segment of the model, the
// symmetric copies made by GX and GR included, at its centre (to the five
// printed decimals) with the tag that the model numbered for it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DeckText.h"
#include "Model.h"
#include "ORVOFile.h"
#include "PVector.h"
#include "ScriptedHost.h"
#include "SegmentExcitation.h"

namespace geomod {
namespace {

using test::ReadText;
using test::RunProgram;
using test::ScratchPath;

// One row of the engine's segmentation data: centre and tag.
struct EngineSegment {
    Vector3 centre;
    int tag = 0;
};

std::vector<EngineSegment> SegmentationData(const std::string& printout) {
    std::vector<EngineSegment> rows;
    const std::size_t table = printout.find("SEGMENTATION DATA");
    if (table == std::string::npos) return rows;
    std::istringstream lines(printout.substr(table));
    std::string line;
    while (std::getline(lines, line) && line.find(" NO.") != 0) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double value = 0;
        while (fields >> value) row.push_back(value);
        if (row.size() != 12) break;
        rows.push_back({Vector3(row[1], row[2], row[3]), static_cast<int>(row[11])});
    }
    return rows;
}

// The numbers after the first colon of each line of the print-out's block
// title that begins with label (corners of the plates, locations of the
// cylinders), in order.
std::vector<Vector3> BlockPoints(const std::string& printout, const std::string& title,
                                 const std::string& label) {
    std::vector<Vector3> points;
    const std::size_t block = printout.find(title);
    if (block == std::string::npos) return points;
    std::istringstream lines(printout.substr(block));
    std::string line;
    while (std::getline(lines, line) && line.find("Simulation by") == std::string::npos) {
        const std::size_t at = line.find(label);
        if (at == std::string::npos) continue;
        std::istringstream fields(line.substr(line.find(':', at) + 1));
        Vector3 point;
        fields >> point.x >> point.y >> point.z;
        points.push_back(point);
    }
    return points;
}

// Two decimals printed.
void ExpectPoints(const std::vector<Vector3>& printed, const std::vector<Vector3>& modelled) {
    ASSERT_EQ(printed.size(), modelled.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_NEAR(printed[i].x, modelled[i].x, 0.005) << i;
        EXPECT_NEAR(printed[i].y, modelled[i].y, 0.005) << i;
        EXPECT_NEAR(printed[i].z, modelled[i].z, 0.005) << i;
    }
}

class ModelDeck : public ::testing::Test {
protected:
    void SetUp() override { test::ScriptedHost::Instance().Reset(); }

    Segment* AddWire(const Vector3& end1, const Vector3& end2) {
        Segment* segment = new Segment(end1, end2, 0.001, 1e10);
        model.Assembly::AddSegment(segment);
        return segment;
    }
    // A square of side 0.5 at height z with its lower corner at (x, y).
    void AddPlate(double x, double y, double z) {
        PVector<Edge> edges(5);
        const Vector3 corners[5] = {
            {x, y, z}, {x + 0.5, y, z}, {x + 0.5, y + 0.5, z}, {x, y + 0.5, z}, {x, y, z}};
        for (int i = 1; i <= 4; ++i) edges[i] = new Edge(corners[i - 1], corners[i]);
        model.Assembly::AddPlate(new Plate(4, 0, edges));
    }
    // Writes the model's geometry, FR and EN; the deck's text and the
    // engine's print-out.
    std::string Solve(const std::string& name, std::string& deckText) {
        const std::string path = ScratchPath(name + ".nec");
        {
            ORVOFile deck;
            EXPECT_EQ(deck.Open(path.c_str(), "wt"), 1);
            EXPECT_TRUE(model.WriteNECGeometry(deck));
            deck.WriteFrequency(299.7925);
            model.WriteSources(deck);
            deck.WriteExecute();
            deck.WriteEnd();
        }
        deckText = ReadText(path);
        const std::string out = ScratchPath(name + ".out");
        EXPECT_EQ(RunProgram(ORVO_ENGINE, {path, out}), 0) << deckText;
        return ReadText(out);
    }
    // Every segment of the model, in tree order, as the engine printed it.
    void ExpectSegmentsAsModelled(const std::string& printout) {
        std::vector<Segment*> segments;
        model.CollectAllSegments(segments);
        const std::vector<EngineSegment> rows = SegmentationData(printout);
        ASSERT_EQ(rows.size(), segments.size()) << printout;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("segment " + std::to_string(i + 1));
            const Vector3 centre = segments[i]->Centre();
            // Five decimals printed.
            EXPECT_NEAR(rows[i].centre.x, centre.x, 5e-6);
            EXPECT_NEAR(rows[i].centre.y, centre.y, 5e-6);
            EXPECT_NEAR(rows[i].centre.z, centre.z, 5e-6);
            EXPECT_EQ(rows[i].tag, segments[i]->GetTag());
        }
    }

    Model model;
};

// A wire of four segments beside a plate and a cylinder, all in x > 0,
// reflected in x = 0: the second segment is coupled and the last two are
// lossy alike. Tags by hand: the lossy pair shares tag 1, the coupled one
// has tag 2, the increment is 2, and the image of the coupled segment gets
// 2 + 2 = 4 (the engine gives the images of the lossy pair tag 3).
TEST_F(ModelDeck, ReflectedModelMatchesTheEnginesSegments) {
    Segment* wire[4];
    for (int i = 0; i < 4; ++i)
        wire[i] = AddWire(Vector3(0.5, 0.25, 0.1 + 0.2 * i), Vector3(0.5, 0.25, 0.3 + 0.2 * i));
    wire[1]->SetCoupling(1);
    wire[2]->SetConductivity(5.8e7);
    wire[3]->SetConductivity(5.8e7);
    AddPlate(1.0, 0.5, 1.0);
    model.Assembly::AddCylinder(new Cylinder(Vector3(1.5, 1.5, 0.5), 0.4, 0.1, 0.2, 0, 0, 1, 1));
    model.SelectAll();
    model.Reflect(1, 0, 0);
    ASSERT_EQ(model.GetSymmetry(), 4);
    std::string deck;
    const std::string printout = Solve("reflected", deck);
    EXPECT_NE(deck.find("CM The model has : 8 segments\nCM                 2 plates\n"
                        "CM                 2 cylinders\n"
                        "CM                 1 planes of reflection symmetry\nCE \n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("GX  2  100\nGE \n"), std::string::npos) << deck;
    EXPECT_EQ(model.GetTagIncrement(), 2);
    std::vector<Segment*> segments;
    model.CollectAllSegments(segments);
    const int tags[8] = {0, 2, 1, 1, 0, 4, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(segments[i]->GetTag(), tags[i]) << i + 1;
    // The images of the lossy pair carry tag 3 in the engine alone; the
    // model leaves images without loads, sources or coupling untagged.
    std::vector<EngineSegment> rows = SegmentationData(printout);
    ASSERT_EQ(rows.size(), 8u) << printout;
    EXPECT_EQ(rows[6].tag, 3);
    EXPECT_EQ(rows[7].tag, 3);
    segments[6]->SetTag(3);
    segments[7]->SetTag(3);
    ExpectSegmentsAsModelled(printout);
    EXPECT_NE(printout.find("TOTAL SEGMENTS USED=    8     NO. SEG. IN A SYMMETRIC CELL=    4"),
              std::string::npos);
    EXPECT_NE(deck.find("LD  5    1    1    4"), std::string::npos) << deck;
    // The plate and the cylinder with their images, as the model holds them.
    std::vector<Plate*> plates;
    model.CollectAllPlates(plates);
    std::vector<Vector3> corners;
    for (Plate* plate : plates) {
        for (int i = 1; i <= plate->GetVertexCount(); ++i)
            corners.push_back(plate->GetEdge(i)->Start());
    }
    ExpectPoints(BlockPoints(printout, "PLATE DATA", "Coordinates of corner"), corners);
    std::vector<Cylinder*> cylinders;
    model.CollectAllCylinders(cylinders);
    std::vector<Vector3> locations;
    for (Cylinder* cylinder : cylinders) locations.push_back(cylinder->GetLocation());
    ExpectPoints(BlockPoints(printout, "CYLINDER DATA", "Location"), locations);
}

// The cylinder alone of a model with a wire, mirrored with a copy in each
// plane in turn: the engine must place the copy at the mirror image of the
// original, its axis and its cross-section's x axis (the ellipse's first
// semi-axis, about which the caps tilt) mirrored too. The fault: the copy's
// CY card held the original's centre and its MC card a turn of the mirror
// matrix, so the engine solved two cylinders on top of each other.
TEST_F(ModelDeck, MirroredCylinderStandsAtTheMirrorImageInTheEngine) {
    const Vector3 location(0.6, 0.7, 0.8);
    const RotationMatrix orientation(30, 20, 50);
    // Column of a frame: where a local axis points in the model.
    const auto column = [](const RotationMatrix& frame, int axis) {
        return Vector3(frame(0, axis), frame(1, axis), frame(2, axis));
    };
    const auto mirror = [](Vector3 point, int plane) {
        (plane == 0 ? point.x : plane == 1 ? point.y : point.z) *= -1.0;
        return point;
    };
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE("mirror plane normal to axis " + std::to_string(plane));
        model.Reset();
        AddWire(Vector3(0, 0, -0.25), Vector3(0, 0, 0.25));
        Cylinder* original = new Cylinder(Vector3(0, 0, 0), 0.3, 0.1, 0.05, 10, -15, 1, 1);
        original->Rotate(orientation);
        original->Translate(location);
        model.Assembly::AddCylinder(original);
        model.SelectCylinder(1, 1);
        model.Reflect(plane == 0, plane == 1, plane == 2);
        ASSERT_EQ(model.GetCylinderCount(), 2);
        std::string deck;
        const std::string printout = Solve("mirrored_cylinder", deck);
        ExpectPoints(BlockPoints(printout, "CYLINDER DATA", "Location"),
                     {location, mirror(location, plane)});
        const std::vector<Vector3> angles =
            BlockPoints(printout, "CYLINDER DATA", "Orientation (deg)");
        ASSERT_EQ(angles.size(), 2u) << printout;
        const RotationMatrix solved(angles[1].x, angles[1].y, angles[1].z);
        for (int axis : {0, 2}) {
            const Vector3 expected = mirror(column(orientation, axis), plane);
            const Vector3 engine = column(solved, axis);
            // Angles printed to two decimals: 0.005 degrees on each of the
            // three turns moves an axis by at most 2.7e-4.
            EXPECT_NEAR(engine.x, expected.x, 3e-4) << "local axis " << axis << "\n" << deck;
            EXPECT_NEAR(engine.y, expected.y, 3e-4) << "local axis " << axis;
            EXPECT_NEAR(engine.z, expected.z, 3e-4) << "local axis " << axis;
        }
    }
}

// A coupled segment turned into four quarters about the z axis: GR with
// four sections, the tags 1 to 4 up the ring.
TEST_F(ModelDeck, RotatedModelMatchesTheEnginesSegments) {
    AddWire(Vector3(1, 0.2, 0), Vector3(1, 0.2, 0.25))->SetCoupling(1);
    AddWire(Vector3(1, 0.2, 0.25), Vector3(1, 0.2, 0.5));
    model.SelectAll();
    model.Rotate(0, 0, 90, 3);
    ASSERT_EQ(model.GetSymmetry(), -3);
    std::string deck;
    const std::string printout = Solve("rotated", deck);
    EXPECT_NE(deck.find("CM                 4 rotational symmetry sections\n"), std::string::npos)
        << deck;
    EXPECT_NE(deck.find("GR  1    4\nGE \n"), std::string::npos) << deck;
    std::vector<Segment*> segments;
    model.CollectAllSegments(segments);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(segments[2 * k]->GetTag(), k + 1);
    ExpectSegmentsAsModelled(printout);
}

TEST_F(ModelDeck, PlainModelHeaderAndNoTags) {
    for (int i = 0; i < 10; ++i) AddWire(Vector3(0, 0, 0.1 * i), Vector3(0, 0, 0.1 * (i + 1)));
    std::string deck;
    const std::string printout = Solve("plain", deck);
    EXPECT_EQ(deck.substr(0, deck.find("GW")),
              "CM Computer generated Orvane file\nCM The model has : 10 segments\n"
              "CM                 0 plates\nCM                 0 cylinders\n"
              "CM                 no symmetry\nCE \n");
    EXPECT_EQ(deck.find("GX"), std::string::npos);
    EXPECT_EQ(model.GetTagIncrement(), 0);
    ExpectSegmentsAsModelled(printout);
}

// A lossy wire without length writes no GW card, so it gets no tag and no
// load card that would name a wire missing from the deck.
TEST_F(ModelDeck, WireWithoutLengthIsNeverNamed) {
    AddWire(Vector3(0, 0, 0), Vector3(0, 0, 0.5));
    AddWire(Vector3(0, 0, 0.5), Vector3(0, 0, 0.5))->SetConductivity(5.8e7);
    std::string deck;
    const std::string printout = Solve("lengthless", deck);
    EXPECT_EQ(deck.find("LD"), std::string::npos) << deck;
    EXPECT_EQ(SegmentationData(printout).size(), 1u);
}

// Tags numbered around an image among the real segments would name the
// wrong wires: the ordering error stops the section before any card.
TEST_F(ModelDeck, MisplacedImageStopsTheSectionUnwritten) {
    AddWire(Vector3(0.5, 0, 0), Vector3(0.5, 0, 0.5))->SetImage(1);
    AddWire(Vector3(-0.5, 0, 0), Vector3(-0.5, 0, 0.5))->SetCoupling(1);
    model.SetSymmetry(4);
    bool written = true;
    const std::string deck =
        test::CardsOf([&](ORVOFile& d) { written = model.WriteNECGeometry(d); });
    EXPECT_FALSE(written);
    EXPECT_EQ(deck, "");
    std::vector<std::string> messages;
    for (const auto& d : test::ScriptedHost::Instance().Dialogs())
        messages.push_back(d.title + ": " + d.message);
    EXPECT_EQ(messages, std::vector<std::string>(
                            {"Model: TagPrimitives - problem with ordering of segments <1>"}));
}

// The numbers of the row that stands rowOffset lines below a block's title.
std::vector<double> RowAfter(const std::string& printout, const std::string& title, int rowOffset) {
    std::vector<double> values;
    const std::size_t block = printout.find(title);
    if (block == std::string::npos) return values;
    std::istringstream lines(printout.substr(block));
    std::string line;
    for (int skipped = 0; skipped <= rowOffset && std::getline(lines, line); ++skipped) {
        if (skipped < rowOffset) continue;
        static const std::regex number(R"([-+]?\d+\.?\d*(E[-+]\d+)?)");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
             it != std::sregex_iterator(); ++it) {
            values.push_back(std::stod(it->str()));
        }
    }
    return values;
}

// Two vertical wires of four segments at x = 0.5 and x = 1 beside a plate
// and a cylinder, reflected in x = 0. Tags by hand: the loaded segment 3
// is tag 1, the fed segment 2 tag 2, the ports on segments 1, 5, 4 and 8
// tags 3 to 6; increment 6. In the engine's numbering the ports stand on
// the structure's segments 1, 5, 4 and 8.
TEST_F(ModelDeck, ModelWithEveryElementKindRoundTripsThroughTheEngine) {
    Segment* a[4];
    Segment* b[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = AddWire(Vector3(0.5, 0, -0.24 + 0.12 * i), Vector3(0.5, 0, -0.12 + 0.12 * i));
    }
    for (int i = 0; i < 4; ++i) {
        b[i] = AddWire(Vector3(1.0, 0, -0.24 + 0.12 * i), Vector3(1.0, 0, -0.12 + 0.12 * i));
    }
    a[1]->AddSource(new AFVS(Complex(1, 0)));
    a[2]->AddLoad(new Impedance(Complex(10, -5)));
    model.Assembly::AddNetwork(
        new TwoPortNetwork(a[0], b[0], Complex(1e-3, -2e-3), Complex(0, 5e-4), Complex(0.25, 0)));
    model.Assembly::AddNetwork(
        new TransmissionLine(a[3], b[3], 300, 0.75f, 0, Complex(0, 0.02), Complex(1e-4, 0)));
    AddPlate(2.0, 0.5, 1.0);
    model.Assembly::AddCylinder(new Cylinder(Vector3(2.5, 1.5, 0.5), 0.4, 0.1, 0.2, 0, 0, 1, 1));
    model.SelectAll();
    model.Reflect(1, 0, 0);
    ASSERT_EQ(model.GetSymmetry(), 4);
    std::string deck;
    const std::string printout = Solve("every_kind", deck);
    EXPECT_NE(deck.find("GX  6  100\nGE \n"), std::string::npos) << deck;
    const int tags[8] = {3, 2, 1, 5, 4, 0, 0, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i]->GetTag(), tags[i]) << i;
        EXPECT_EQ(b[i]->GetTag(), tags[i + 4]) << i;
    }
    std::vector<Segment*> segments;
    model.CollectAllSegments(segments);
    // Only the image of the fed segment is named: 6 + 2.
    EXPECT_EQ(segments[9]->GetTag(), 8);
    std::vector<EngineSegment> rows = SegmentationData(printout);
    ASSERT_EQ(rows.size(), 16u) << printout;
    // The engine numbers every image of the real tags; the model leaves
    // the unnamed ones at 0.
    for (std::size_t i = 8; i < 16; ++i) segments[i]->SetTag(rows[i].tag);
    ExpectSegmentsAsModelled(printout);
    EXPECT_NE(printout.find("TOTAL SEGMENTS USED=   16     NO. SEG. IN A SYMMETRIC CELL=    8"),
              std::string::npos);
    // Loading on tag 1, the network between tags 3 and 4 (structure
    // segments 1 and 5), the line between tags 5 and 6 (4 and 8), the source
    // on tag 2 (segment 2).
    EXPECT_EQ(RowAfter(printout, "ITAG FROM THRU", 2), std::vector<double>({1, 1, 8, 10, -5}));
    EXPECT_EQ(RowAfter(printout, "ITAG FROM THRU", 3), std::vector<double>());
    const std::vector<double> network = RowAfter(printout, "ADMITTANCE MATRIX ELEMENTS", 3);
    ASSERT_GE(network.size(), 4u) << printout;
    EXPECT_EQ(std::vector<double>(network.begin(), network.begin() + 4),
              std::vector<double>({3, 1, 4, 5}));
    const std::vector<double> line = RowAfter(printout, "SHUNT ADMITTANCES", 3);
    ASSERT_GE(line.size(), 6u) << printout;
    EXPECT_EQ(std::vector<double>(line.begin(), line.begin() + 6),
              std::vector<double>({5, 4, 6, 8, 300, 0.75}));
    // The reflection copied both, between the images of their wires: the
    // network between tags 3 + 6 and 4 + 6 (structure segments 9 and 13),
    // the line between 5 + 6 and 6 + 6 (12 and 16).
    EXPECT_NE(deck.find("NT  9    1   10    1  0.001000 -0.002000"), std::string::npos) << deck;
    EXPECT_NE(deck.find("TL 11    1   12    1  300.0000  0.750000"), std::string::npos) << deck;
    const std::vector<double> imageNetwork = RowAfter(printout, "ADMITTANCE MATRIX ELEMENTS", 4);
    ASSERT_GE(imageNetwork.size(), 4u) << printout;
    EXPECT_EQ(std::vector<double>(imageNetwork.begin(), imageNetwork.begin() + 4),
              std::vector<double>({9, 9, 10, 13}));
    const std::vector<double> imageLine = RowAfter(printout, "SHUNT ADMITTANCES", 4);
    ASSERT_GE(imageLine.size(), 6u) << printout;
    EXPECT_EQ(std::vector<double>(imageLine.begin(), imageLine.begin() + 6),
              std::vector<double>({11, 12, 12, 16, 300, 0.75}));
    // The fed segment and its image (tag 8, structure segment 10).
    for (int row = 0; row < 2; ++row) {
        const std::vector<double> source = RowAfter(printout, "ANTENNA INPUT PARAMETERS", 4 + row);
        ASSERT_GE(source.size(), 2u) << printout;
        EXPECT_EQ(source[0], row == 0 ? 2 : 8);
        EXPECT_EQ(source[1], row == 0 ? 2 : 10);
    }
}

// Two wires joined by a two-port network and a crossed line, translated
// with one copy: the copies carry their own network and line. Tags by hand:
// the ports number the wires 1 to 4 in the order the networks are met
// (the original pair first), so the cards name tags 1, 2 and 3, 4.
TEST_F(ModelDeck, TranslatedCopyCarriesItsNetworksThroughTheEngine) {
    Segment* wire1 = AddWire(Vector3(0, 0, -0.1), Vector3(0, 0, 0.1));
    Segment* wire2 = AddWire(Vector3(0.5, 0, -0.1), Vector3(0.5, 0, 0.1));
    model.Assembly::AddNetwork(
        new TwoPortNetwork(wire1, wire2, Complex(1e-3, 0), Complex(0, 5e-4), Complex(2e-3, 0)));
    model.Assembly::AddNetwork(
        new TransmissionLine(wire2, wire1, 50, 0.5f, 1, Complex(), Complex()));
    model.SelectAll();
    model.Translate(0, 1, 0, 1);
    ASSERT_EQ(model.GetNetworkCount(), 4);
    std::string deck;
    const std::string printout = Solve("translated_networks", deck);
    const std::size_t networks = deck.find("NT  1    1    2    1");
    ASSERT_NE(networks, std::string::npos) << deck;
    EXPECT_EQ(deck.substr(networks, deck.find("FR", networks) - networks),
              "NT  1    1    2    1  0.001000  0.000000  0.000000  5.0E-04  0.002000  0.000000\n"
              "TL  2    1    1    1 -50.00000  0.500000  0.000000  0.000000  0.000000  0.000000\n"
              "NT  3    1    4    1  0.001000  0.000000  0.000000  5.0E-04  0.002000  0.000000\n"
              "TL  4    1    3    1 -50.00000  0.500000  0.000000  0.000000  0.000000  0.000000\n");
    ExpectSegmentsAsModelled(printout);
    for (int row = 0; row < 2; ++row) {
        const std::vector<double> network =
            RowAfter(printout, "ADMITTANCE MATRIX ELEMENTS", 3 + row);
        ASSERT_GE(network.size(), 4u) << printout;
        EXPECT_EQ(
            std::vector<double>(network.begin(), network.begin() + 4),
            std::vector<double>({1.0 + 2 * row, 1.0 + 2 * row, 2.0 + 2 * row, 2.0 + 2 * row}));
        const std::vector<double> line = RowAfter(printout, "SHUNT ADMITTANCES", 3 + row);
        ASSERT_GE(line.size(), 4u) << printout;
        EXPECT_EQ(
            std::vector<double>(line.begin(), line.begin() + 4),
            std::vector<double>({2.0 + 2 * row, 2.0 + 2 * row, 1.0 + 2 * row, 1.0 + 2 * row}));
    }
    // The negative impedance reads back as a crossed line, copy included.
    const std::size_t crossed = printout.find("CROSSED");
    ASSERT_NE(crossed, std::string::npos) << printout;
    EXPECT_NE(printout.find("CROSSED", crossed + 1), std::string::npos) << printout;
}

// Two wires joined by a two-port network, turned into four quarters about
// z: each quarter's network joins that quarter's wires. Tags by hand: the
// real pair 1 and 2, increment 2, quarter k's pair 2k + 1 and 2k + 2, which
// GR gives the images; every image network is written.
TEST_F(ModelDeck, RotatedQuartersCarryTheirImageNetworksThroughTheEngine) {
    Segment* wire1 = AddWire(Vector3(1, 0.2, 0), Vector3(1, 0.2, 0.25));
    Segment* wire2 = AddWire(Vector3(1.5, 0.2, 0), Vector3(1.5, 0.2, 0.25));
    model.Assembly::AddNetwork(
        new TwoPortNetwork(wire1, wire2, Complex(1e-3, 0), Complex(0, 5e-4), Complex(2e-3, 0)));
    model.SelectAll();
    model.Rotate(0, 0, 90, 3);
    ASSERT_EQ(model.GetSymmetry(), -3);
    std::string deck;
    const std::string printout = Solve("rotated_networks", deck);
    EXPECT_NE(deck.find("GR  2    4\nGE \n"), std::string::npos) << deck;
    const std::size_t networks = deck.find("NT");
    ASSERT_NE(networks, std::string::npos) << deck;
    EXPECT_EQ(deck.substr(networks, deck.find("FR", networks) - networks),
              "NT  1    1    2    1  0.001000  0.000000  0.000000  5.0E-04  0.002000  0.000000\n"
              "NT  3    1    4    1  0.001000  0.000000  0.000000  5.0E-04  0.002000  0.000000\n"
              "NT  5    1    6    1  0.001000  0.000000  0.000000  5.0E-04  0.002000  0.000000\n"
              "NT  7    1    8    1  0.001000  0.000000  0.000000  5.0E-04  0.002000  0.000000\n");
    ExpectSegmentsAsModelled(printout);
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> network = RowAfter(printout, "ADMITTANCE MATRIX ELEMENTS", 3 + k);
        ASSERT_GE(network.size(), 4u) << printout;
        const double tag1 = 2 * k + 1;
        EXPECT_EQ(std::vector<double>(network.begin(), network.begin() + 4),
                  std::vector<double>({tag1, tag1, tag1 + 1, tag1 + 1}));
    }
}

}  // namespace
}  // namespace geomod
