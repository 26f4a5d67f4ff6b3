/*
 * Drives an editor figure and its controls through calls to MATLAB. The constructor marks the
 * figure, files the control handles by the index of their tag, and then builds the menus. After
 * that the control setters get their handle from CheckedHandle, while the figure operations first
 * ask FigureUp, which compares the mark kept here with the one stored in the figure. Both ask the
 * host again on each call, since the user can close the figure at any time. DeleteFigure ends the
 * figure operations by setting the figure handle to 0.
 */
#include "UIControl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ControlTags.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "UIControl";

// The longest tag read from the cell array.
constexpr std::size_t kTagLength = 255;

// The application data through which the editor figure is known.
constexpr const char* kEditorMark = "orvoEditorFigure";

// Whether two texts are equal, case not told apart.
bool SameText(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The characters arrive as unsigned char because tolower is undefined for negative
               // values other than EOF.
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// The order matters: the mark has to be set before SetFigureName, which does nothing until
// FigureUp holds, and the handles are filed before the check for unset controls.
UIControl::UIControl(const std::vector<double>& handles, double figureHandle,
                     const MatlabValue& tagNames)
    : handles_(61), figure_(figureHandle), mark_(0.0) {
    // Without a live figure the mark stays 0, so FigureUp is false from then on, but the control
    // handles are still filed.
    if (figure_ != 0.0 && Exists(figure_) && SameText(TypeOf(figure_), "figure")) {
        // A hidden context menu of the figure's own, which a copy of the
        // figure (hgsave, hgload) carries only under a new handle.
        mark_ = plugin::ExtractDouble(plugin::CallHostForOutputs(
            "uicontextmenu",
            {plugin::CreateMatlabScalar(figure_), plugin::CreateMatlabString("HandleVisibility"),
             plugin::CreateMatlabString("off")},
            1)[0]);
        // FigureUp reads this number back and compares it with mark_.
        plugin::CallHost("setappdata", {plugin::CreateMatlabScalar(figure_),
                                        plugin::CreateMatlabString(kEditorMark),
                                        plugin::CreateMatlabScalar(mark_)});
    }
    // The shorter of the two lists ends the loop. When a tag occurs twice, the later handle
    // replaces the earlier one.
    for (std::size_t i = 0; i < handles.size() && i < tagNames.Count(); ++i) {
        const std::string tag = plugin::ExtractString(tagNames.Cell(i)).substr(0, kTagLength);
        const int index = GetControlIndex(tag);
        // Index 0 means an unknown tag; its handle is dropped.
        if (index != 0) handles_[static_cast<std::size_t>(index)] = handles[i];
    }
    SetFigureName("Untitled");
    // A missing control only causes a warning and construction goes on, since the setters skip a
    // handle of 0.
    for (int index = 1; index <= 60; ++index) {
        if (GetHandle(index) == 0.0)
            ReportWarning(kContext, "UIControl <%i> is not initialised", index);
    }
    BuildPrimitiveMenu();
    BuildAssemblyMenus();
}

int UIControl::GetControlIndex(const std::string& tag) {
    for (int i = 0; i < 60; ++i) {
        // Indices are 1-based, so the tag at position 0 of the table has index 1. The order of
        // kControlTags therefore has to match ControlIndex.
        if (tag == kControlTags[i]) return i + 1;
    }
    return 0;
}

double UIControl::CheckedHandle(int index) {
    const double handle = GetHandle(index);
    if (handle == 0.0) ReportWarning(kContext, "Handle for control not set <%i>", index);
    // The host is asked only about a nonzero handle. A control that has gone gives 0 without a
    // warning, unlike one that was never set.
    return handle != 0.0 && Exists(handle) ? handle : 0.0;
}

bool UIControl::Exists(double handle) { return plugin::ExistingGraphics({handle}).front(); }

std::string UIControl::TypeOf(double handle) {
    const MatlabValue type = plugin::CallHostForOutputs(
        "get", {plugin::CreateMatlabScalar(handle), plugin::CreateMatlabString("Type")}, 1)[0];
    return type.GetKind() == MatlabValue::Kind::kChar ? type.Characters() : std::string();
}

bool UIControl::FigureUp() const {
    // These two tests need no host call, so they also answer cheaply after DeleteFigure.
    if (figure_ == 0.0 || mark_ == 0.0) return false;
    const std::vector<bool> alive = plugin::ExistingGraphics({figure_, mark_});
    if (!alive[0] || !alive[1]) return false;
    const MatlabValue mark = plugin::CallHostForOutputs(
        "getappdata",
        {plugin::CreateMatlabScalar(figure_), plugin::CreateMatlabString(kEditorMark)}, 1)[0];
    // Kind and count are tested before the value is read, because getappdata gives an empty array
    // for a figure without this data. A new figure that reuses the number fails here.
    return mark.GetKind() == MatlabValue::Kind::kDouble && mark.Count() == 1 &&
           mark.Real(0) == mark_;
}

void UIControl::SetEnabled(int index, bool on) {
    // The handle serves as the condition too: 0 from CheckedHandle skips the call.
    if (const double handle = CheckedHandle(index))
        plugin::SetHandleProperty(handle, "Enable", on ? "on" : "off");
}

void UIControl::Enable(int index) { SetEnabled(index, true); }

void UIControl::Disable(int index) { SetEnabled(index, false); }

void UIControl::SetString(int index, const std::string& text) {
    if (const double handle = CheckedHandle(index))
        plugin::SetHandleProperty(handle, "String", text);
}

void UIControl::SetNumber(int index, double number) {
    char text[20];
    // Short numbers are padded to three characters, so 7 becomes two spaces and "7", and 2.6
    // becomes two spaces and "3". Longer ones keep all their digits up to the 19 characters the
    // buffer holds.
    std::snprintf(text, sizeof text, "%3.0f", number);
    SetString(index, text);
}

void UIControl::SetChecked(int index, int flag) {
    if (const double handle = CheckedHandle(index))
        plugin::SetHandleProperty(handle, "Checked", flag == 0 ? "off" : "on");
}

void UIControl::Check(int index) { SetChecked(index, 1); }

void UIControl::Uncheck(int index) { SetChecked(index, 0); }

void UIControl::SetState(int index, bool on) {
    const double handle = CheckedHandle(index);
    if (handle == 0.0) return;
    const std::string type = TypeOf(handle);
    // The same state has another property for each type, and a uicontrol takes a number where the
    // other two take "on" or "off".
    if (SameText(type, "uimenu")) {
        plugin::SetHandleProperty(handle, "Checked", on ? "on" : "off");
    } else if (SameText(type, "uitoggletool")) {
        plugin::SetHandleProperty(handle, "State", on ? "on" : "off");
    } else if (SameText(type, "uicontrol")) {
        plugin::SetHandleProperty(handle, "Value", on ? 1.0 : 0.0);
    }
}

int UIControl::IsChecked(int index) {
    const double handle = CheckedHandle(index);
    // A missing control reads as unchecked, so callers cannot tell the two apart.
    if (handle == 0.0) return 0;
    const MatlabValue answer = plugin::CallHostForOutputs(
        "get", {plugin::CreateMatlabScalar(handle), plugin::CreateMatlabString("Checked")}, 1)[0];
    return answer.GetKind() == MatlabValue::Kind::kChar && answer.Characters() == "on" ? 1 : 0;
}

// A closed editor figure is not made again by figure (handle): the drawing
// goes to the current figure instead.
void UIControl::MakeFigureCurrent() {
    if (FigureUp()) plugin::CallHostForOutputs("figure", {plugin::CreateMatlabScalar(figure_)}, 1);
}

double UIControl::EditorAxes() {
    if (!FigureUp()) return 0.0;
    const MatlabValue figure = plugin::CreateMatlabScalar(figure_);
    // Reading CurrentAxes creates nothing and gives an empty array for a figure without axes; the
    // count test then leads on to making them. Naming the figure as parent keeps the new axes out
    // of whichever figure is current.
    const MatlabValue current = plugin::CallHostForOutputs(
        "get", {figure, plugin::CreateMatlabString("CurrentAxes")}, 1)[0];
    if (current.GetKind() == MatlabValue::Kind::kDouble && current.Count() == 1)
        return current.Real(0);
    return plugin::ExtractDouble(
        plugin::CallHostForOutputs("axes", {plugin::CreateMatlabString("Parent"), figure}, 1)[0]);
}

void UIControl::SetFigureName(const String& name) {
    if (FigureUp()) plugin::SetHandleProperty(figure_, "Name", name.Text());
}

bool UIControl::SetFigureChoice(const std::string& name, const std::string& value) {
    if (!FigureUp()) return false;
    // With a property name and no value, set changes nothing and returns the values allowed. An
    // empty list ends the loop at once and gives false.
    const MatlabValue choices = plugin::CallHostForOutputs(
        "set", {plugin::CreateMatlabScalar(figure_), plugin::CreateMatlabString(name)}, 1)[0];
    if (choices.GetKind() != MatlabValue::Kind::kCell) return false;
    for (std::size_t i = 0; i < choices.Count(); ++i) {
        const MatlabValue& choice = choices.Cell(i);
        if (choice.GetKind() != MatlabValue::Kind::kChar || !SameText(choice.Characters(), value))
            continue;
        // The caller's spelling is passed on, not the host's, as MATLAB ignores case in such
        // values.
        plugin::SetHandleProperty(figure_, name, value);
        return true;
    }
    return false;
}

void UIControl::ShowWatch() {
    if (FigureUp()) plugin::SetHandleProperty(figure_, "Pointer", "watch");
}

void UIControl::ShowArrow() {
    if (FigureUp()) plugin::SetHandleProperty(figure_, "Pointer", "arrow");
}

// The handle is set to 0 even when the figure was already gone, so a second call does nothing. The
// control handles stay filed, and CheckedHandle drops those that no longer exist.
void UIControl::DeleteFigure() {
    if (FigureUp()) {
        // Handle 0 is the MATLAB root, so this setting holds for the whole session. It is read
        // before the change so that the user's own value can be put back after the deletion.
        const MatlabValue old = plugin::CallHostForOutputs(
            "get",
            {plugin::CreateMatlabScalar(0.0), plugin::CreateMatlabString("ShowHiddenHandles")},
            1)[0];
        plugin::SetHandleProperty(0.0, "ShowHiddenHandles", "on");
        plugin::CallHost("delete", {plugin::CreateMatlabScalar(figure_)});
        plugin::CallHost("set", {plugin::CreateMatlabScalar(0.0),
                                 plugin::CreateMatlabString("ShowHiddenHandles"), old});
    }
    // The deleted figure must not be made current again.
    figure_ = 0.0;
}

}  // namespace geomod
