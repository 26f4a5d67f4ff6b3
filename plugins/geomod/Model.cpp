#include "Model.h"

#include "AssemblyFolders.h"
#include "FrontEnd.h"
#include "MatlabArrays.h"
#include "ORVOFileAssembly.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

Model::Model() : selection_(std::make_unique<MouseSelection>()) {}

Model::~Model() { selection_->Clear(); }

void Model::SetUIControl(UIControl* controls) {
    controls_ = controls;
    UpdateControls();
    for (int menu :
         {kViewLoadsMenu, kViewGroundMenu, kViewSourcesMenu, kOptionsRendererPaintersMenu})
        controls_->Check(menu);
}

void Model::SelectFigure() {
    if (controls_ != nullptr) controls_->MakeFigureCurrent();
}

void Model::SaveState() {
    changed_ = changed_ < 0 ? 1 : changed_ + 1;
    history_->SaveState();
    UpdateControls();
}

MatlabValue Model::RunEditor(const MatlabValue& value) {
    if (value.GetKind() == MatlabValue::Kind::kStruct) return value;
    return geomod::RunEditor(plugin::ExtractString(value));
}

void Model::AddSegment(const MatlabValue& value) {
    const MatlabValue answer = RunEditor(value);
    if (IsEmptyAnswer(answer)) return;
    AddSegments(answer, {"AddSegment", false});
    UpdateSymmetry();
    SaveState();
}

void Model::AddPlate(const MatlabValue& value) {
    const MatlabValue answer = RunEditor(value);
    if (IsEmptyAnswer(answer)) return;
    AddPlates(answer, {"AddPlate", false});
    UpdateSymmetry();
    SaveState();
}

void Model::AddCylinder(const MatlabValue& value) {
    const MatlabValue answer = RunEditor(value);
    if (IsEmptyAnswer(answer)) return;
    AddCylinders(answer, {"AddCylinder", false});
    UpdateSymmetry();
    SaveState();
}

Assembly* Model::MakeAssembly(const MatlabValue& value, const MatlabValue& answer, int index) {
    if (value.GetKind() != MatlabValue::Kind::kStruct &&
        IsFileAssemblyName(plugin::ExtractString(value).c_str()))
        return new ORVOFileAssembly(answer, index);
    return new Assembly(answer, nullptr, index);
}

void Model::AddAssembly(const MatlabValue& value) {
    if (controls_ != nullptr) controls_->ShowWatch();
    MatlabValue answer = value;
    if (value.GetKind() != MatlabValue::Kind::kStruct) {
        const std::string name = plugin::ExtractString(value);
        // Only a function name is called: a text such as "a;b" or "!x" is
        // no assembly m-file.
        if (IsValidAssemblyName(name)) {
            answer = RunAssemblyFile(name, frequency_);
        } else {
            ReportWarning("Model", "Could not find assembly <%s>", name.c_str());
            answer = MatlabValue();
        }
    }
    if (!IsEmptyAnswer(answer)) {
        // Made before it is counted: an answer that a reader cannot take
        // leaves the model as it was.
        Assembly* assembly = MakeAssembly(value, answer, assemblyCounter_ + 1);
        ++assemblyCounter_;
        AddSubAssembly(assembly);
        UpdateSymmetry();
        SaveState();
        UpdateGroupLevelControls();
    }
    if (controls_ != nullptr) controls_->ShowArrow();
}

void Model::UpdateSymmetry() {
    const bool single = GetSegmentCount() == 0 && GetPlateCount() == 0 && GetCylinderCount() == 0 &&
                        GetSubAssemblyCount() == 1;
    Assembly* only = single ? GetSubAssembly(1) : nullptr;
    if (only != nullptr && only->GetSymmetry() != 0) SetSymmetry(0);
    if (GetSymmetry() == 0) {
        if (only != nullptr && only->GetSymmetry() != 0) {
            // The model is now exactly one symmetric assembly, whose images
            // stay images of the model.
            SetSymmetry(only->GetSymmetry());
            only->SetSymmetry(0);
            return;
        }
        for (int i = 1; i <= GetSubAssemblyCount(); ++i) {
            Assembly* sub = GetSubAssembly(i);
            if (sub->GetSymmetry() == 0) continue;
            sub->SetImage(0);
            sub->SetSymmetry(0);
        }
        return;
    }
    SetImage(0);
    SetSymmetry(0);
}

int Model::GetNoOfSymmetryPlanes() const {
    int code = GetSymmetry();
    if (code < 0) return code - 1;
    int planes = 0;
    for (int plane : {4, 2, 1}) {
        if (code >= plane) {
            ++planes;
            code -= plane;
        }
    }
    return planes;
}

int Model::GetMaxGroupLevel() const {
    int level = 1;
    for (int i = 1; i <= GetSubAssemblyCount(); ++i) {
        const int sub = GetSubAssembly(i)->GetMaxGroupLevel();
        if (sub > level) level = sub;
    }
    return level;
}

void Model::IncreaseGroupLevel() {
    const int max = GetMaxGroupLevel();
    if (groupLevel_ == -1) {
        ReportWarning("Model", "Group selection level went above max level");
        groupLevel_ = max;
    }
    if (++groupLevel_ > max) groupLevel_ = max;
    UpdateGroupLevelControls();
}

void Model::DecreaseGroupLevel() {
    const int max = GetMaxGroupLevel();
    if (groupLevel_ == -1) groupLevel_ = max;
    if (--groupLevel_ <= 0) groupLevel_ = 1;
    UpdateGroupLevelControls();
}

void Model::UpdateGroupLevelControls() {
    if (controls_ == nullptr) return;
    const int max = GetMaxGroupLevel();
    bool increase = true;
    bool decrease = true;
    std::string text;
    if (max == 1) {
        increase = decrease = false;
        text = "low";
    } else if (groupLevel_ == max) {
        increase = false;
        text = "high";
    } else if (groupLevel_ == 1) {
        decrease = false;
        text = "low";
    } else if (groupLevel_ >= 2) {
        text = std::to_string(groupLevel_);
    } else {
        return;
    }
    controls_->SetEnabled(kIncreaseGroupLevelButton, increase);
    controls_->SetEnabled(kDecreaseGroupLevelButton, decrease);
    controls_->SetString(kGroupLevelEditBox, text);
}

void Model::SetModelFreq(double frequency) {
    KeepOnFailure([&] {
        frequency_ = frequency;
        for (int i = 1; i <= GetSubAssemblyCount(); ++i) EditAssembly(*GetSubAssembly(i), 0);
    });
    if (GetSubAssemblyCount() > 1) {
        for (int i = 1; i <= GetSubAssemblyCount(); ++i) {
            Assembly* sub = GetSubAssembly(i);
            if (sub->GetSymmetry() == 0) continue;
            if (sub->IsImage() == 0) sub->SetImage(0);
            sub->SetSymmetry(0);
        }
    }
    selection_->Clear();
    SaveState();
}

void Model::Reset() {
    selection_->Clear();
    changed_ = 0;
    frequency_ = 300.0;
    SetSymmetry(0);
    assemblyCounter_ = 1;
    tagIncrement_ = 0;
    Clear();
    ground_->SetDefaults();
    UpdateControls();
}

}  // namespace geomod
