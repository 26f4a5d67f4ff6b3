// The common part of the elements: group names, colours, handles and the
// common record of the structure file.
#include <gtest/gtest.h>

#include <cstdio>

#include "CompoundPrimitive.h"
#include "DisplayToggles.h"
#include "GeomodHost.h"
#include "HostCalls.h"
#include "Primitive.h"

namespace geomod {
namespace {

using test::HostTest;

// An element drawn as one line, so that it has a handle to colour, click and
// delete.
class LineElement : public Primitive {
public:
    void Display() override {
        DeleteGraphics();
        ForgetHandles();
        AddHandles(plugin::CallHostForOutputs("line", {}, 1)[0]);
        UpdateColour();
    }
    using Primitive::AddHandle;
};

class PrimitiveTest : public HostTest {};

TEST_F(PrimitiveTest, GroupNamesGrowOutwardsFromTheElement) {
    Primitive element;
    EXPECT_STREQ(element.GetGroupName()->Text(), "NULL");
    element.AddGroupName("dipole002_arm003");
    element.AddGroupName("dipole002");
    EXPECT_EQ(element.GetGroupCount(), 3);
    EXPECT_EQ(element.GetGroupLevel(), 3);
    EXPECT_STREQ(element.SetGroupLevel(1)->Text(), "NULL");
    EXPECT_STREQ(element.NextGroupName()->Text(), "dipole002_arm003");
    EXPECT_STREQ(element.PreviousGroupName()->Text(), "NULL");
    // Below the top a new name goes directly above the current level.
    element.AddGroupName("inner");
    EXPECT_EQ(element.GetGroupLevel(), 2);
    EXPECT_STREQ(element.SetGroupLevel(3)->Text(), "dipole002_arm003");
    EXPECT_STREQ(element.PreviousGroupName()->Text(), "inner");
    EXPECT_STREQ(element.SetGroupLevel(9)->Text(), "dipole002");
    EXPECT_STREQ(element.NextGroupName()->Text(), "NULL");
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
    EXPECT_STREQ(element.SetGroupLevel(0)->Text(), "NULL");
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>{"Primitive: Getting invalid group name"});
}

TEST_F(PrimitiveTest, SelectGroupMovesTheLevelButNeverOffTheNames) {
    struct Case {
        const char* name;
        int step;
        int selected;
        int level;
    };
    const Case cases[] = {{"top", 1, 1, 3},
                          {"NULL", -1, 1, 1},
                          {"mid", 1, 1, 3},
                          {"mid", -1, 1, 1},
                          {"other", 1, 0, 2}};
    for (const Case& c : cases) {
        Primitive element;
        element.AddGroupName("mid");
        element.AddGroupName("top");
        element.SetGroupLevel(2);
        element.SelectGroup(c.name, 1, c.step);
        EXPECT_EQ(element.IsSelected(), c.selected) << c.name << c.step;
        EXPECT_EQ(element.GetGroupLevel(), c.level) << c.name << c.step;
    }
}

TEST_F(PrimitiveTest, ColourFollowsTheSelectedAndImageFlags) {
    LineElement element;
    element.Display();
    const double handle = element.GetHandle(1);
    EXPECT_EQ(ColourOf(handle, "color"), std::vector<double>({0, 0, 255}));
    element.SetSelected(1);
    EXPECT_EQ(ColourOf(handle, "color"), std::vector<double>({255, 0, 0}));
    element.SetImage(1);
    EXPECT_EQ(ColourOf(handle, "color"), std::vector<double>({165, 42, 42}));
    element.ToggleSelected();
    EXPECT_EQ(ColourOf(handle, "color"), std::vector<double>({128, 128, 128}));
}

TEST_F(PrimitiveTest, WithoutGraphicsNothingIsCalledAndNoHandleIsOwned) {
    LineElement element;
    element.Display();
    const double handle = element.GetHandle(1);
    EXPECT_EQ(element.OwnsHandle(handle + 5e-7), 1);
    element.DeleteGraphics();
    EXPECT_FALSE(Graphics().Exists(handle));
    TakeCalls();
    element.SetColour(113);
    element.SetSelected(1);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(element.OwnsHandle(handle), 0);
}

// A script's own figure has no display switches: its old drawings must go
// all the same, or every redraw adds to them.
TEST_F(PrimitiveTest, DrawingDeletedAlsoWithoutTheEditorFigure) {
    DeleteDisplayToggles();
    double handle = 0.0;
    {
        LineElement element;
        element.Display();
        handle = element.GetHandle(1);
        element.Display();
        EXPECT_FALSE(Graphics().Exists(handle));
        handle = element.GetHandle(1);
    }
    EXPECT_FALSE(Graphics().Exists(handle));
}

// The user closed the figure (or deleted the axes): the element forgets the
// handles without a call on them, which would end the command.
TEST_F(PrimitiveTest, DrawingTakenAwayByTheUserIsForgotten) {
    LineElement element;
    element.Display();
    plugin::CallHost("delete", {plugin::MatlabValue::Scalar(element.GetHandle(1))});
    TakeCalls();
    element.SetSelected(1);
    element.SetProperty("ButtonDownFcn", "orvoincb ('SelectByHandle')");
    element.DeleteGraphics();
    EXPECT_EQ(element.GetHandleCount(), 0);
    EXPECT_EQ(Names(TakeCalls()), std::vector<std::string>(3, "ishghandle"));
}

// An element goes whatever the host answers: an error of its last call ends
// in the destructor (before, it left it and the host process ended).
TEST_F(PrimitiveTest, AHostErrorAtTheEndStaysInTheDestructor) {
    {
        LineElement element;
        // A handle the host claims but cannot delete.
        element.AddHandle(12345.0);
        Script("ishghandle", plugin::MatlabValue::Scalar(1.0));
    }
    EXPECT_EQ(Names(TakeCalls()), std::vector<std::string>({"ishghandle", "delete"}));
    // As MATLAB does at the end of the call, the host frees the arguments
    // that the failed call left.
    mexhost::MexSession::Instance().EndCall();
}

// As the host unloads the plug-in it is not called: the drawings are left.
TEST_F(PrimitiveTest, DrawingsLeftWhileTheHostUnloads) {
    LineElement element;
    element.Display();
    const double handle = element.GetHandle(1);
    TakeCalls();
    GraphicsHandles::LeaveDrawings(true);
    element.DeleteGraphics();
    GraphicsHandles::LeaveDrawings(false);
    EXPECT_EQ(element.GetHandleCount(), 0);
    EXPECT_TRUE(Graphics().Exists(handle));
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(PrimitiveTest, AFailedDrawingCallLeavesNoHandleZero) {
    Script("line", plugin::MatlabValue::Scalar(0.0));
    LineElement element;
    element.Display();
    EXPECT_EQ(element.GetHandleCount(), 0);
    EXPECT_EQ(element.OwnsHandle(0.0), 0);
    // Deleting it later must not reach MATLAB's root object (the host ends
    // the call when a plug-in deletes handle 0).
    element.DeleteGraphics();
    EXPECT_EQ(Names(TakeCalls()), std::vector<std::string>{"line"});
}

TEST_F(PrimitiveTest, CommonRecordRoundTripsAndClearsTheSelection) {
    Primitive written;
    written.AddGroupName("a001_b002");
    written.AddGroupName("a001");
    written.SetGroupLevel(2);
    written.SetTag(7);
    written.SetSelected(1);
    written.SetImage(1);
    std::FILE* file = std::tmpfile();
    written.Write(file);
    std::rewind(file);
    Primitive read;
    read.Read(file);
    std::fclose(file);
    EXPECT_EQ(read.GetGroupCount(), 3);
    EXPECT_EQ(read.GetGroupLevel(), 2);
    EXPECT_STREQ(read.GetGroupName()->Text(), "a001_b002");
    EXPECT_STREQ(read.NextGroupName()->Text(), "a001");
    EXPECT_EQ(read.GetTag(), 7);
    EXPECT_EQ(read.IsImage(), 1);
    EXPECT_EQ(read.IsSelected(), 0);
}

TEST_F(PrimitiveTest, GenericOperationsWarnWithTheirContext) {
    Primitive element;
    CompoundPrimitive compound;
    element.Translate(Vector3());
    EXPECT_EQ(element.EditCallback(), 0);
    element.Display();
    compound.Rotate(RotationMatrix());
    compound.Display();
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"Primitive: Generic routine for translation",
                                        "Primitive: Generic callback for editing primitive",
                                        "Primitive Warning: Display method not implemented",
                                        "CompoundPrimitive: Generic routine for rotation",
                                        "CompoundPrimitive: Display method not implemented"}));
}

TEST_F(PrimitiveTest, CompoundPassesSelectionToItsParts) {
    CompoundPrimitive network;
    auto* port = new LineElement;
    port->Display();
    network.AddPart(port);
    network.SetSelected(1);
    EXPECT_EQ(port->IsSelected(), 1);
    EXPECT_EQ(network.IsAnySelected(), 1);
    network.ToggleSelected();
    EXPECT_EQ(port->IsSelected(), 0);
    port->SetSelected(1);
    EXPECT_EQ(network.IsAnySelected(), 1);
    // Without own graphics the compound's colour reaches no part.
    TakeCalls();
    network.SetColour(3);
    EXPECT_TRUE(TakeCalls().empty());
    network.SetImage(1);
    EXPECT_EQ(port->IsImage(), 1);
}

}  // namespace
}  // namespace geomod
