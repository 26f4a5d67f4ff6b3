// NEC decks read as file assemblies: the segments, plates and cylinders the
// geometry cards make (end points worked out by hand from the cards), the
// symmetric copies and their tags, what the control cards put on the
// segments, and the refusals of broken decks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DeckText.h"
#include "FileAssemblyStruct.h"
#include "MatlabArrays.h"
#include "ORVOFileAssembly.h"
#include "ScriptedHost.h"

namespace geomod {
namespace {

using test::FileAssemblyProperties;
using test::ScratchPath;
using test::ShownDialogs;
using test::WriteText;

// Card values are single precision: points to 1e-6 m.
constexpr double kPointTolerance = 1e-6;

Segment* At(Assembly& assembly, int position) {
    int n = position;
    return assembly.GetSegmentByIndex(n);
}

void ExpectPoint(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kPointTolerance);
    EXPECT_NEAR(actual.y, expected.y, kPointTolerance);
    EXPECT_NEAR(actual.z, expected.z, kPointTolerance);
}

class FileAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override { test::ScriptedHost::Instance().Reset(); }

    // The deck text written as name in the scratch folder and read as an
    // orvofile assembly.
    std::unique_ptr<ORVOFileAssembly> Read(const std::string& deck,
                                           FileAssemblyProperties properties = {},
                                           const std::string& name = "deck.nec") {
        path = ScratchPath(name);
        WriteText(path, deck);
        if (properties.fileName.empty()) properties.fileName = path;
        return std::make_unique<ORVOFileAssembly>(test::FileAssemblyStruct("orvofile", properties),
                                                  1);
    }
    // A deck of the geometry cards and the control cards.
    std::unique_ptr<ORVOFileAssembly> ReadCards(const std::string& geometry,
                                                const std::string& control = "EN\n",
                                                FileAssemblyProperties properties = {}) {
        return Read("CM test deck\nCE\n" + geometry + "GE\n" + control, properties);
    }
    // The error of an assembly about this deck.
    std::string DeckError(const std::string& message) const {
        return "ORVOFileAssembly: " + message;
    }

    std::string path;
};

// One segment as the cards should make it; tags through FindSegment.
struct ExpectedSegment {
    Vector3 end1;
    Vector3 end2;
    double radius;
    int tag;
    int image;
};

struct GeometryCase {
    const char* name;
    std::string cards;
    std::vector<ExpectedSegment> segments;
    int symmetry;
    int imageCount;
};

// Shown by its name in the test's report.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

const double kR = 0.001;
const double kC45 = std::sqrt(0.5);

const GeometryCase kGeometryCases[] = {
    {"GW four equal segments of tag 1",
     "GW 1 4 0 0 0 0 0 1 0.001\n",
     {{{0, 0, 0}, {0, 0, 0.25}, kR, 1, 0},
      {{0, 0, 0.25}, {0, 0, 0.5}, kR, 1, 0},
      {{0, 0, 0.5}, {0, 0, 0.75}, kR, 1, 0},
      {{0, 0, 0.75}, {0, 0, 1}, kR, 1, 0}},
     0,
     0},
    // f = (1 - 2) 7 / (1 - 2^3) = 1: lengths 1, 2, 4; radii grow by
    // (0.04 / 0.01)^(1/2) = 2.
    {"GW radius 0 tapered by GC",
     "GW 2 3 0 0 0 0 0 7 0\nGC 0 0 2 0.01 0.04\n",
     {{{0, 0, 0}, {0, 0, 1}, 0.01, 2, 0},
      {{0, 0, 1}, {0, 0, 3}, 0.02, 2, 0},
      {{0, 0, 3}, {0, 0, 7}, 0.04, 2, 0}},
     0,
     0},
    {"GA quarter circle in the x-z plane",
     "GA 1 2 1 0 90 0.001\n",
     {{{1, 0, 0}, {kC45, 0, kC45}, kR, 1, 0}, {{kC45, 0, kC45}, {0, 0, 1}, kR, 1, 0}},
     0,
     0},
    // Spacing 4, length 1: the turn angle is 2 pi z / 4, radii 2 in x and 1
    // in y.
    {"GH elliptic helix",
     "GH 1 2 4 1 2 1 2 1 0.001\n",
     {{{2, 0, 0}, {2 * kC45, kC45, 0.5}, kR, 1, 0}, {{2 * kC45, kC45, 0.5}, {0, 1, 1}, kR, 1, 0}},
     0,
     0},
    {"GH negative length turns the other way (x and y swapped)",
     "GH 1 2 4 -1 2 1 2 1 0.001\n",
     {{{0, 2, 0}, {kC45, 2 * kC45, 0.5}, kR, 1, 0}, {{kC45, 2 * kC45, 0.5}, {1, 0, 1}, kR, 1, 0}},
     0,
     0},
    // Radii 1 at z = 0 to 3 at z = 1: 2 at z = 0.5.
    {"GH tapered helix",
     "GH 1 2 4 1 1 1 3 3 0.001\n",
     {{{1, 0, 0}, {2 * kC45, 2 * kC45, 0.5}, kR, 1, 0},
      {{2 * kC45, 2 * kC45, 0.5}, {0, 3, 1}, kR, 1, 0}},
     0,
     0},
    {"GX plane code 100 mirrors in x",
     "GW 1 1 1 0 0 2 0 0 0.001\nGX 10 100\n",
     {{{1, 0, 0}, {2, 0, 0}, kR, 1, 0}, {{-1, 0, 0}, {-2, 0, 0}, kR, 11, 1}},
     4,
     1},
    {"GX plane code 110 mirrors in x, then all in y",
     "GW 5 1 1 2 3 1 2 4 0.001\nGX 10 110\n",
     {{{1, 2, 3}, {1, 2, 4}, kR, 5, 0},
      {{-1, 2, 3}, {-1, 2, 4}, kR, 15, 1},
      {{1, -2, 3}, {1, -2, 4}, kR, 25, 1},
      {{-1, -2, 3}, {-1, -2, 4}, kR, 35, 1}},
     6,
     3},
    {"GX plane code 1 mirrors in z",
     "GW 1 1 1 2 3 1 2 4 0.001\nGX 1 1\n",
     {{{1, 2, 3}, {1, 2, 4}, kR, 1, 0}, {{1, 2, -3}, {1, 2, -4}, kR, 2, 1}},
     1,
     1},
    {"GR four sections about z",
     "GW 1 1 1 0 0 1 0 1 0.001\nGR 100 4\n",
     {{{1, 0, 0}, {1, 0, 1}, kR, 1, 0},
      {{0, 1, 0}, {0, 1, 1}, kR, 101, 1},
      {{-1, 0, 0}, {-1, 0, 1}, kR, 201, 1},
      {{0, -1, 0}, {0, -1, 1}, kR, 301, 1}},
     -3,
     3},
    {"GS scales ends and radius",
     "GW 1 1 0 0 1 0 0 2 0.001\nGS 0 0 2\n",
     {{{0, 0, 2}, {0, 0, 4}, 2 * kR, 1, 0}},
     0,
     0},
    {"GM without copies turns in place",
     "GW 1 1 1 0 0 2 0 0 0.001\nGM 0 0 0 0 90 0 0 0 0\n",
     {{{0, 1, 0}, {0, 2, 0}, kR, 1, 0}},
     0,
     0},
    {"GM two copies shifted along z, tags raised",
     "GW 1 1 0 0 0 0 0 1 0.001\nGM 1 2 0 0 0 0 0 1 0\n",
     {{{0, 0, 0}, {0, 0, 1}, kR, 1, 0},
      {{0, 0, 1}, {0, 0, 2}, kR, 2, 0},
      {{0, 0, 2}, {0, 0, 3}, kR, 3, 0}},
     0,
     0},
    {"GM from start tag 2 copies only the wires from it on",
     "GW 1 1 0 0 0 0 0 1 0.001\nGW 2 1 1 0 0 1 0 1 0.001\nGM 10 1 0 0 0 0 1 0 2\n",
     {{{0, 0, 0}, {0, 0, 1}, kR, 1, 0},
      {{1, 0, 0}, {1, 0, 1}, kR, 2, 0},
      {{1, 1, 0}, {1, 1, 1}, kR, 12, 0}},
     0,
     0},
    {"MA turns about z, then moves",
     "GW 1 1 1 0 0 2 0 0 0.001\nMA 0 0 0 0 90 0 0 1\n",
     {{{0, 1, 1}, {0, 2, 1}, kR, 1, 0}},
     0,
     0},
    {"A wire after GX leaves no symmetry",
     "GW 1 1 1 0 0 2 0 0 0.001\nGX 10 100\nGW 2 1 0 0 0 0 0 1 0.001\n",
     {{{1, 0, 0}, {2, 0, 0}, kR, 1, 0},
      {{-1, 0, 0}, {-2, 0, 0}, kR, 11, 1},
      {{0, 0, 0}, {0, 0, 1}, kR, 2, 0}},
     0,
     0},
};

class GeometryCards : public FileAssemblyTest,
                      public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryCards, MakeTheSegmentsWorkedOutByHand) {
    const GeometryCase& c = GetParam();
    auto assembly = ReadCards(c.cards);
    EXPECT_TRUE(ShownDialogs().empty()) << ShownDialogs().front();
    ASSERT_EQ(assembly->GetSegmentCount(), static_cast<int>(c.segments.size()));
    std::vector<int> seenOfTag(1000, 0);
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        const ExpectedSegment& expected = c.segments[i];
        Segment* segment = At(*assembly, static_cast<int>(i) + 1);
        ExpectPoint(segment->End1(), expected.end1);
        ExpectPoint(segment->End2(), expected.end2);
        EXPECT_NEAR(segment->Radius(), expected.radius, 1e-6 * expected.radius);
        EXPECT_EQ(segment->IsImage(), expected.image);
        EXPECT_EQ(segment->Conductivity(), 1e10);
        EXPECT_EQ(assembly->FindSegment(expected.tag, ++seenOfTag[expected.tag]), segment);
    }
    EXPECT_EQ(assembly->GetSymmetry(), c.symmetry);
    EXPECT_EQ(assembly->GetImageCount(), c.imageCount);
}

INSTANTIATE_TEST_SUITE_P(Deck, GeometryCards, ::testing::ValuesIn(kGeometryCases),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// 360 / 7 in whole degrees is 51: copy k stands at 51 k degrees.
TEST_F(FileAssemblyTest, SevenSectionsTurnByWholeDegrees) {
    auto assembly = ReadCards("GW 1 1 1 0 0 1 0 1 0.001\nGR 100 7\n");
    ASSERT_EQ(assembly->GetSegmentCount(), 7);
    for (int k = 0; k < 7; ++k) {
        const double angle = 51.0 * k * M_PI / 180.0;
        ExpectPoint(At(*assembly, k + 1)->End1(), Vector3(std::cos(angle), std::sin(angle), 0));
        EXPECT_EQ(assembly->FindSegment(1 + 100 * k, 1), At(*assembly, k + 1));
    }
    EXPECT_EQ(assembly->GetSymmetry(), -6);
    EXPECT_EQ(assembly->GetImageCount(), 6);
    EXPECT_EQ(assembly->GetTagIncrement(), 100);
}

// Reading a wire costs the same host calls for every segment, so that the
// reading grows with the deck: the fault was a session whose reading of one
// wire of 1000 segments took 16 s and of 2000 58 s.
TEST_F(FileAssemblyTest, HostCallsGrowWithTheSegments) {
    std::vector<std::size_t> calls;
    for (int segments : {100, 200, 400}) {
        test::ScriptedHost::Instance().Reset();
        auto assembly = ReadCards("GW 1 " + std::to_string(segments) + " 0 0 0 0 0 1 0.001\n");
        ASSERT_EQ(assembly->GetSegmentCount(), segments);
        std::size_t count = 0;
        for (const char* function : {"line", "set", "delete", "patch"})
            count += test::ScriptedHost::Instance().CallsOf(function).size();
        calls.push_back(count);
    }
    EXPECT_GT(calls[0], 0u);
    EXPECT_EQ(calls[2] - calls[1], 2 * (calls[1] - calls[0]));
}

TEST_F(FileAssemblyTest, SymmetrySwitchedOffReadsGXAndGRWithoutCopies) {
    FileAssemblyProperties properties;
    // Truncated toward zero: 0.9 is off.
    properties.useSymmetry = 0.9;
    auto assembly =
        ReadCards("GW 1 1 1 0 0 2 0 0 0.001\nGX 10 100\nGR 1 4\nGW 2 1 0 0 0 0 0 1 0.001\n", "EN\n",
                  properties);
    EXPECT_EQ(assembly->GetSegmentCount(), 2);
    EXPECT_EQ(assembly->GetSymmetry(), 0);
    EXPECT_EQ(assembly->GetUseSymmetry(), 0);
    EXPECT_TRUE(ShownDialogs().empty());
}

// A cylinder keeps the symmetry; a plate, like a wire, drops it.
TEST_F(FileAssemblyTest, CylinderKeepsTheSymmetryAndPlateDropsIt) {
    auto cylinder =
        ReadCards("GW 1 1 1 0 0 2 0 0 0.001\nGX 10 100\nCY 1 0 5 0 0 1 0.2 0.2\nCB 1 1 0 0\n");
    EXPECT_EQ(cylinder->GetSymmetry(), 4);
    EXPECT_EQ(cylinder->GetImageCount(), 1);
    auto plate = ReadCards(
        "GW 1 1 1 0 0 2 0 0 0.001\nGX 10 100\nPL 1 0 3 0\nCR 1 1 3 0 0\nCR 2 1 4 0 0\nCR 3 1 3 1 "
        "0\n");
    EXPECT_EQ(plate->GetSymmetry(), 0);
    EXPECT_EQ(plate->GetImageCount(), 0);
}

TEST_F(FileAssemblyTest, PlateWithLayersAndCorners) {
    auto assembly = ReadCards(
        "PL 1 0 4 2\nDL 0 0 0.001 0 0 0\nDL 0 0 0.002 5 4 2\n"
        "CR 1 1 0 0 0\nCR 2 0 1 0 0\nCR 3 1 1 1 0\nCR 4 1 0 1 0\n");
    EXPECT_TRUE(ShownDialogs().empty());
    ASSERT_EQ(assembly->GetPlateCount(), 1);
    Plate* plate = assembly->GetPlate(1);
    ASSERT_EQ(plate->GetVertexCount(), 4);
    const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 1; i <= 4; ++i) {
        ExpectPoint(plate->GetEdge(i)->Start(), corners[i - 1]);
        ExpectPoint(plate->GetEdge(i)->End(), corners[i % 4]);
        EXPECT_EQ(plate->GetEdge(i)->IsActive(), i == 2 ? 0 : 1) << i;
    }
    ASSERT_EQ(plate->GetLayerCount(), 2);
    // Zero conductivity, permittivity and permeability take their defaults.
    const DielectricLayer* bare = plate->GetLayer(1);
    EXPECT_NEAR(bare->GetThickness(), 0.001, 1e-9);
    EXPECT_NEAR(bare->GetConductivity(), 1e-6, 1e-12);
    EXPECT_EQ(bare->GetPermittivity(), 1.0);
    EXPECT_EQ(bare->GetPermeability(), 1.0);
    const DielectricLayer* coated = plate->GetLayer(2);
    EXPECT_EQ(coated->GetConductivity(), 5.0);
    EXPECT_EQ(coated->GetPermittivity(), 4.0);
    EXPECT_EQ(coated->GetPermeability(), 2.0);
}

// A DL card with fewer numbers than the card holds ends at the next label,
// which is read as the next card.
TEST_F(FileAssemblyTest, ShortCardEndsAtTheNextLabel) {
    auto assembly =
        ReadCards("PL 1 0 3 1\nDL 0 0 0.002\nCR 1 1 0 0 0\nCR 2 1 1 0 0\nCR 3 1 0 1 0\n");
    EXPECT_TRUE(ShownDialogs().empty());
    ASSERT_EQ(assembly->GetPlateCount(), 1);
    EXPECT_NEAR(assembly->GetPlate(1)->GetLayer(1)->GetThickness(), 0.002, 1e-9);
    ExpectPoint(assembly->GetPlate(1)->GetEdge(3)->Start(), Vector3(0, 1, 0));
}

struct PlateErrorCase {
    const char* name;
    std::string cards;
    std::vector<std::string> messages;
    int plates;
};

TEST_F(FileAssemblyTest, PlateCardErrors) {
    const PlateErrorCase cases[] = {
        {"no corners",
         "PL 1 0 0 1\nDL 0 0 0.001\n",
         {"ORVOFileAssembly: Plate must have more than 0 sides"},
         0},
        // Two corners span no plane.
        {"two corners",
         "PL 1 0 2 0\nCR 1 1 0 0 0\nCR 2 1 1 0 0\n",
         {"ORVOFileAssembly: Plate must have more than 2 sides"},
         0},
        // The engine refuses a plate whose edges cross: so does the reader.
        {"bow tie",
         "PL 7 0 4 0\nCR 1 1 0 0 0\nCR 2 1 1 1 0\nCR 3 1 1 0 0\nCR 4 1 0 1 0\n",
         {"ORVOFileAssembly: Plate 7 of the deck has edges 1 and 3 that cross or touch: a "
          "plate's edges may meet only at the corner they share - card ignored"},
         0},
        {"transparent without layers",
         "PL 1 1 3 0\nCR 1 1 0 0 0\nCR 2 1 1 0 0\nCR 3 1 0 1 0\n",
         {"ORVOFileAssembly: Transparent plate with no dielectric layers specified"},
         1},
        {"negative layer values",
         "PL 1 0 3 1\nDL 0 0 0.001 -1 -2 -3\nCR 1 1 0 0 0\nCR 2 1 1 0 0\n"
         "CR 3 1 0 1 0\n",
         {"ORVOFileAssembly: Layer permeability less than 0",
          "ORVOFileAssembly: Layer permittivity less than 0",
          "ORVOFileAssembly: Layer conductivity less than 0"},
         1},
        {"wrong continuation labels read as expected",
         "PL 1 0 3 1\nXX 0 0 0.001\nCR 1 1 0 0 0\nYY 2 1 1 0 0\nCR 3 1 0 1 0\n",
         {"ORVOFileAssembly: Expected DL after PL and got XX",
          "ORVOFileAssembly: Expected CR after PL and got YY"},
         1},
    };
    for (const PlateErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHost::Instance().Reset();
        auto assembly = ReadCards(c.cards + "GW 1 1 0 0 0 0 0 1 0.001\n");
        EXPECT_EQ(ShownDialogs(), c.messages);
        EXPECT_EQ(assembly->GetPlateCount(), c.plates);
        // The card after the plate's cards is read as a card of its own.
        EXPECT_EQ(assembly->GetSegmentCount(), 1);
    }
}

TEST_F(FileAssemblyTest, CylinderFromCYAndCB) {
    auto assembly = ReadCards("CY 1 0 1 2 3 4 0.5 0.25\nCB 1 0 10 20\n");
    ASSERT_EQ(assembly->GetCylinderCount(), 1);
    const Cylinder* cylinder = assembly->GetCylinder(1);
    ExpectPoint(cylinder->GetLocation(), Vector3(1, 2, 3));
    EXPECT_EQ(cylinder->GetTop(), 2.0);
    EXPECT_EQ(cylinder->GetBottom(), -2.0);
    EXPECT_EQ(cylinder->GetXRadius(), 0.5);
    EXPECT_EQ(cylinder->GetYRadius(), 0.25);
    EXPECT_EQ(cylinder->GetTopElevation(), 10.0);
    EXPECT_EQ(cylinder->GetBottomElevation(), 20.0);
    EXPECT_EQ(cylinder->IsTopActive(), 1);
    EXPECT_EQ(cylinder->IsBottomActive(), 0);
}

// MC and MP move the cylinders and plates numbered I1 to I2, as the engine
// does: a deck that follows each cylinder with its own MC card turns each
// cylinder once.
TEST_F(FileAssemblyTest, MoveCardsTurnTheNumberedElementsOnly) {
    auto assembly = ReadCards(
        "CY 1 0 1 0 0 1 0.1 0.1\nCB 1 1 0 0\nMC 1 1 0 0 10\n"
        "CY 2 0 2 0 0 1 0.1 0.1\nCB 1 1 0 0\nMC 2 2 0 0 10\n"
        "PL 1 0 3 0\nCR 1 1 0 0 0\nCR 2 1 1 0 0\nCR 3 1 0 1 0\n"
        "PL 2 0 3 0\nCR 1 1 0 0 5\nCR 2 1 1 0 5\nCR 3 1 0 1 5\nMP 2 2 0 0 90 0 0 1\n");
    const double turn = 10.0 * M_PI / 180.0;
    ExpectPoint(assembly->GetCylinder(1)->GetLocation(),
                Vector3(std::cos(turn), std::sin(turn), 0));
    ExpectPoint(assembly->GetCylinder(2)->GetLocation(),
                Vector3(2 * std::cos(turn), 2 * std::sin(turn), 0));
    EXPECT_NEAR(assembly->GetCylinder(1)->GetOrientation().AngleZ(), turn, 1e-6);
    ExpectPoint(assembly->GetPlate(1)->GetEdge(2)->Start(), Vector3(1, 0, 0));
    // Plate 2 turned a quarter about z and lifted by 1.
    ExpectPoint(assembly->GetPlate(2)->GetEdge(2)->Start(), Vector3(0, 1, 6));
}

TEST_F(FileAssemblyTest, ReflectedPlatesAndCylindersAreImages) {
    auto assembly = ReadCards(
        "PL 1 0 3 0\nCR 1 1 1 0 0\nCR 2 1 2 0 0\nCR 3 1 1 1 0\nCY 1 0 3 0 0 1 0.1 0.1\n"
        "CB 1 1 0 0\nGX 0 100\n");
    ASSERT_EQ(assembly->GetPlateCount(), 2);
    ASSERT_EQ(assembly->GetCylinderCount(), 2);
    ExpectPoint(assembly->GetPlate(2)->GetEdge(2)->Start(), Vector3(-2, 0, 0));
    ExpectPoint(assembly->GetCylinder(2)->GetLocation(), Vector3(-3, 0, 0));
    EXPECT_EQ(assembly->GetPlate(2)->IsImage(), 1);
    EXPECT_EQ(assembly->GetCylinder(2)->IsImage(), 1);
    EXPECT_EQ(assembly->GetPlate(1)->IsImage(), 0);
}

}  // namespace
}  // namespace geomod
