#pragma once
// The editor figure's controls as the front end hands them over: the
// handles of its tagged buttons, menus and edit boxes under fixed indices
// (1 to 60; the Add primitive menu's items at 62 to 69), the setters through
// which the model enables, checks and labels them, and the two menus the
// plug-in adds itself: Add primitive and the assembly menus built from the
// folder tree of assembly m-files.

#include <set>
#include <string>
#include <vector>

#include "ArrayDouble.h"
#include "MatlabValue.h"
#include "String.h"

namespace geomod {

// Control indices used by the model.
enum ControlIndex {
    kDecreaseGroupLevelButton = 1,
    kIncreaseGroupLevelButton = 2,
    kSelectLessButton = 3,
    kSelectMoreButton = 4,
    kSimulateButton = 5,
    kRotateButton = 6,
    kReflectButton = 7,
    kTranslateButton = 8,
    kEditButton = 9,
    kDeleteButton = 10,
    kSelectAllButton = 11,
    kUnselectAllButton = 12,
    kViewLoadsMenu = 15,
    kViewSourcesMenu = 17,
    kViewGroundMenu = 18,
    kViewSegmentEndsMenu = 19,
    kOptionsRendererPaintersMenu = 25,
    kSimulateViewOutputMenu = 31,
    kSimulateCheckMenu = 32,
    kSimulateSimulateMenu = 34,
    kSimulateMenu = 35,
    kEditWireConductivityMenu = 37,
    kEditRemoveSourcesMenu = 38,
    kEditRemoveLoadsMenu = 39,
    kEditRemoveCouplingMenu = 40,
    kEditRemoveGroundMenu = 41,
    kEditCopyMenu = 42,
    kEditUnselectAllMenu = 46,
    kEditSelectAllMenu = 47,
    kFileSaveAsMenu = 51,
    kFileSaveMenu = 52,
    kModelFreqEditBox = 55,
    kGroupLevelEditBox = 56,
    kAddPrimitiveMenu = 57,
    kAddGroundMenu = 58,
    kAddAssemblyMenu = 59,
    kAddCouplingMenu = 60,
    kAddSegmentItem = 62,
    kAddPlateItem = 63,
    kAddCylinderItem = 64,
    kAddLoadItem = 65,
    kAddSourceItem = 66,
    kAddNetworkItem = 67,
};

class UIControl {
public:
    // handles[i] belongs to the control whose tag is tagNames{i} (a cell
    // array of char arrays, at least as many as handles); marks the figure
    // as this editor's, names it "Untitled", warns about every control left
    // unset and builds the two menus.
    UIControl(const std::vector<double>& handles, double figureHandle,
              const plugin::MatlabValue& tagNames);
    UIControl(const UIControl&) = delete;
    UIControl& operator=(const UIControl&) = delete;

    // The index of a tag (exact, case-sensitive); 0 for an unknown tag.
    static int GetControlIndex(const std::string& tag);

    // Each setter warns "Handle for control not set <%i>" and does nothing
    // for a control whose handle is 0, and does nothing for one that no
    // longer exists (its figure closed).
    void Enable(int index);
    void Disable(int index);
    void SetEnabled(int index, bool on);
    void SetString(int index, const std::string& text);
    // "%3.0f" of the number.
    void SetNumber(int index, double number);
    void Check(int index);
    void Uncheck(int index);
    void SetChecked(int index, int flag);
    // The on or off state of a control in the form of its type: "Checked"
    // of a uimenu, "State" of a uitoggletool, "Value" of a uicontrol. A
    // control of any other type is left as it is.
    void SetState(int index, bool on);
    // 1 when "Checked" reads exactly "on".
    int IsChecked(int index);

    // The figure operations; nothing while the figure handle is 0 (the
    // pointer is set all the same), names no object any more, or names
    // another figure: once the editor figure is closed, MATLAB gives its
    // number to the user's next figure, which must not be taken.
    void MakeFigureCurrent();
    void SetFigureName(const String& name);
    // MATLAB set of a property of the editor figure to one of the values
    // it takes, which MATLAB set (figure, name) lists (case not told
    // apart): a value that the host does not take, such as a renderer it
    // lacks, is skipped. True when the value was set.
    bool SetFigureChoice(const std::string& name, const std::string& value);
    void ShowWatch();
    void ShowArrow();
    void DeleteFigure();
    // The axes the model is drawn in: the editor figure's current axes,
    // made when it has none, whatever the figure's HandleVisibility (a
    // figure hidden from scripts never becomes the current one); 0 while
    // the editor figure is not up.
    double EditorAxes();

    // uimenu under parent with the label, and with the tag and callback
    // when withCallback; the new item's handle.
    double AddMenuItem(double parent, const std::string& label, const std::string& tag,
                       const std::string& callback, bool withCallback);
    void BuildPrimitiveMenu();
    void BuildAssemblyMenus();

    double GetHandle(int index) const { return handles_[static_cast<std::size_t>(index)]; }

private:
    // The control's handle; 0 after the warning, or when it no longer
    // exists.
    double CheckedHandle(int index);
    // Whether handle still names a graphics object.
    static bool Exists(double handle);
    // The graphics object's type ("figure", "uimenu", ...).
    static std::string TypeOf(double handle);
    // Whether the editor figure is set, still exists and carries this
    // editor's mark, which still exists: a figure the user closed is
    // neither drawn in nor made again, and neither a figure that took its
    // number nor a saved copy of it loaded again is the editor's.
    bool FigureUp() const;
    // Lists folder with MATLAB dir: subfolders (menus, added to the end of
    // the path) first, then files; each real folder once.
    void AddAssemblyFolder(double parent, const std::string& folder,
                           std::set<std::string>& visited);
    double AddAssemblyItem(double parent, const std::string& name);
    // Whether entry i of a dir answer is a folder.
    static bool IsFolderEntry(const plugin::MatlabValue& listing, std::size_t i,
                              const std::string& path);

    ArrayDouble handles_;
    double figure_;
    // The editor's mark in its figure: the handle of a hidden context menu
    // made there, which the figure also carries as application data; 0
    // without an editor figure. A copy of the figure carries that number,
    // but its own menu has another handle, and the mark dies with the
    // figure.
    double mark_;
};

}  // namespace geomod
