// The picks of the mouse and the model's selection commands: by number, by
// assembly, by graphics handle, widened and narrowed by group level, and the
// edit of what is picked.
#include <gtest/gtest.h>

#include "AssemblyFiles.h"
#include "GeomodHost.h"
#include "Model.h"
#include "MouseSelection.h"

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

class MouseSelectionTest : public HostTest {};

TEST_F(MouseSelectionTest, EachElementOnceInPickOrder) {
    Plate a(Triangle(0));
    Plate b(Triangle(1));
    Cylinder c(Vector3(), 1, 1, 1, 0, 0, 1, 1);
    MouseSelection picks;
    EXPECT_EQ(picks.LastPrimitive(), nullptr);
    picks.AddPlate(&a);
    picks.AddPlate(&a);
    picks.AddCylinder(&c);
    EXPECT_EQ(picks.CountPrimitives(), 2);
    EXPECT_EQ(picks.LastPrimitive(), &c);
    EXPECT_EQ(picks.LastPlate(), &a);
    // With two held, the last is replaced.
    picks.ReplaceLastPrimitive(&b);
    EXPECT_EQ(picks.CountPrimitives(), 2);
    EXPECT_EQ(picks.LastPrimitive(), &b);
    picks.Clear();
    EXPECT_EQ(picks.LastPrimitive(), nullptr);
    EXPECT_EQ(picks.LastCylinder(), nullptr);
    // With fewer than two, the element is added.
    picks.ReplaceLastPrimitive(&a);
    picks.ReplaceLastPrimitive(&b);
    EXPECT_EQ(picks.CountPrimitives(), 2);
}

TEST_F(MouseSelectionTest, ListsGrowBeyondTheirFirstRoom) {
    std::vector<std::unique_ptr<Plate>> plates;
    MouseSelection picks;
    for (int i = 0; i < 6; ++i) {
        plates.push_back(std::make_unique<Plate>(Triangle(i)));
        picks.AddPlate(plates.back().get());
    }
    for (const auto& plate : plates) picks.AddPlate(plate.get());
    EXPECT_EQ(picks.CountPrimitives(), 6);
    EXPECT_EQ(picks.LastPlate(), plates.back().get());
}

TEST_F(MouseSelectionTest, SelectedSegmentsInPickOrder) {
    Segment a(Vector3(), Vector3(1, 0, 0), 0.001, 1e10);
    Segment b(Vector3(), Vector3(2, 0, 0), 0.001, 1e10);
    Segment c(Vector3(), Vector3(3, 0, 0), 0.001, 1e10);
    MouseSelection picks;
    for (Segment* segment : {&a, &b, &c}) picks.AddSegment(segment);
    a.SetSelected(1);
    c.SetSelected(1);
    EXPECT_EQ(picks.CountSelectedSegments(), 2);
    EXPECT_EQ(picks.GetSelectedSegment(1), &a);
    EXPECT_EQ(picks.GetSelectedSegment(2), &c);
    EXPECT_EQ(picks.GetSelectedSegment(3), nullptr);
    EXPECT_EQ(picks.LastSegment(), &c);
}

TEST_F(MouseSelectionTest, ErrorCodeSelectsTheSegmentsCarryingIt) {
    Model model;
    MatlabValue wire = Struct({{"end2", Rows(3, 1, {0, 0, 1})}});
    Script("orvrun", CellRow({wire, wire, wire}));
    model.AddSegment(MatlabValue::Text("orvseg"));
    int second = 2;
    Segment* marked = model.GetSegmentByIndex(second);
    marked->SetErrorCode(7);
    model.DisplayError(7);
    EXPECT_EQ(model.CountSelectedSegments(), 1);
    EXPECT_EQ(marked->IsSelected(), 1);
    model.DisplayError(0);
    EXPECT_EQ(model.CountSelectedSegments(), 2);
}

// A model holding the assembly dipole (index 2) with its plate and the
// sub-assembly arm (index 1) with two plates, and a plate of its own.
class ModelSelectionTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        MatlabValue arm = Struct(
            {{"name", MatlabValue::Text("arm")}, {"plates", CellRow({Triangle(1), Triangle(2)})}});
        model.AddAssembly(Struct({{"name", MatlabValue::Text("dipole")},
                                  {"plates", Triangle(0)},
                                  {"assemblies", CellRow({arm})}}));
        model.AddPlate(Triangle(9));
        model.UnselectAll(1);
        TakeCalls();
    }
    Plate* PlateNumber(int n) { return model.GetPlateByIndex(n); }
    std::vector<int> SelectedPlates() {
        std::vector<int> selected;
        for (int n = 1; n <= 4; ++n) selected.push_back(PlateNumber(n)->IsSelected());
        return selected;
    }

    Model model;
};

TEST_F(ModelSelectionTest, NumbersRunThroughOwnPlatesThenTheAssemblies) {
    // Plate 1 is the model's own, 2 dipole's, 3 and 4 arm's.
    model.SelectPlate(3, 1);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 0}));
    model.SelectPlate(1, 0);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({1, 0, 1, 0}));
    EXPECT_EQ(model.GetSelection().LastPrimitive(), PlateNumber(1));
    // A number without a plate changes nothing.
    model.SelectPlate(5, 0);
    model.SelectCylinder(1, 0);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({1, 0, 1, 0}));
    model.SelectPlate(3, 0);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({1, 0, 0, 0}));
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

// A selected assembly is picked as a click on its first element at the
// assembly's level picks it, for Edit. The fault was no pick: Edit after
// SelectAssembly did nothing.
TEST_F(ModelSelectionTest, AssemblyNumberTogglesTheWholeSubtree) {
    model.SelectAssembly(2, 1);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 1}));
    EXPECT_EQ(model.GetSelection().LastPrimitive(), PlateNumber(3));
    EXPECT_STREQ(PlateNumber(3)->GetGroupName()->Text(), "dipole002_arm001");
    PlateNumber(4)->SetSelected(0);
    model.SelectAssembly(1, 0);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 1, 1, 1}));
    EXPECT_EQ(model.GetSelection().LastPrimitive(), PlateNumber(2));
    EXPECT_STREQ(PlateNumber(3)->GetGroupName()->Text(), "dipole002");
    // Unselected, it leaves no selected pick for Edit.
    model.SelectAssembly(1, 0);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(model.GetSelection().LastPrimitive()->IsSelected(), 0);
}

TEST_F(ModelSelectionTest, ClickWidensToTheEnclosingGroupsAndBack) {
    Plate* armPlate = PlateNumber(3);
    // Down to the element itself, as after a click at level 1.
    armPlate->SetGroupLevel(1);
    model.SelectByHandle(armPlate->GetHandle(1), 1);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 0}));
    model.SelectMore();
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 1}));
    model.SelectMore();
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 1, 1, 1}));
    model.SelectMore();
    EXPECT_EQ(
        Dialogs(TakeCalls()),
        std::vector<std::string>({"Model: GroupUp button should be disabled - no next level"}));
    model.SelectLess();
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 1}));
    model.SelectLess();
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 0}));
    model.SelectLess();
    EXPECT_EQ(
        Dialogs(TakeCalls()),
        std::vector<std::string>({"Model: GroupDown button should be disabled - no prev level"}));
}

TEST_F(ModelSelectionTest, ClickAtTheModelsGroupLevel) {
    Plate* armPlate = PlateNumber(4);
    // Level 2 is the arm for its plates.
    model.DecreaseGroupLevel();
    model.DecreaseGroupLevel();
    ASSERT_EQ(model.GetGroupLevel(), 1);
    model.IncreaseGroupLevel();
    model.SelectByHandle(armPlate->GetHandle(3), 1);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 1, 1}));
    // A second click on the selected group unselects it.
    model.SelectByHandle(armPlate->GetHandle(1), 0);
    EXPECT_EQ(SelectedPlates(), std::vector<int>({0, 0, 0, 0}));
}

TEST_F(ModelSelectionTest, ClickOnNothingOfTheModelIsReported) {
    model.SelectByHandle(12345.5, 1);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"Model: SelectByHandle could not find primitive"}));
}

TEST_F(ModelSelectionTest, WidenWithoutAPickWarns) {
    model.SelectMore();
    model.SelectLess();
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>(
                  {"Model: GroupUp button should be disabled - no selected primitive",
                   "Model: GroupDown button should be disabled - no selected primitive"}));
}

TEST_F(ModelSelectionTest, SelectAllPicksTheFirstPlateOfALoneAssembly) {
    Model lone;
    lone.AddAssembly(Struct({{"name", MatlabValue::Text("outer")},
                             {"assemblies", CellRow({Struct({{"name", MatlabValue::Text("inner")},
                                                             {"plates", Triangle(4)}})})}}));
    lone.UnselectAll(1);
    lone.SelectAll();
    int first = 1;
    EXPECT_EQ(lone.GetSelection().LastPrimitive(), lone.GetPlateByIndex(first));
    EXPECT_TRUE(lone.IsAllSelected());
    model.SelectAll();
    EXPECT_EQ(model.GetSelection().LastPrimitive(), nullptr);
}

TEST_F(ModelSelectionTest, EditOfAnAssemblyRebuildsItAndPicksItsNewFirstElement) {
    AssemblyFiles files({"dipole.m"});
    // The model's own plate, then a click on an arm plate at its top level:
    // the whole of dipole002 is selected and the arm plate picked last.
    model.SelectPlate(1, 1);
    model.SelectByHandle(PlateNumber(3)->GetHandle(1), 0);
    ASSERT_EQ(SelectedPlates(), std::vector<int>({1, 1, 1, 1}));
    Script("dipole", Struct({{"name", MatlabValue::Text("dipole")},
                             {"plates", CellRow({Triangle(5), Triangle(6)})}}));
    const int changed = model.IsChanged();
    model.Edit();
    // The old picks went with the rebuild; the pick is the new first plate.
    Primitive* picked = model.GetSelection().LastPrimitive();
    EXPECT_EQ(model.GetSelection().CountPrimitives(), 1);
    EXPECT_EQ(model.GetSelection().LastPlate(), nullptr);
    int second = 2;
    EXPECT_EQ(picked, model.GetPlateByIndex(second));
    EXPECT_EQ(picked->IsSelected(), 1);
    EXPECT_EQ(model.CountPlates(), 3);
    EXPECT_EQ(model.IsChanged(), changed + 1);
    // Editing again reaches the rebuilt assembly through the new pick.
    Script("dipole", MatlabValue());
    model.Edit();
    EXPECT_EQ(model.CountPlates(), 3);
}

TEST_F(ModelSelectionTest, EditOfAPlateRunsItsEditor) {
    model.SelectPlate(1, 1);
    Script("orvrun", Triangle(3));
    model.Edit();
    EXPECT_EQ(PlateNumber(1)->GetEdge(1)->Start().z, 3);
    EXPECT_EQ(model.IsChanged(), 3);
}

// Two wires and a line from the first to nowhere, all drawn: the clicks
// on the line, its ports and the wires.
class NetworkPickTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        for (double x : {1.0, 2.0}) {
            model.AddSegment(Struct({{"end1", Rows(3, 1, {x, 0, 0})},
                                     {"end2", Rows(3, 1, {x, 0, 1})},
                                     {"radius", MatlabValue::Scalar(0.001)}}));
        }
        int first = 1;
        int second = 2;
        wire1 = model.GetSegmentByIndex(first);
        wire2 = model.GetSegmentByIndex(second);
        line = new TransmissionLine(wire1, nullptr, 50, 1, 0, Complex(), Complex());
        model.Assembly::AddNetwork(line);
        model.UnselectAll(1);
        TakeCalls();
    }

    Model model;
    Segment* wire1 = nullptr;
    Segment* wire2 = nullptr;
    TransmissionLine* line = nullptr;
};

// A network owns exactly its own handles: the test for that once compared
// with "less than 0" and no click ever found a network.
TEST_F(NetworkPickTest, ClickOnTheLineTogglesItWithItsPorts) {
    ASSERT_GT(line->GetHandleCount(), 0);
    model.SelectByHandle(line->GetHandle(1), 1);
    EXPECT_EQ(line->IsSelected(), 1);
    EXPECT_EQ(line->GetPort(1)->IsSelected(), 1);
    EXPECT_EQ(line->GetPort(2)->IsSelected(), 1);
    EXPECT_EQ(model.GetSelection().LastNetwork(), line);
    EXPECT_EQ(model.GetSelection().LastPrimitive(), nullptr);
    EXPECT_EQ(wire1->IsSelected() + wire2->IsSelected(), 0);
    model.SelectByHandle(line->GetHandle(1), 0);
    EXPECT_EQ(line->IsSelected(), 0);
    EXPECT_EQ(line->GetPort(2)->IsSelected(), 0);
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

// A click on the loose port, then on a wire: the user is asked whether to
// attach the port to that wire, and the answer decides.
TEST_F(NetworkPickTest, ClickOnAPortThenOnAWireOffersToAttachIt) {
    struct Case {
        const char* answer;
        bool attaches;
    };
    for (const Case& c : {Case{"Yes", true}, Case{"No", false}}) {
        SCOPED_TRACE(c.answer);
        NetworkPort* loose = line->GetPort(2);
        loose->Disconnect(loose->GetSegment());
        ASSERT_EQ(loose->GetHandleCount(), 1);
        model.SelectByHandle(loose->GetHandle(1), 1);
        EXPECT_EQ(loose->IsSelected(), 1);
        EXPECT_EQ(line->IsSelected(), 0);
        EXPECT_EQ(model.GetSelection().LastPort(), loose);
        Script("questdlg", MatlabValue::Text(c.answer));
        model.SelectByHandle(wire2->GetHandle(1), 0);
        EXPECT_EQ(wire2->IsSelected(), 1);
        EXPECT_EQ(Dialogs(TakeCalls()),
                  std::vector<std::string>(
                      {"Orvane Question: Would you like to connect network port to segment ?"}));
        EXPECT_EQ(loose->GetSegment(), c.attaches ? wire2 : nullptr);
    }
}

// A click on a wire with no port picked asks nothing.
TEST_F(NetworkPickTest, ClickOnAWireAloneAsksNothing) {
    model.SelectByHandle(wire2->GetHandle(1), 1);
    EXPECT_EQ(wire2->IsSelected(), 1);
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

// Edit with the line picked runs its editor; the answer's values are kept
// and the change counted.
TEST_F(NetworkPickTest, EditOfAPickedLineRunsItsEditor) {
    model.SelectByHandle(line->GetHandle(1), 1);
    MatlabValue answer = line->GetMatlabValues();
    answer.Field(0, "zo") = MatlabValue::Scalar(75);
    Script("orvrun", answer);
    const int changed = model.IsChanged();
    model.Edit();
    EXPECT_EQ(line->GetMatlabValues().Field(0, "zo").Real(0), 75);
    EXPECT_EQ(model.IsChanged(), changed + 1);
}

// The model's line between the two wires of the assembly pair: a rebuild
// of pair (a new model frequency) deletes the wires, so the line must let
// go of them; a cancelled rebuild keeps them joined.
TEST_F(MouseSelectionTest, RebuiltAssemblyLetsTheModelsLineGo) {
    AssemblyFiles files({"pair.m"});
    const auto pairStruct = [] {
        MatlabValue wire = Struct({{"end1", Rows(3, 1, {0, 0, 0})},
                                   {"end2", Rows(3, 1, {0, 0, 1})},
                                   {"radius", MatlabValue::Scalar(0.001)}});
        return Struct({{"name", MatlabValue::Text("pair")}, {"segments", CellRow({wire, wire})}});
    };
    Model model;
    model.AddAssembly(pairStruct());
    int first = 1;
    int second = 2;
    Segment* wire1 = model.GetSegmentByIndex(first);
    Segment* wire2 = model.GetSegmentByIndex(second);
    auto* line = new TransmissionLine(wire1, wire2, 50, 1, 0, Complex(), Complex());
    model.Assembly::AddNetwork(line);
    Script("pair", MatlabValue());
    model.SetModelFreq(150);
    EXPECT_EQ(line->GetPort(1)->GetSegment(), wire1);
    EXPECT_EQ(line->GetPort(2)->GetSegment(), wire2);
    Script("pair", pairStruct());
    model.SetModelFreq(100);
    for (int port = 1; port <= 2; ++port) {
        EXPECT_EQ(line->GetPort(port)->GetSegment(), nullptr);
        EXPECT_EQ(line->GetPort(port)->IsConnected(), 0);
    }
    EXPECT_EQ(model.CountSegments(), 2);
    // Drawn again without the wires: the ports keep their last positions.
    model.Redraw();
}

// A click on a wire of an assembly at its top level takes the assembly's
// own line with it; the assembly then counts as wholly selected, and its
// copy carries a line of its own between the copied wires.
TEST_F(MouseSelectionTest, GroupClickTakesTheAssemblysLineAlong) {
    const auto wire = [](double x) {
        return Struct({{"end1", Rows(3, 1, {x, 0, 0})},
                       {"end2", Rows(3, 1, {x, 0, 1})},
                       {"radius", MatlabValue::Scalar(0.001)}});
    };
    const auto scalar = [](double value) { return MatlabValue::Scalar(value); };
    Model model;
    model.AddAssembly(Struct({{"name", MatlabValue::Text("pair")},
                              {"segments", CellRow({wire(1), wire(2)})},
                              {"translines", CellRow({Struct({{"port1Seg", scalar(1)},
                                                              {"port2Seg", scalar(2)},
                                                              {"zo", scalar(50)},
                                                              {"len", scalar(1)},
                                                              {"crossed", scalar(0)},
                                                              {"admit1", scalar(0)},
                                                              {"admit2", scalar(0)}})})}}));
    model.UnselectAll(1);
    Assembly* pair = model.GetSubAssembly(1);
    NetworkElement* line = pair->GetNetwork(1);
    int first = 1;
    const double click = model.GetSegmentByIndex(first)->GetHandle(1);
    model.SelectByHandle(click, 1);
    EXPECT_EQ(model.CountSelectedSegments(), 2);
    EXPECT_EQ(line->IsSelected(), 1);
    EXPECT_TRUE(pair->IsAllSelectedWithNetworks());
    model.Translate(0, 1, 0, 1);
    ASSERT_EQ(model.GetSubAssemblyCount(), 2);
    Assembly* copy = model.GetSubAssembly(2);
    ASSERT_EQ(copy->GetNetworkCount(), 1);
    int copy1 = 1;
    int copy2 = 2;
    EXPECT_EQ(copy->GetNetwork(1)->GetPort(1)->GetSegment(), copy->GetSegmentByIndex(copy1));
    EXPECT_EQ(copy->GetNetwork(1)->GetPort(2)->GetSegment(), copy->GetSegmentByIndex(copy2));
    // A second click unselects the group, line included.
    model.SelectByHandle(click, 1);
    model.SelectByHandle(click, 0);
    EXPECT_EQ(line->IsSelected(), 0);
}

}  // namespace
}  // namespace geomod
