#include "UTDStructure.h"

#include "Cylinder.h"
#include "Disk.h"
#include "Plate.h"
#include "RunOutput.h"

namespace orvo {

namespace {

constexpr std::size_t kInitialCapacity = 10;

}  // namespace

UTDStructure::UTDStructure()
    : plates_(kInitialCapacity), cylinders_(kInitialCapacity), disks_(kInitialCapacity) {}

UTDStructure::~UTDStructure() {
    disks_.DeleteAll();
    cylinders_.DeleteAll();
    plates_.DeleteAll();
}

int UTDStructure::SetVerbose(int flag) {
    orvo::SetVerbose(flag);
    return flag;
}

void UTDStructure::SetFieldComponents(const UTDFieldComponents::Words& words) {
    components_.Set(words);
    components_.Print(OutputFile());
}

void UTDStructure::SetFrequency(double frequency) {
    frequency_ = frequency;
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->SetFrequency(frequency);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->SetFrequency(frequency);
    for (int i = 1; i <= diskCount_; ++i) disks_[i]->SetFrequency(frequency);
}

void UTDStructure::AddPlate(Plate* plate) { plates_[++plateCount_] = plate; }

void UTDStructure::AddCylinder(Cylinder* cylinder) {
    cylinders_[++cylinderCount_] = cylinder;
}

void UTDStructure::SetGroundPlate(Plate* plate) {
    if (groundPlateIndex_ != 0) {
        delete plates_[groundPlateIndex_];
        plates_[groundPlateIndex_] = plate;
        return;
    }
    AddPlate(plate);
    groundPlateIndex_ = plateCount_;
}

Plate* UTDStructure::GetGroundPlate() const { return GetPlate(groundPlateIndex_); }

void UTDStructure::RemoveGroundPlate() {
    if (groundPlateIndex_ == 0) return;
    plates_.Remove(groundPlateIndex_);
    groundPlateIndex_ = 0;
    --plateCount_;
}

Plate* UTDStructure::GetPlate(int i) const {
    return i >= 1 && i <= plateCount_ ? plates_[i] : nullptr;
}

Cylinder* UTDStructure::GetCylinder(int i) const {
    return i >= 1 && i <= cylinderCount_ ? cylinders_[i] : nullptr;
}

Disk* UTDStructure::GetDisk(int i) const {
    return i >= 1 && i <= diskCount_ ? disks_[i] : nullptr;
}

// Still to come: the transforms, the joins, the point-on-object test and the
// prints with their rows.
void UTDStructure::Scale(double) {}

void UTDStructure::Reflect(int, int, int, int) {}

void UTDStructure::Rotate(int, int) {}

void UTDStructure::MoveAll(const RotationMatrix&, const Vector3&) {}

void UTDStructure::MovePlates(const RotationMatrix&, const Vector3&, int, int) {}

void UTDStructure::MoveDisks(const RotationMatrix&, const Vector3&, int, int) {}

void UTDStructure::MoveCylinders(const RotationMatrix&, const Vector3&, int, int) {}

void UTDStructure::ConnectPlates() {
    std::FILE* out = OutputFile();
    std::fputs("\n", out);
    std::fputs("\t ----------------------------- PLATE CONNECTIONS ------------------------ \n\n",
               out);
    std::fputs("\n", out);
    std::fputs("\t ------------------------------------------------------------------------ \n\n",
               out);
}

bool UTDStructure::IsOnObject(const Vector3&) const { return false; }

void UTDStructure::Print(std::FILE* out) const {
    std::fputs(
        "\n\n\n\n                                    - - - - PLATE DATA - - - -\n\n"
        "                                       COORDINATES IN METERS\n\n",
        out);
    std::fputs(
        "\n\n\n\n                                  - - - - CYLINDER DATA - - - -\n\n"
        "                                       COORDINATES IN METERS\n\n",
        out);
    std::fputs("\n\n\n\n", out);
}

void UTDStructure::WriteBSC(std::FILE*) const {}

}  // namespace orvo
