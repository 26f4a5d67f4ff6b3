/*
 * Provides what the model's elements share: selected and image flags that decide the colour, group
 * selection, the common block of the file record, and fallbacks that only warn for operations a
 * class does not provide. Flag changes go through UpdateColour to the virtual SetColour, so a
 * derived class decides which part of its drawing is recoloured. Write and Read must keep the same
 * order of fields.
 */
#include "Primitive.h"

#include "Colour.h"
#include "DrawingBatch.h"
#include "ReportError.h"

namespace geomod {

// Display can hand the element to the batch for later, so the batch must let go of it before the
// object is gone.
Primitive::~Primitive() { DrawingBatch::Cancel(*this); }

int Primitive::OwnsHandle(double handle) const { return handles_.Owns(handle, 1e-6) ? 1 : 0; }

int StateColour(int image, int selected) {
    if (image == 1 && selected == 1) return kColourSelectedImage;
    if (image == 1 && selected == 0) return kColourImage;
    if (image == 0 && selected == 1) return kColourSelected;
    if (image == 0 && selected == 0) return kColourPlain;
    return -1;
}

void Primitive::UpdateColour() {
    const int colour = StateColour(image_, selected_);
    // Flags outside 0 and 1 give -1, and the drawing then keeps its present colour.
    if (colour >= 0) SetColour(colour);
}

void Primitive::SetColour(int colourIndex) {
    handles_.SetColour("color", handles_.Count(), colourIndex);
}

void Primitive::SetProperty(const char* name, const char* value) {
    handles_.SetProperty(name, value);
}

void Primitive::NotImplemented(const char* context, const char* message) {
    ReportWarning(context, "%s", message);
}

void Primitive::ReflectAlongAxis(const Vector3&) {
    NotImplemented("Primitive", "Generic routine for reflection along axis");
}

void Primitive::Rotate(const RotationMatrix&) {
    NotImplemented("Primitive", "Generic routine for rotation");
}

void Primitive::Translate(const Vector3&) {
    NotImplemented("Primitive", "Generic routine for translation");
}

int Primitive::EditCallback() {
    NotImplemented("Primitive", "Generic callback for editing primitive");
    return 0;
}

void Primitive::WriteGeometry(ORVOFile&) {
    NotImplemented("Primitive Warning", "WriteGemetry method not implemented");
}

void Primitive::Display() { NotImplemented("Primitive Warning", "Display method not implemented"); }

void Primitive::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", 1);
    groupNames_.Write(file);
    std::fprintf(file, "%i %i %i %i \n", groupNames_.Level(), tag_, selected_, image_);
}

void Primitive::Read(std::FILE* file) {
    int level = 1;
    // The && chain stops at the first failure, leaving complete_ at 0, which Plate::Read tests
    // before it reads on.
    complete_ = ReadVersion(file) && groupNames_.Read(file) &&
                        std::fscanf(file, "%i %i %i %i", &level, &tag_, &selected_, &image_) == 4
                    ? 1
                    : 0;
    // The level refers to the names, so it is applied only once they and the whole line have been
    // read.
    if (complete_ != 0) groupNames_.SetLevelUnchecked(level);
    // The stored selected flag is read only to step past it.
    selected_ = 0;
}

void Primitive::DeleteGraphics() { handles_.Delete(); }

void Primitive::SelectGroup(const String& name, int flag, int step) {
    const int level = groupNames_.Find(name);
    // Level 0 means the element does not carry the name, and its selection stays untouched.
    if (level == 0) return;
    SetSelected(flag);
    groupNames_.MoveTo(level, step);
}

void Primitive::SetSelected(int flag) {
    // An unchanged flag returns early, which spares a recolouring of the drawing.
    if (flag == selected_) return;
    selected_ = flag;
    UpdateColour();
}

void Primitive::ToggleSelected() {
    selected_ = selected_ == 0 ? 1 : 0;
    UpdateColour();
}

void Primitive::SetImage(int flag) {
    if (flag == image_) return;
    image_ = flag;
    UpdateColour();
}

bool ReadVersion(std::FILE* file) {
    int version = 0;
    // Only the presence of the number is checked; its value is dropped.
    return std::fscanf(file, "%i", &version) == 1;
}

}  // namespace geomod
