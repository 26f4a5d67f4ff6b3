#include "CompoundPrimitive.h"

#include "ReportError.h"

namespace geomod {

namespace {

constexpr const char* kContext = "CompoundPrimitive";

}  // namespace

CompoundPrimitive::~CompoundPrimitive() = default;

int CompoundPrimitive::OwnsHandle(double handle) const {
    return handles_.Owns(handle, 0.0) ? 1 : 0;
}

void CompoundPrimitive::UpdateColour() {
    const int colour = StateColour(image_, selected_);
    if (colour >= 0) SetColour(colour);
}

void CompoundPrimitive::SetColour(int colourIndex) {
    if (handles_.Count() == 0) return;
    handles_.SetColour("color", handles_.Count(), colourIndex);
    for (int i = 1; i <= partCount_; ++i) parts_[i]->SetColour(colourIndex);
}

void CompoundPrimitive::SetProperty(const char* name, const char* value) {
    handles_.SetProperty(name, value);
    for (int i = 1; i <= partCount_; ++i) parts_[i]->SetProperty(name, value);
}

void CompoundPrimitive::ReflectAlongAxis(const Vector3&) {
    ReportWarning(kContext, "Generic routine for reflection along axis");
}

void CompoundPrimitive::Rotate(const RotationMatrix&) {
    ReportWarning(kContext, "Generic routine for rotation");
}

void CompoundPrimitive::Translate(const Vector3&) {
    ReportWarning(kContext, "Generic routine for translation");
}

int CompoundPrimitive::EditCallback() {
    ReportWarning(kContext, "Generic callback for editing primitive");
    return 0;
}

void CompoundPrimitive::Display() { ReportWarning(kContext, "Display method not implemented"); }

void CompoundPrimitive::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", 1);
    groupNames_.Write(file);
    std::fprintf(file, "%i %i %i %i \n", groupNames_.Level(), tag_, selected_, image_);
}

void CompoundPrimitive::Read(std::FILE* file) {
    int level = 1;
    complete_ = ReadVersion(file) && groupNames_.Read(file) &&
                        std::fscanf(file, "%i %i %i %i", &level, &tag_, &selected_, &image_) == 4
                    ? 1
                    : 0;
    if (complete_ != 0) groupNames_.SetLevelUnchecked(level);
    selected_ = 0;
    parts_.DeleteAll();
    partCount_ = 0;
}

void CompoundPrimitive::AddPart(Primitive* part) { parts_[++partCount_] = part; }

void CompoundPrimitive::DeleteGraphics() {
    handles_.Delete();
    for (int i = 1; i <= partCount_; ++i) parts_[i]->DeleteGraphics();
}

void CompoundPrimitive::SetSelected(int flag) {
    if (flag != selected_) {
        selected_ = flag;
        UpdateColour();
    }
    for (int i = 1; i <= partCount_; ++i) parts_[i]->SetSelected(flag);
}

void CompoundPrimitive::ToggleSelected() {
    selected_ = selected_ == 0 ? 1 : 0;
    UpdateColour();
    for (int i = 1; i <= partCount_; ++i) parts_[i]->SetSelected(selected_);
}

void CompoundPrimitive::SelectGroup(const String& name, int flag, int step) {
    const int level = groupNames_.Find(name);
    if (level != 0) {
        SetSelected(flag);
        groupNames_.MoveTo(level, step);
    }
    for (int i = 1; i <= partCount_; ++i) parts_[i]->SelectGroup(name, flag, step);
}

void CompoundPrimitive::SetImage(int flag) {
    if (flag != image_) {
        image_ = flag;
        UpdateColour();
    }
    for (int i = 1; i <= partCount_; ++i) parts_[i]->SetImage(flag);
}

int CompoundPrimitive::IsAnySelected() const {
    if (selected_ == 1) return 1;
    for (int i = 1; i <= partCount_; ++i) {
        if (parts_[i]->IsSelected() == 1) return 1;
    }
    return 0;
}

}  // namespace geomod
