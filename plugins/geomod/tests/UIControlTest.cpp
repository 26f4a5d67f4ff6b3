// The editor figure's controls: the tag table, the setters and the menus
// the plug-in adds.
#include <gtest/gtest.h>

#include <filesystem>

#include "AssemblyFiles.h"
#include "GeomodHost.h"
#include "HostArray.h"
#include "HostCalls.h"
#include "MexBridge.h"
#include "UIControl.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::AssemblyFiles;
using test::HostTest;
using test::Struct;

// A dir answer: one entry per name, isdir as MATLAB gives it for a struct
// built by hand (a double).
MatlabValue Listing(const std::vector<std::pair<std::string, bool>>& entries) {
    MatlabValue listing = MatlabValue::Structs({entries.size(), 1}, {"name", "date", "isdir"});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        listing.Field(i, "name") = MatlabValue::Text(entries[i].first);
        listing.Field(i, "isdir") = MatlabValue::Scalar(entries[i].second ? 1 : 0);
    }
    return listing;
}

class UIControlTest : public HostTest {};

TEST_F(UIControlTest, TagsMapToTheirIndicesAndAMissingOneIsReported) {
    Figure figure = MakeFigure(5);
    // A tag in another case is no tag of the table.
    figure.controls.push_back(figure.controls[0]);
    std::vector<MatlabValue> tags;
    for (std::size_t i = 0; i < figure.tags.Count(); ++i) tags.push_back(figure.tags.Cell(i));
    tags.push_back(MatlabValue::Text("simulatebutton"));
    UIControl controls(figure.controls, figure.handle, test::CellRow(tags));
    EXPECT_EQ(controls.GetHandle(4), figure.controls[3]);
    EXPECT_EQ(controls.GetHandle(5), 0.0);
    EXPECT_EQ(controls.GetHandle(6), figure.controls[4]);
    EXPECT_EQ(TextOf(figure.handle, "Name"), "Untitled");
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>(
                  {"UIControl: UIControl <5> is not initialised",
                   "UIControl: Environment variable VAZEDIRIZ2 not set - cannot generate Assembly "
                   "menus"}));
    controls.Enable(5);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"UIControl: Handle for control not set <5>"}));
}

TEST_F(UIControlTest, SettersWriteTheControlsProperties) {
    Figure figure = MakeFigure();
    UIControl controls(figure.controls, figure.handle, figure.tags);
    const double box = controls.GetHandle(kModelFreqEditBox);
    controls.SetNumber(kModelFreqEditBox, 300.0);
    EXPECT_EQ(TextOf(box, "String"), "300");
    controls.SetNumber(kModelFreqEditBox, 12.4);
    EXPECT_EQ(TextOf(box, "String"), " 12");
    controls.Disable(kEditButton);
    EXPECT_EQ(TextOf(controls.GetHandle(kEditButton), "Enable"), "off");
    controls.Check(kViewLoadsMenu);
    EXPECT_EQ(controls.IsChecked(kViewLoadsMenu), 1);
    // Only the exact lower-case "on" counts.
    Script("get", MatlabValue::Text("On"));
    EXPECT_EQ(controls.IsChecked(kViewLoadsMenu), 0);
    controls.ShowWatch();
    EXPECT_EQ(TextOf(figure.handle, "Pointer"), "watch");
}

TEST_F(UIControlTest, AddPrimitiveMenuHasItsEightItems) {
    Figure figure = MakeFigure();
    UIControl controls(figure.controls, figure.handle, figure.tags);
    struct Item {
        int index;
        int parent;
        const char* label;
        const char* tag;
    };
    const Item items[] = {
        {62, 57, "Segment", "orvseg"},           {63, 57, "UTD Plate", "orvplate"},
        {64, 57, "UTD Cylinder", "orvcyl"},      {65, 57, "Load", "orvload"},
        {66, 57, "Source", "orvsource"},         {67, 57, "Network", ""},
        {68, 67, "Two-port Network", "orvtpnw"}, {69, 67, "Transmission Line", "orvtline"}};
    for (const Item& item : items) {
        const double handle = controls.GetHandle(item.index);
        ASSERT_NE(handle, 0.0) << item.index;
        EXPECT_EQ(TextOf(handle, "Label"), item.label);
        EXPECT_EQ(TextOf(handle, "Tag"), item.tag);
        EXPECT_EQ(TextOf(handle, "Callback"),
                  item.index == 67 ? "" : "orvoincb ('AddPrimitiveMenu')");
        EXPECT_EQ(Graphics().PropertyOf(handle, "parent")->real,
                  std::vector<double>{controls.GetHandle(item.parent)});
    }
}

TEST_F(UIControlTest, AssemblyMenusListSubfoldersFirstAndAppendThemToThePathOnce) {
    AssemblyFiles files(
        {"dipole.m", "helix.p", "readme.txt", "x.m.bak", "protected/", "arrays/yagi.m"});
    // A link in arrays back to the assembly folder would list the tree again
    // and again.
    std::filesystem::create_directory_symlink(files.AssemblyFolder(),
                                              files.AssemblyFolder() + "/arrays/again");
    Script("dir", Listing({{".", true},
                           {"..", true},
                           {"protected", true},
                           {"arrays", true},
                           {"dipole.m", false},
                           {"helix.p", false},
                           {"readme.txt", false},
                           {"x.m.bak", false}}));
    Script("dir", Listing({{".", true}, {"..", true}, {"again", true}, {"yagi.m", false}}));
    Figure figure = MakeFigure();
    UIControl controls(figure.controls, figure.handle, figure.tags);
    const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    std::vector<std::string> listed;
    std::vector<std::string> added;
    for (const auto& call : calls) {
        if (call.name == "dir") listed.push_back(call.arguments[0]->characters);
        if (call.name == "addpath")
            added.push_back(call.arguments[0]->characters + " " + call.arguments[1]->characters);
    }
    const std::string root = files.AssemblyFolder();
    EXPECT_EQ(listed, std::vector<std::string>({root, root + "/arrays"}));
    EXPECT_EQ(added, std::vector<std::string>{root + "/arrays -end"});
    // The menu under AddAssemblyMenu, in order.
    std::vector<std::string> labels;
    std::vector<std::string> subLabels;
    double arraysMenu = 0.0;
    for (double handle : Graphics().Live("uimenu")) {
        const mxArray* parent = Graphics().PropertyOf(handle, "parent");
        if (parent == nullptr) continue;
        if (parent->real[0] == controls.GetHandle(kAddAssemblyMenu)) {
            labels.push_back(TextOf(handle, "Label"));
            if (TextOf(handle, "Label") == "arrays") arraysMenu = handle;
        }
    }
    for (double handle : Graphics().Live("uimenu")) {
        const mxArray* parent = Graphics().PropertyOf(handle, "parent");
        if (parent != nullptr && parent->real[0] == arraysMenu)
            subLabels.push_back(TextOf(handle, "Tag") + ":" + TextOf(handle, "Callback"));
    }
    EXPECT_EQ(labels,
              std::vector<std::string>({"arrays", "dipole", "helix", "readme.txt", "x.m.bak"}));
    EXPECT_EQ(subLabels, std::vector<std::string>({"yagi:orvoincb ('AddAssemblyMenu')"}));
}

TEST_F(UIControlTest, DirectoryListingWithoutItsFieldsIsReported) {
    AssemblyFiles files({});
    Script("dir", Struct({{"name", MatlabValue::Text("x")}}));
    Figure figure = MakeFigure();
    UIControl controls(figure.controls, figure.handle, figure.tags);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>(
                  {"UIControl: No field called 'name' or 'isdir' in directory structure"}));
}

TEST_F(UIControlTest, DeletingTheFigureRestoresShowHiddenHandles) {
    Figure figure = MakeFigure();
    UIControl controls(figure.controls, figure.handle, figure.tags);
    plugin::CallHost("set", {MatlabValue::Scalar(0), MatlabValue::Text("ShowHiddenHandles"),
                             MatlabValue::Text("off")});
    controls.DeleteFigure();
    EXPECT_FALSE(Graphics().Exists(figure.handle));
    EXPECT_EQ(TextOf(0.0, "ShowHiddenHandles"), "off");
    TakeCalls();
    // The deleted figure is not made current again.
    controls.MakeFigureCurrent();
    EXPECT_TRUE(TakeCalls().empty());
}

// The user closed the editor figure: its controls are gone with it. The
// setters and figure operations neither call them (which ended the command)
// nor report them unset; the figure is not made again.
TEST_F(UIControlTest, ControlsOfAFigureClosedByTheUserAreLeftAlone) {
    Figure figure = MakeFigure();
    UIControl controls(figure.controls, figure.handle, figure.tags);
    for (double handle : figure.controls) plugin::CallHost("delete", {MatlabValue::Scalar(handle)});
    plugin::CallHost("delete", {MatlabValue::Scalar(figure.handle)});
    TakeCalls();
    controls.MakeFigureCurrent();
    controls.SetFigureName("model");
    controls.ShowWatch();
    controls.Enable(kEditButton);
    controls.SetNumber(kModelFreqEditBox, 300.0);
    controls.Check(kViewLoadsMenu);
    EXPECT_EQ(controls.IsChecked(kViewLoadsMenu), 0);
    controls.DeleteFigure();
    EXPECT_EQ(Names(TakeCalls()), std::vector<std::string>(8, "ishghandle"));
}

}  // namespace
}  // namespace geomod
