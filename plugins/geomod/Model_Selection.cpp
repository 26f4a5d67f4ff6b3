// Picking elements by number, by assembly and by mouse click, widening and
// narrowing a pick by group level, editing what is picked, and the display
// commands.
#include <algorithm>
#include <utility>
#include <vector>

#include "Model.h"
#include "ReportError.h"

namespace geomod {

namespace {

// Each pick lives in two places that have to agree: the selected flag on the element and the
// record in selection_, whose last entry later commands act on. A picking command may drop the old
// pick, then records the element, sets or flips its flag and refreshes the controls. Group names
// link an element to the assemblies around it, and a whole group is switched by sending its name
// down the tree. Edits that succeed end in SaveState, and those that change geometry redraw the
// networks and update the symmetry first.
constexpr const char* kContext = "Model";

// Tests for the text "NULL", which marks an element without a group at this level; the pointer
// itself is dereferenced, so it must not be null.
bool IsNull(const String* name) { return *name == "NULL"; }

}  // namespace

// Flags everything, but records a pick only when the model holds a single top-level item, so that
// Edit has one clear target. Two segments give own == 2 and record nothing; a lone sub-assembly is
// represented by its first segment, else plate, else cylinder.
void Model::SelectAll() {
    SetSelected(1);
    selection_->Clear();
    ResetGroupLevels();
    const int own = GetSegmentCount() + GetPlateCount() + GetCylinderCount() + GetNetworkCount() +
                    GetSubAssemblyCount();
    if (own == 1 && GetSegmentCount() == 1) {
        int first = 1;
        selection_->AddSegment(GetSegmentByIndex(first));
    } else if (own == 1 && GetPlateCount() == 1) {
        selection_->AddPlate(GetPlate(1));
    } else if (own == 1 && GetCylinderCount() == 1) {
        selection_->AddCylinder(GetCylinder(1));
    } else if (own == 1 && GetNetworkCount() == 1) {
        selection_->AddNetwork(GetNetwork(1));
    } else if (own == 1) {
        int firstSegment = 1;
        int firstPlate = 1;
        int firstCylinder = 1;
        if (Segment* segment = GetSubAssembly(1)->GetSegmentByIndex(firstSegment)) {
            selection_->AddSegment(segment);
        } else if (Plate* plate = GetSubAssembly(1)->GetPlateByIndex(firstPlate)) {
            selection_->AddPlate(plate);
        } else if (Cylinder* cylinder = GetSubAssembly(1)->GetCylinderByIndex(firstCylinder)) {
            selection_->AddCylinder(cylinder);
        }
    }
    UpdateControls();
}

// The picking commands pass 0 because the group level must outlive the old pick: SelectByHandle
// reads groupLevel_ right after this call.
void Model::UnselectAll(int resetLevels) {
    SetSelected(0);
    selection_->Clear();
    UpdateControls();
    if (resetLevels != 0) ResetGroupLevels();
}

// An index that finds nothing still clears the old pick when newSelection is set. With
// newSelection 0, picking the same segment twice flips its flag off again although it was handed
// to selection_, so Edit checks the flag as well as the record.
void Model::SelectSegment(int index, int newSelection) {
    if (newSelection != 0) UnselectAll(0);
    if (Segment* segment = GetSegmentByIndex(index)) {
        selection_->AddSegment(segment);
        segment->ToggleSelected();
    }
    UpdateControls();
}

void Model::SelectPlate(int index, int newSelection) {
    if (newSelection != 0) UnselectAll(0);
    if (Plate* plate = GetPlateByIndex(index)) {
        selection_->AddPlate(plate);
        plate->ToggleSelected();
    }
    UpdateControls();
}

void Model::SelectCylinder(int index, int newSelection) {
    if (newSelection != 0) UnselectAll(0);
    if (Cylinder* cylinder = GetCylinderByIndex(index)) {
        selection_->AddCylinder(cylinder);
        cylinder->ToggleSelected();
    }
    UpdateControls();
}

void Model::SelectAssembly(int index, int newSelection) {
    if (newSelection != 0) UnselectAll(0);
    if (Assembly* assembly = GetAssemblyByIndex(index)) {
        // A partly selected assembly becomes wholly selected; only a fully selected one is
        // switched off.
        const int selected = assembly->IsAllSelected() ? 0 : 1;
        assembly->SetSelected(selected);
        // As a click on its first element at the assembly's group level:
        // Edit then edits the assembly.
        Primitive* first = assembly->FirstElement();
        if (selected == 1 && first != nullptr) {
            assembly->SelectGroup(assembly->GetFullName(), 1, 0);
            selection_->AddPrimitive(first);
        }
    }
    UpdateControls();
}

// Records the element but leaves its flag alone, since SelectByHandle has yet to decide between
// this element and its whole group.
Primitive* Model::PickByHandle(double handle) {
    if (Segment* segment = FindSegmentByHandle(handle)) {
        selection_->AddSegment(segment);
        return segment;
    }
    if (Plate* plate = FindPlateByHandle(handle)) {
        selection_->AddPlate(plate);
        return plate;
    }
    if (Cylinder* cylinder = FindCylinderByHandle(handle)) {
        selection_->AddCylinder(cylinder);
        return cylinder;
    }
    return nullptr;
}

void Model::SelectByHandle(double handle, int newSelection) {
    if (newSelection != 0) UnselectAll(0);
    // The ground is not recorded in selection_; EditNetworkOrGround finds it by its own flag.
    if (ground_->OwnsHandle(handle) == 1) {
        ground_->ToggleSelected();
        return;
    }
    if (Primitive* element = PickByHandle(handle)) {
        // Level -1 keeps the element's current group, any other level is applied to it first. The
        // name is copied so that it stays fixed while SelectGroup works through the elements.
        const String name(groupLevel_ == -1 ? *element->GetGroupName()
                                            : *element->SetGroupLevel(groupLevel_));
        if (IsNull(&name)) {
            element->ToggleSelected();
        } else {
            // The clicked element decides for the group: if it was selected the group goes off,
            // otherwise on, so a mixed group ends up uniform.
            SelectGroup(name, element->IsSelected() == 1 ? 0 : 1, 0);
        }
        // A port picked before, then its segment: the user may join them.
        if (selection_->CountPorts() == 1 && selection_->LastSegment() == element) ConnectPort();
    } else if (NetworkElement* network = FindNetworkByHandle(handle)) {
        network->ToggleSelected();
        selection_->AddNetwork(network);
    } else if (NetworkPort* port = FindPortByHandle(handle)) {
        port->ToggleSelected();
        selection_->AddPort(port);
    } else {
        ReportError(kContext, "SelectByHandle could not find primitive");
    }
    UpdateControls();
}

// No name is matched here: every element, network and sub-assembly gets the call and applies the
// name itself.
void Model::SelectGroup(const String& name, int selected, int levelStep) {
    ForEachOwnElement([&](Primitive& element) { element.SelectGroup(name, selected, levelStep); });
    for (int i = 1; i <= GetNetworkCount(); ++i)
        GetNetwork(i)->SelectGroup(name, selected, levelStep);
    for (int i = 1; i <= GetSubAssemblyCount(); ++i)
        GetSubAssembly(i)->SelectGroup(name, selected, levelStep);
    UpdateControls();
}

void Model::SelectMore() {
    Primitive* picked = selection_->LastPrimitive();
    if (picked == nullptr) {
        ReportWarning(kContext, "GroupUp button should be disabled - no selected primitive");
    } else if (IsNull(picked->NextGroupName())) {
        ReportWarning(kContext, "GroupUp button should be disabled - no next level");
    } else {
        // The wider group takes the state of the picked element, so widening from a deselected
        // element deselects the group.
        SelectGroup(String(*picked->NextGroupName()), picked->IsSelected() == 1 ? 1 : 0, 0);
    }
    UpdateControls();
}

void Model::SelectLess() {
    Primitive* picked = selection_->LastPrimitive();
    if (picked == nullptr) {
        ReportWarning(kContext, "GroupDown button should be disabled - no selected primitive");
        UpdateControls();
        return;
    }
    // Both names are copied before the first SelectGroup below, whose level step of -1 may change
    // what the element returns for them.
    const String current(*picked->GetGroupName());
    const String previous(*picked->PreviousGroupName());
    if (IsNull(&current)) {
        ReportWarning(kContext, "GroupDown button should be disabled - no prev level");
        UpdateControls();
        return;
    }
    const int selected = picked->IsSelected() == 1 ? 1 : 0;
    // Narrowing takes two passes: with selected 1, the current group is switched to 0 and stepped
    // down a level, then the smaller group is switched back to 1.
    SelectGroup(current, 1 - selected, -1);
    if (IsNull(&previous)) {
        // With no smaller group left, only the picked element gets its state back; sending "NULL"
        // through the model would reach all the others too.
        picked->SelectGroup("NULL", selected, 0);
    } else {
        SelectGroup(previous, selected, 0);
    }
    UpdateControls();
}

Assembly* Model::FindAssembly(const String& fullName) {
    for (int i = 1; i <= GetSubAssemblyCount(); ++i) {
        if (Assembly* found = GetSubAssembly(i)->FindAssembly(fullName)) return found;
    }
    return nullptr;
}

// Edits the last picked element, or the assembly of its current group if it has one. A pick that
// was since deselected does not count, and the network or ground is tried instead.
void Model::Edit() {
    Primitive* picked = selection_->LastPrimitive();
    if (picked == nullptr || picked->IsSelected() != 1) {
        EditNetworkOrGround();
        return;
    }
    const String current(*picked->GetGroupName());
    if (IsNull(&current)) {
        if (picked->EditCallback() == 1) {
            DisplayNetworks();
            UpdateSymmetry();
            SaveState();
        }
        return;
    }
    Assembly* assembly = FindAssembly(current);
    if (assembly == nullptr) {
        ReportWarning(kContext, "Could not find assembly <%s>", current.Text());
        return;
    }
    int rebuilt = 0;
    KeepOnFailure([&] { rebuilt = EditAssembly(*assembly, 1); });
    if (rebuilt != 1) return;
    assembly->SelectGroup(assembly->GetFullName(), 1, 0);
    // The rebuild deleted the picked elements: no pick may point at them.
    selection_->Clear();
    // The new first element takes over as the pick, so a further Edit or SelectMore has something
    // to start from.
    if (Primitive* first = assembly->FirstElement()) selection_->ReplaceLastPrimitive(first);
    DisplayNetworks();
    UpdateSymmetry();
    SaveState();
}

// Ports point at wires that a rebuild deletes, so every port in the tree attached to a wire of
// this assembly is detached beforehand. A network with one end outside loses only its inner
// connection. After a rebuild the ports stay detached.
int Model::EditAssembly(Assembly& assembly, int editFlag) {
    std::vector<Segment*> wires;
    assembly.CollectAllSegments(wires);
    std::vector<std::pair<NetworkPort*, Segment*>> detached;
    ForEachNetwork([&](NetworkElement& network) {
        for (int port = 1; port <= 2; ++port) {
            NetworkPort* networkPort = network.GetPort(port);
            Segment* wire = networkPort->GetSegment();
            if (wire == nullptr || std::find(wires.begin(), wires.end(), wire) == wires.end())
                continue;
            detached.emplace_back(networkPort, wire);
            networkPort->Disconnect(wire);
        }
    });
    const int rebuilt = assembly.Edit(frequency_, editFlag);
    // Cancelled: the wires are still there.
    if (rebuilt == 0) {
        for (const auto& [networkPort, wire] : detached) networkPort->Connect(wire);
    }
    return rebuilt;
}

// A recorded network shuts out the ground, even when it is deselected or its edit changes nothing.
void Model::EditNetworkOrGround() {
    NetworkElement* network = selection_->LastNetwork();
    if (network != nullptr) {
        if (network->IsSelected() == 1 && network->EditCallback() == 1) {
            DisplayNetworks();
            UpdateSymmetry();
            SaveState();
        }
    } else if (ground_->IsSelected() == 1 && ground_->EditCallback() == 1) {
        SaveState();
    }
}

// The flag is read only after toggle() has run, so the menu shows the new state.
void Model::ToggleDisplay(void (*toggle)(), int DisplayToggles::*flag, int menu) {
    if (displayToggles == nullptr) return;
    toggle();
    if (controls_ != nullptr) controls_->SetChecked(menu, displayToggles->*flag);
}

void Model::DisplayLoads() {
    ToggleDisplay(ToggleLoads, &DisplayToggles::showLoads, kViewLoadsMenu);
    DisplaySegmentMarkers(&Segment::DisplayLoads);
}

void Model::DisplaySources() {
    ToggleDisplay(ToggleSources, &DisplayToggles::showSources, kViewSourcesMenu);
    DisplaySegmentMarkers(&Segment::DisplaySources);
}

void Model::DisplaySegmentEnds() {
    ToggleDisplay(ToggleSegmentEnds, &DisplayToggles::showSegmentEnds, kViewSegmentEndsMenu);
    // The qualified call is needed: the plain name would call this method again without end.
    Assembly::DisplaySegmentEnds();
}

void Model::DisplayCoupling() { Assembly::DisplayCoupling(); }

void Model::DisplayError(int code) {
    UnselectAll(0);
    Assembly::DisplayError(code);
    // UnselectAll refreshed the controls before the error was displayed, hence the second refresh.
    UpdateControls();
}

void Model::Redraw() {
    SelectFigure();
    Display();
}

}  // namespace geomod
