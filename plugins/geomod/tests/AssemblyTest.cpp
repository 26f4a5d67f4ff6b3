// The assembly tree: names, building from the assembly struct, the running
// numbering, rebuilding from the assembly m-file, copies and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Assembly.h"
#include "AssemblyFiles.h"
#include "AssemblyFolders.h"
#include "GeomodHost.h"
#include "HostArray.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "MexBridge.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::AssemblyFiles;
using test::CellRow;
using test::HostTest;
using test::Rows;
using test::Struct;

MatlabValue Triangle(double z) {
    return Struct({{"vertices", Rows(3, 3, {0, 0, z, 1, 0, z, 0, 1, z})},
                   {"activeEdges", Rows(1, 3, {1, 1, 1})},
                   {"transparent", MatlabValue::Scalar(0)},
                   {"layer", CellRow({})}});
}

MatlabValue Tube() {
    return Struct(
        {{"location", Rows(1, 3, {0, 0, 5})},
         {"orientation", Rows(1, 3, {0, 0, 0})},
         {"length", MatlabValue::Scalar(2)},
         {"xRadius", MatlabValue::Scalar(1)},
         {"yRadius", MatlabValue::Scalar(1)},
         {"top",
          Struct({{"active", MatlabValue::Scalar(1)}, {"elevation", MatlabValue::Scalar(0)}})},
         {"bottom",
          Struct({{"active", MatlabValue::Scalar(1)}, {"elevation", MatlabValue::Scalar(0)}})}});
}

MatlabValue Properties(const std::vector<std::pair<std::string, MatlabValue>>& named) {
    MatlabValue properties = MatlabValue::Structs({1, named.size()}, {"name", "value"});
    for (std::size_t k = 0; k < named.size(); ++k) {
        properties.Field(k, "name") = MatlabValue::Text(named[k].first);
        properties.Field(k, "value") = named[k].second;
    }
    return properties;
}

// board with two plates, a cylinder and a sub-assembly feed holding one
// plate, itself holding a sub-assembly tip with one plate.
MatlabValue PatchStruct() {
    MatlabValue tip = Struct({{"name", MatlabValue::Text("tip")}, {"plates", Triangle(3)}});
    MatlabValue feed = Struct({{"name", MatlabValue::Text("feed")},
                               {"plates", CellRow({Triangle(2)})},
                               {"assemblies", CellRow({tip})}});
    return Struct({{"name", MatlabValue::Text("board")},
                   {"properties", Properties({{"location", Rows(1, 3, {1, 2, 3})},
                                              {"label", MatlabValue::Text("a b")}})},
                   {"plates", CellRow({Triangle(0), Triangle(1)})},
                   {"cylinders", Tube()},
                   {"assemblies", CellRow({feed})}});
}

class AssemblyTest : public HostTest {};

TEST_F(AssemblyTest, NamesFollowTheParentAndTheIndex) {
    struct Case {
        int index;
        const char* fullName;
    };
    for (const Case& c : {Case{1, "x001"}, Case{1000, "x1000"}, Case{0, "x000"}}) {
        Assembly assembly(Struct({{"name", MatlabValue::Text("x")}}), nullptr, c.index);
        EXPECT_STREQ(assembly.GetFullName().Text(), c.fullName);
    }
    Assembly patch(PatchStruct(), nullptr, 1);
    Assembly* feed = patch.GetSubAssembly(1);
    Assembly* tip = feed->GetSubAssembly(1);
    EXPECT_STREQ(feed->GetFullName().Text(), "board001_feed001");
    EXPECT_STREQ(tip->GetFullName().Text(), "board001_feed001_tip001");
    ASSERT_EQ(tip->GetGroupNameCount(), 3);
    EXPECT_STREQ(tip->GetGroupName(2)->Text(), "board001_feed001");
    EXPECT_STREQ(tip->GetGroupName(3)->Text(), "board001");
    // The tip's plate carries NULL and the three names, the outermost
    // current.
    int n = 4;
    Plate* plate = patch.GetPlateByIndex(n);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetGroupCount(), 4);
    EXPECT_STREQ(plate->GetGroupName()->Text(), "board001");
    EXPECT_STREQ(plate->SetGroupLevel(2)->Text(), "board001_feed001_tip001");
}

// Every new element is selected, a cylinder too (it was once left out).
TEST_F(AssemblyTest, StructElementsAreDrawnAndSelected) {
    Assembly patch(PatchStruct(), nullptr, 1);
    EXPECT_EQ(patch.CountPlates(), 4);
    EXPECT_EQ(patch.CountCylinders(), 1);
    EXPECT_EQ(patch.CountSelectedPlates(), 4);
    EXPECT_EQ(patch.CountSelectedCylinders(), 1);
    EXPECT_EQ(Graphics().Live("patch").size(), 5u);
    EXPECT_EQ(patch.GetMaxGroupLevel(), 4);
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

TEST_F(AssemblyTest, UnknownFieldsAreReported) {
    Assembly assembly(Struct({{"label", MatlabValue::Text("x")},
                              {"translines", CellRow({})},
                              {"plates", Triangle(0)}}),
                      nullptr, 1);
    EXPECT_EQ(assembly.GetPlateCount(), 1);
    EXPECT_EQ(assembly.GetNetworkCount(), 0);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"Assembly: No field called 'name' in matlab structure",
                                        "Assembly: Invalid field in matlab structure <label>"}));
}

MatlabValue VerticalWire(double x) {
    return Struct({{"end1", Rows(3, 1, {x, 0, 0})},
                   {"end2", Rows(3, 1, {x, 0, 1})},
                   {"radius", MatlabValue::Scalar(0.001)}});
}

// A transmission-line or two-port struct between the port numbers given.
MatlabValue NetworkStruct(const char* field, double port1Seg, double port2Seg) {
    const auto scalar = [](double value) { return MatlabValue::Scalar(value); };
    const MatlabValue admittance = plugin::CreateMatlabComplex(Complex(0, 0.02));
    if (std::string(field) == "twoport") {
        return Struct({{"port1Seg", scalar(port1Seg)},
                       {"port2Seg", scalar(port2Seg)},
                       {"y11", admittance},
                       {"y12", scalar(0)},
                       {"y22", admittance}});
    }
    return Struct({{"port1Seg", scalar(port1Seg)},
                   {"port2Seg", scalar(port2Seg)},
                   {"zo", scalar(50)},
                   {"len", scalar(0.5)},
                   {"crossed", scalar(1)},
                   {"admit1", admittance},
                   {"admit2", scalar(0)}});
}

// Two wires of its own and one in a sub-assembly, then one network of the
// field between the port numbers, in a cell array or alone: the segments
// found by the running numbering, or the error that ends the call when a
// number names no segment. The faults: such a network was made with a port
// left loose after a warning, and one not in a cell array was dropped.
TEST_F(AssemblyTest, StructNetworksJoinTheSegmentsTheirNumbersGive) {
    struct Case {
        const char* field;
        double port1Seg;
        double port2Seg;
        int segment1;
        int segment2;
        std::string error;  // a part of the call's error, empty when taken
    };
    const Case cases[] = {
        // The third wire is the sub-assembly's.
        {"translines", 2, 3, 2, 3, ""},
        // A port is a segment's number: 2.9 names none (it once made 2).
        {"translines", 2.9, 3, 0, 0,
         "Assembly pair: transmission line 1: The transmission line struct's field 'port1Seg' "
         "must hold one whole number: it holds 2.9"},
        {"twoport", 3, 1, 3, 1, ""},
        {"translines", 1, 4, 0, 0,
         "Add transmission line could not find port 2 segment: the transmission line struct's "
         "field 'port2Seg' holds 4, but the assembly <pair> holds 3 segments"},
        {"twoport", 4, 2, 0, 0,
         "Add two port network could not find port 1 segment: the two-port network struct's "
         "field 'port1Seg' holds 4"},
        {"translines", 0, 1, 0, 0, "the transmission line struct's field 'port1Seg' holds 0"},
        // Numbers beyond int are refused instead of overflowing.
        {"twoport", -1e30, 1e30, 0, 0,
         "The two-port network struct's field 'port1Seg' must hold one whole number: it holds "
         "-1e+30"},
    };
    for (const Case& c : cases) {
        for (const bool inCell : {true, false}) {
            SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.port1Seg) + " " +
                         std::to_string(c.port2Seg) + (inCell ? " in a cell" : " alone"));
            const MatlabValue network = NetworkStruct(c.field, c.port1Seg, c.port2Seg);
            const MatlabValue pairStruct =
                Struct({{"name", MatlabValue::Text("pair")},
                        {"segments", CellRow({VerticalWire(0), VerticalWire(1)})},
                        {"assemblies", CellRow({Struct({{"name", MatlabValue::Text("inner")},
                                                        {"segments", VerticalWire(2)}})})},
                        {c.field, inCell ? CellRow({network}) : network}});
            if (!c.error.empty()) {
                try {
                    Assembly refused(pairStruct, nullptr, 1);
                    ADD_FAILURE() << "taken";
                } catch (const HostCallError& failure) {
                    EXPECT_NE(std::string(failure.what()).find(c.error), std::string::npos)
                        << failure.what();
                }
                TakeCalls();
                continue;
            }
            Assembly pair(pairStruct, nullptr, 1);
            ASSERT_EQ(pair.GetNetworkCount(), 1);
            const NetworkElement* made = pair.GetNetwork(1);
            EXPECT_EQ(made->GetType(), std::string(c.field) == "twoport"
                                           ? NetworkElement::kTwoPortNetwork
                                           : NetworkElement::kTransmissionLine);
            for (int port = 1; port <= 2; ++port) {
                int n = port == 1 ? c.segment1 : c.segment2;
                EXPECT_EQ(made->GetPort(port)->GetSegment(), pair.GetSegmentByIndex(n))
                    << "port " << port;
                EXPECT_EQ(made->GetPort(port)->IsConnected(), 1);
            }
            // The network is drawn with the wires: its own lines and a line
            // per port.
            EXPECT_GT(made->GetHandleCount(), 0);
            EXPECT_EQ(Dialogs(TakeCalls()), std::vector<std::string>());
        }
    }
}

TEST_F(AssemblyTest, RunningNumberingVisitsOwnListsFirstThenEachSubtree) {
    Assembly patch(PatchStruct(), nullptr, 1);
    const double expectedZ[] = {0, 1, 2, 3};
    for (int i = 1; i <= 4; ++i) {
        int n = i;
        Plate* plate = patch.GetPlateByIndex(n);
        ASSERT_NE(plate, nullptr) << i;
        EXPECT_EQ(plate->GetEdge(1)->Start().z, expectedZ[i - 1]) << i;
    }
    for (int beyond : {5, 0, -1}) {
        int n = beyond;
        EXPECT_EQ(patch.GetPlateByIndex(n), nullptr) << beyond;
    }
    int second = 2;
    EXPECT_STREQ(patch.GetAssemblyByIndex(second)->GetFullName().Text(), "board001_feed001_tip001");
}

TEST_F(AssemblyTest, OwnElementOfAnEmptyListIsNone) {
    Assembly empty(Struct({{"name", MatlabValue::Text("e")}}), nullptr, 1);
    EXPECT_EQ(empty.GetPlate(1), nullptr);
    EXPECT_EQ(empty.GetCylinder(2), nullptr);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"Assembly: Accessing invalid plate 1",
                                        "Assembly: Accessing invalid cylinder 2"}));
}

TEST_F(AssemblyTest, EditRunsTheAssemblyFileWithItsPropertiesAndRebuilds) {
    AssemblyFiles files({"arrays/board.m"});
    Assembly patch(PatchStruct(), nullptr, 1);
    TakeCalls();
    Script("board",
           Struct({{"name", MatlabValue::Text("board")}, {"plates", CellRow({Triangle(7)})}}));
    EXPECT_EQ(patch.Edit(150, 1), 1);
    const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    const mexhost::HostFunctionCall* run = nullptr;
    for (const auto& call : calls) {
        if (call.name == "board" && call.outputCount == 1) run = &call;
    }
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->arguments.size(), 3u);
    EXPECT_EQ(run->arguments[0]->real, std::vector<double>{150});
    const MatlabValue properties = plugin::FromMex(run->arguments[1].get());
    EXPECT_EQ(properties.FieldNames(), std::vector<std::string>({"location", "label"}));
    EXPECT_EQ(plugin::ExtractArray(properties.Field(0, "location")),
              std::vector<double>({1, 2, 3}));
    EXPECT_EQ(run->arguments[2]->real, std::vector<double>{1});
    // The rebuilt assembly keeps its identity and holds the answer only.
    EXPECT_STREQ(patch.GetFullName().Text(), "board001");
    EXPECT_EQ(patch.CountPlates(), 1);
    EXPECT_EQ(patch.CountCylinders(), 0);
    EXPECT_EQ(patch.GetSubAssemblyCount(), 0);
    EXPECT_EQ(Graphics().Live("patch").size(), 1u);
}

TEST_F(AssemblyTest, CancelledEditKeepsEverythingAndRestoresTheColours) {
    AssemblyFiles files({"board.m"});
    Assembly patch(PatchStruct(), nullptr, 1);
    Script("board", MatlabValue());
    EXPECT_EQ(patch.Edit(300, 1), 0);
    EXPECT_EQ(patch.CountPlates(), 4);
    int first = 1;
    EXPECT_EQ(ColourOf(patch.GetPlateByIndex(first)->GetHandle(1), "FaceColor"),
              std::vector<double>({255, 0, 0}));
}

TEST_F(AssemblyTest, OnlyAnAssemblyFileOfTheFoldersIsRun) {
    // The name a structure file gave may be any text: only a function name
    // found in the assembly folders (outside protected ones) is called.
    AssemblyFiles files({"protected/hidden.m", "dipole.p"});
    for (const char* name : {"hidden", "missing", "system('x')"}) {
        Assembly assembly(Struct({{"name", MatlabValue::Text(name)}}), nullptr, 1);
        TakeCalls();
        EXPECT_EQ(assembly.Edit(300, 0), 0);
        const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
        EXPECT_EQ(Names(calls), std::vector<std::string>({"questdlg", "pause"})) << name;
        EXPECT_EQ(Dialogs(calls),
                  std::vector<std::string>{std::string("Assembly: Could not find assembly <") +
                                           name + ">"});
    }
    EXPECT_TRUE(IsAssemblyFile("dipole"));
}

TEST_F(AssemblyTest, AssemblyFolderLinksThatLoopAreLookedAtOnce) {
    AssemblyFiles files({"a/"});
    std::filesystem::create_directory_symlink(files.AssemblyFolder(),
                                              files.AssemblyFolder() + "/a/loop");
    EXPECT_FALSE(IsAssemblyFile("absent"));
}

TEST_F(AssemblyTest, IdentifierRule) {
    for (const char* good : {"a", "yagi_3el", "X9"}) EXPECT_TRUE(IsValidAssemblyName(good)) << good;
    EXPECT_TRUE(IsValidAssemblyName(std::string(63, 'a')));
    for (const std::string& bad :
         {std::string(), std::string("9a"), std::string("_a"), std::string("a b"),
          std::string("a;b"), std::string("a.m"), std::string(64, 'a')})
        EXPECT_FALSE(IsValidAssemblyName(bad)) << bad;
}

TEST_F(AssemblyTest, TranslateMovesTheLocationPropertyAndEveryElement) {
    Assembly patch(PatchStruct(), nullptr, 1);
    patch.Translate(Vector3(1, 1, 1));
    int n = 4;
    EXPECT_TRUE(patch.GetPlateByIndex(n)->GetEdge(1)->Start() == Vector3(1, 1, 4));
    EXPECT_EQ(plugin::ExtractArray(patch.FindProperty("location")->GetMatlabValue()),
              std::vector<double>({2, 3, 4}));
    // feed and tip have no location property: one warning each.
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"Assembly: Could not find location property in feed",
                                        "Assembly: Could not find location property in tip"}));
    patch.Reflect(Vector3(0, 1, 0));
    EXPECT_EQ(plugin::ExtractArray(patch.FindProperty("location")->GetMatlabValue()),
              std::vector<double>({2, -3, 4}));
}

TEST_F(AssemblyTest, RotationTurnsTheLocationAndComposesTheOrientation) {
    MatlabValue properties =
        Properties({{"location", Rows(1, 3, {1, 0, 0})}, {"orientation", Rows(1, 3, {0, 0, 30})}});
    Assembly turned(Struct({{"name", MatlabValue::Text("t")}, {"properties", properties}}), nullptr,
                    1);
    turned.Rotate(RotationMatrix(0, 0, 60));
    const std::vector<double> location =
        plugin::ExtractArray(turned.FindProperty("location")->GetMatlabValue());
    const std::vector<double> angles =
        plugin::ExtractArray(turned.FindProperty("orientation")->GetMatlabValue());
    // Properties hold single precision: 1e-6 of a unit value.
    EXPECT_NEAR(location[0], 0.5, 1e-6);
    EXPECT_NEAR(location[1], std::sqrt(3.0) / 2, 1e-6);
    EXPECT_NEAR(angles[2], 90, 1e-4);
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

// The first three values of a property's first row.
Vector3 Triple(const Property& property) {
    return Vector3(property.GetFloatValue(1, 1), property.GetFloatValue(1, 2),
                   property.GetFloatValue(1, 3));
}

MatlabValue Wire(const Vector3& end1, const Vector3& end2) {
    return Struct({{"end1", Rows(3, 1, {end1.x, end1.y, end1.z})},
                   {"end2", Rows(3, 1, {end2.x, end2.y, end2.z})},
                   {"radius", MatlabValue::Scalar(1e-3)}});
}

// The ends of board's wires in its own frame: its own wire, then the wire of
// its sub-assembly arm, which starts at arm's location.
const Vector3 kBoardWires[2][2] = {{Vector3(0.1, 0.2, 0), Vector3(0.1, 0.25, 0.4)},
                                   {Vector3(0, -0.3, 0.2), Vector3(0.2, -0.3, 0.3)}};

// What the m-file board answers for the location and orientation (degrees)
// given: its wires placed at location, turned by orientation, and arm's
// properties placed so too, as a user's m-file places them.
MatlabValue PlacedBoard(const Vector3& location, const Vector3& angles) {
    const RotationMatrix frame(angles.x, angles.y, angles.z);
    const auto placed = [&](Vector3 point) {
        frame.Transform(point, location);
        return point;
    };
    const auto properties = [&](const Vector3& at) {
        return Properties({{"location", Rows(1, 3, {at.x, at.y, at.z})},
                           {"orientation", Rows(1, 3, {angles.x, angles.y, angles.z})}});
    };
    const Vector3 armAt = placed(kBoardWires[1][0]);
    MatlabValue arm = Struct({{"name", MatlabValue::Text("arm")},
                              {"properties", properties(armAt)},
                              {"segments", Wire(armAt, placed(kBoardWires[1][1]))}});
    return Struct({{"name", MatlabValue::Text("board")},
                   {"properties", properties(location)},
                   {"segments", Wire(placed(kBoardWires[0][0]), placed(kBoardWires[0][1]))},
                   {"assemblies", CellRow({arm})}});
}

// An assembly mirrored in one, two or three planes and rebuilt from its
// m-file at the properties the mirror left stays the mirror image of the
// original, its sub-assembly's wire too. The fault: a mirror was kept as
// orientation angles, which hold rotations only, so a rebuild after an odd
// number of mirrors placed the wires turned, not mirrored.
TEST_F(AssemblyTest, RebuiltMirroredAssemblyStaysTheMirrorImage) {
    AssemblyFiles files({"board.m"});
    const Vector3 location(0.6, 0.7, 0.8);
    const Vector3 angles(10, 20, 30);
    const RotationMatrix frame(angles.x, angles.y, angles.z);
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        std::vector<Vector3> planes;
        bool mirrored;
    };
    for (const Case& c : {Case{{x}, true}, Case{{y}, true}, Case{{z}, true}, Case{{x, y}, false},
                          Case{{y, z, x}, true}}) {
        Assembly board(PlacedBoard(location, angles), nullptr, 1);
        // The sign each coordinate takes from the planes.
        Vector3 signs(1, 1, 1);
        for (const Vector3& plane : c.planes) {
            board.Reflect(plane);
            signs = Vector3(plane.x != 0 ? -signs.x : signs.x, plane.y != 0 ? -signs.y : signs.y,
                            plane.z != 0 ? -signs.z : signs.z);
        }
        EXPECT_EQ(board.IsMirrored(), c.mirrored) << c.planes.size();
        Script("board", PlacedBoard(Triple(*board.FindProperty("location")),
                                    Triple(*board.FindProperty("orientation"))));
        ASSERT_EQ(board.Edit(300, 0), 1);
        EXPECT_EQ(board.IsMirrored(), c.mirrored);
        for (int wire = 0; wire < 2; ++wire) {
            int n = wire + 1;
            const Segment* segment = board.GetSegmentByIndex(n);
            ASSERT_NE(segment, nullptr);
            const Vector3 ends[2] = {segment->End1(), segment->End2()};
            for (int end = 0; end < 2; ++end) {
                Vector3 expected = kBoardWires[wire][end];
                frame.Transform(expected, location);
                expected =
                    Vector3(signs.x * expected.x, signs.y * expected.y, signs.z * expected.z);
                // Properties hold single precision: 1e-6 of a unit value,
                // through a few turns.
                EXPECT_LT(ends[end].Distance(expected), 1e-5)
                    << "mirrors " << c.planes.size() << ", wire " << wire << ", end " << end;
            }
        }
    }
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

// The structure file and a copy keep the mirror; a record of an assembly
// without one is written as before (version 1), and reads unmirrored.
TEST_F(AssemblyTest, MirrorIsKeptByTheRecordAndByACopy) {
    for (bool mirrored : {true, false}) {
        Assembly board(PlacedBoard(Vector3(0.6, 0.7, 0.8), Vector3(10, 20, 30)), nullptr, 1);
        if (mirrored) board.Reflect(Vector3(0, 0, 1));
        std::FILE* file = std::tmpfile();
        board.Write(file);
        std::rewind(file);
        int version = 0;
        ASSERT_EQ(std::fscanf(file, "%i", &version), 1);
        EXPECT_EQ(version, mirrored ? 2 : 1);
        std::rewind(file);
        Assembly read(file, nullptr);
        std::fclose(file);
        EXPECT_TRUE(read.IsComplete());
        EXPECT_EQ(read.IsMirrored(), mirrored);
        EXPECT_EQ(read.GetSubAssembly(1)->IsMirrored(), mirrored);
        EXPECT_EQ(read.CountSegments(), 2);
        const std::unique_ptr<Assembly> copy(board.Clone(nullptr, 2));
        EXPECT_EQ(copy->IsMirrored(), mirrored);
    }
}

TEST_F(AssemblyTest, CopyHasItsOwnIdentityAndUndrawnElements) {
    Assembly patch(PatchStruct(), nullptr, 1);
    TakeCalls();
    std::unique_ptr<Assembly> copy(patch.Clone(nullptr, 5));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_STREQ(copy->GetFullName().Text(), "board005");
    EXPECT_STREQ(copy->GetSubAssembly(1)->GetFullName().Text(), "board005_feed001");
    EXPECT_EQ(copy->CountPlates(), 4);
    EXPECT_EQ(copy->CountSelectedPlates(), 0);
    int n = 4;
    Plate* tipPlate = copy->GetPlateByIndex(n);
    EXPECT_EQ(tipPlate->GetHandleCount(), 0);
    EXPECT_STREQ(tipPlate->GetGroupName()->Text(), "board005");
}

TEST_F(AssemblyTest, DeleteSelectedRemovesThemInOrderAndKeepsTheRest) {
    Assembly patch(PatchStruct(), nullptr, 1);
    patch.SetSelected(0);
    int second = 2;
    patch.GetPlateByIndex(second)->SetSelected(1);
    int tip = 4;
    patch.GetPlateByIndex(tip)->SetSelected(1);
    int anyDeleted = 0;
    EXPECT_EQ(patch.DeleteSelected(anyDeleted), 2);
    EXPECT_EQ(anyDeleted, 1);
    EXPECT_EQ(patch.CountPlates(), 2);
    int first = 1;
    EXPECT_EQ(patch.GetPlateByIndex(first)->GetEdge(1)->Start().z, 0);
    EXPECT_EQ(Graphics().Live("patch").size(), 3u);
}

}  // namespace
}  // namespace geomod

namespace geomod {
namespace {

TEST_F(AssemblyTest, RecordRoundTripsNamesPropertiesAndElements) {
    Assembly written(PatchStruct(), nullptr, 3);
    std::FILE* file = std::tmpfile();
    written.Write(file);
    std::rewind(file);
    Assembly read(file, nullptr);
    std::fclose(file);
    EXPECT_STREQ(read.GetName().Text(), "board");
    EXPECT_STREQ(read.GetFullName().Text(), "board003");
    EXPECT_EQ(read.GetIndex(), 3);
    ASSERT_EQ(read.GetPropertyCount(), 2);
    EXPECT_EQ(plugin::ExtractArray(read.FindProperty("location")->GetMatlabValue()),
              std::vector<double>({1, 2, 3}));
    EXPECT_EQ(read.CountPlates(), 4);
    EXPECT_EQ(read.CountCylinders(), 1);
    ASSERT_EQ(read.GetSubAssemblyCount(), 1);
    Assembly* tip = read.GetSubAssembly(1)->GetSubAssembly(1);
    EXPECT_STREQ(tip->GetFullName().Text(), "board003_feed001_tip001");
    ASSERT_EQ(tip->GetGroupNameCount(), 3);
    EXPECT_STREQ(tip->GetGroupName(3)->Text(), "board003");
    int n = 4;
    Plate* plate = read.GetPlateByIndex(n);
    EXPECT_EQ(plate->GetEdge(1)->Start().z, 3);
    EXPECT_STREQ(plate->GetGroupName()->Text(), "board003");
    // Elements read from a file are not selected.
    EXPECT_EQ(read.CountSelectedPlates(), 0);
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

// Two wires 1 m apart joined by a two-port network and a line in a
// sub-assembly, whose ports lie on the model's wires.
struct NetworkedModel {
    Assembly model;
    Segment* left = new Segment(Vector3(0, 0, 0), Vector3(0, 0, 0.1), 0.001, 1e10);
    Segment* right = new Segment(Vector3(1, 0, 0), Vector3(1, 0, 0.1), 0.001, 1e10);
    NetworkedModel() {
        model.AddSegment(left);
        model.AddSegment(right);
        model.AddNetwork(
            new TwoPortNetwork(left, right, Complex(0, 0.5), Complex(1, 0), Complex(0, -0.5)));
        Assembly* feed = new Assembly(Struct({{"name", MatlabValue::Text("feed")}}), &model, 1);
        feed->AddNetwork(new TransmissionLine(right, left, 50.0f, 2.0f, 1, Complex(), Complex()));
        model.AddSubAssembly(feed);
    }
};

TEST_F(AssemblyTest, RecordKeepsNetworksAndAttachesTheirPortsAgain) {
    NetworkedModel written;
    TakeCalls();
    std::FILE* file = std::tmpfile();
    written.model.Write(file);
    std::rewind(file);
    Assembly read(file, nullptr);
    std::fclose(file);
    ASSERT_EQ(read.CountNetworks(), 2);
    int first = 1;
    int second = 2;
    int two = 2;
    NetworkElement* network = read.GetNetworkByIndex(first);
    NetworkElement* line = read.GetNetworkByIndex(second);
    EXPECT_EQ(network->GetType(), NetworkElement::kTwoPortNetwork);
    EXPECT_EQ(line->GetType(), NetworkElement::kTransmissionLine);
    first = 1;
    Segment* left = read.GetSegmentByIndex(first);
    Segment* right = read.GetSegmentByIndex(two);
    EXPECT_EQ(network->GetPort(1)->GetSegment(), left);
    EXPECT_EQ(network->GetPort(2)->GetSegment(), right);
    // The sub-assembly's line finds the model's wires too.
    EXPECT_EQ(line->GetPort(1)->GetSegment(), right);
    EXPECT_EQ(line->GetPort(2)->GetSegment(), left);
    // Reading draws nothing, and every port found its segment.
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

TEST_F(AssemblyTest, DeletedSegmentLeavesItsPortsLooseAndMovedSegmentsTakeTheirs) {
    NetworkedModel networked;
    networked.model.Translate(Vector3(0, 2, 0));
    networked.model.UpdateNetworkPorts();
    int first = 1;
    NetworkElement* network = networked.model.GetNetworkByIndex(first);
    EXPECT_EQ(network->GetPort(2)->GetPosition().y, 2.0);
    EXPECT_EQ(network->GetPort(2)->GetPosition().x, 1.0);
    networked.model.SetSelected(0);
    networked.right->SetSelected(1);
    int anyDeleted = 0;
    EXPECT_EQ(networked.model.DeleteSelected(anyDeleted), 1);
    EXPECT_EQ(network->GetPort(1)->GetSegment(), networked.left);
    EXPECT_EQ(network->GetPort(2)->GetSegment(), nullptr);
    int second = 2;
    EXPECT_EQ(networked.model.GetNetworkByIndex(second)->GetPort(1)->GetSegment(), nullptr);
}

TEST_F(AssemblyTest, CopiedNetworkJoinsTheCopiedSegments) {
    NetworkedModel networked;
    TakeCalls();
    Assembly copy(networked.model, nullptr, 2);
    // The copy of feed has no wires of its own for its line's ports.
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>(2,
                                       "Assembly Copy Constructor: Could not find seg number of "
                                       "port segment"));
    NetworkElement* feedLine = copy.GetSubAssembly(1)->GetNetwork(1);
    EXPECT_EQ(feedLine->GetPort(1)->GetSegment(), nullptr);
    EXPECT_EQ(feedLine->GetPort(2)->GetSegment(), nullptr);
    int first = 1;
    int two = 2;
    NetworkElement* network = copy.GetNetworkByIndex(first);
    ASSERT_NE(network, nullptr);
    first = 1;
    EXPECT_EQ(network->GetPort(1)->GetSegment(), copy.GetSegmentByIndex(first));
    EXPECT_EQ(network->GetPort(2)->GetSegment(), copy.GetSegmentByIndex(two));
    EXPECT_NE(network->GetPort(1)->GetSegment(), networked.left);
}

TEST_F(AssemblyTest, RecordWithAnUnknownNetworkTypeStopsReading) {
    std::FILE* file = std::tmpfile();
    std::fputs("1 \nx x001 NONE 1 0 \n0\n1\nx001\n0\n0\n0\n1\n3\n", file);
    std::rewind(file);
    Assembly read(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(Dialogs(TakeCalls()), std::vector<std::string>({"Assembly: Invalid network type 3"}));
    EXPECT_STREQ(read.GetFullName().Text(), "x001");
}

}  // namespace
}  // namespace geomod
