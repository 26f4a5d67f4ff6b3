// Interface: the cards of the geometry section, plates and cylinders, and the
// debug, field-component and check cards.
#include <cmath>

#include "Interface.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "RotationMatrix.h"
#include "RunOutput.h"
#include "UTDStructure.h"
#include "Vector3.h"
#include "Wire.h"

namespace orvo {

void Interface::SetDebug(int flag) { utd_->SetVerbose(flag); }

void Interface::GenerateWire(int tag, int segments, float x1, float y1, float z1, float x2,
                             float y2, float z2, float firstRadius, float radiusRatio,
                             float lengthRatio, float firstSegmentRadius, float lastSegmentRadius) {
    ++wireCounter_;
    StraightWire wire(structure_, fieldStore_.get(), wireCounter_, tag, segments, x1, y1, z1, x2,
                      y2, z2, firstRadius, radiusRatio, lengthRatio, firstSegmentRadius,
                      lastSegmentRadius);
    if (wire.Generate(card_)) wire.Print(OutputFile());
}

void Interface::GenerateArc(int tag, int segments, float arcRadius, float firstAngle,
                            float secondAngle, float wireRadius) {
    ++wireCounter_;
    ArcWire wire(structure_, fieldStore_.get(), wireCounter_, tag, segments, arcRadius, firstAngle,
                 secondAngle, wireRadius);
    if (wire.Generate(card_)) wire.Print(OutputFile());
}

void Interface::GenerateHelix(int tag, int segments, float spacing, float totalLength, float a1,
                              float b1, float a2, float b2, float wireRadius) {
    ++wireCounter_;
    HelixWire wire(structure_, fieldStore_.get(), wireCounter_, tag, segments, spacing, totalLength,
                   a1, b1, a2, b2, wireRadius);
    if (wire.Generate(card_)) wire.Print(OutputFile());
}

void Interface::ReflectStructure(int x, int y, int z, int tagIncrement) {
    structure_->Reflect(x, y, z, tagIncrement);
    utd_->Reflect(x, y, z, tagIncrement);
}

void Interface::RotateStructure(int copies, int tagIncrement) {
    structure_->Rotate(copies, tagIncrement);
    utd_->Rotate(copies, tagIncrement);
}

void Interface::ScaleStructure(float factor) {
    // A zero or non-finite factor leaves no geometry to compute with.
    if (factor == 0.0f || !std::isfinite(factor)) {
        ReportCardValue("The scale factor must be finite and not 0");
        return;
    }
    pathFinder_->Scale(factor);
}

void Interface::MoveWires(float rotationX, float rotationY, float rotationZ, float x, float y,
                          float z, int copies, int tagIncrement, int firstTag) {
    structure_->Move(rotationX, rotationY, rotationZ, Vector3(x, y, z), copies, tagIncrement,
                     firstTag, card_);
    if (pathFinder_->HasUTDObjects() != 0) structure_->DropSymmetry();
}

void Interface::MoveAll(float rotationX, float rotationY, float rotationZ, float x, float y,
                        float z) {
    const Vector3 translation(x, y, z);
    structure_->Move(rotationX, rotationY, rotationZ, translation, 0, 0, 0, card_);
    utd_->MoveAll(RotationMatrix(rotationX, rotationY, rotationZ), translation);
}

void Interface::MovePlates(float, float, float, float, float, float, int, int) {
    NotAvailable("Plates are");
}

void Interface::MoveDisks(float, float, float, float, float, float, int, int) {
    NotAvailable("Disks are");
}

void Interface::MoveCylinders(float, float, float, float, float, float, int, int) {
    NotAvailable("Cylinders are");
}

void Interface::EndGeometry() {
    structure_->NumberSegments();
    std::fputs("\n\n", OutputFile());
}

void Interface::AddPlate(int, int, const std::vector<PlateLayer>&,
                         const std::vector<PlateCorner>& corners) {
    // Fewer than three corners span no plane.
    if (corners.size() < 3) {
        ReportCardValue("Plate must have more than 2 sides");
        return;
    }
    NotAvailable("Plates are");
}

void Interface::AddCylinder(int, float, float, float, float, float, float, float, float, int, int) {
    NotAvailable("Cylinders are");
}

void Interface::SetFieldComponents(const UTDFieldComponents::Words& words) {
    utd_->SetFieldComponents(words);
    pathFinder_->SetComponents(words[0], words[1]);
}

void Interface::CheckSegments(float frequency, int extendedKernel) {
    // The checks work with the wavelength 299.7925 / frequency.
    if (!(frequency > 0.0f) || !std::isfinite(frequency)) {
        ReportCardValue("The frequency of the segment checks must be greater than 0 MHz");
        return;
    }
    structure_->CheckSegments(frequency, extendedKernel);
}

}  // namespace orvo
