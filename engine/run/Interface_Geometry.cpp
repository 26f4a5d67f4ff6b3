// Interface: the cards of the geometry section, plates and cylinders, and the
// debug, field-component and check cards.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "BestFitPlane.h"
#include "Cylinder.h"
#include "DielectricLayer.h"
#include "Disk.h"
#include "Edge.h"
#include "Interface.h"
#include "NECSegST.h"
#include "PVector.h"
#include "PathFinder.h"
#include "PlanarSurface.h"
#include "Plate.h"
#include "RotationMatrix.h"
#include "RunOutput.h"
#include "TransformStructure.h"
#include "UTDStructure.h"
#include "Vector3.h"
#include "Wire.h"

namespace orvo {

void Interface::SetDebug(int flag) { utd_->SetVerbose(flag); }

void Interface::GenerateWire(int tag, int segments, double x1, double y1, double z1, double x2,
                             double y2, double z2, double firstRadius, double radiusRatio,
                             double lengthRatio, double firstSegmentRadius,
                             double lastSegmentRadius) {
    ++wireCounter_;
    StraightWire wire(structure_, fieldStore_.get(), wireCounter_, tag, segments, x1, y1, z1, x2,
                      y2, z2, firstRadius, radiusRatio, lengthRatio, firstSegmentRadius,
                      lastSegmentRadius);
    if (wire.Generate(card_)) wire.Print(OutputFile());
}

void Interface::GenerateArc(int tag, int segments, double arcRadius, double firstAngle,
                            double secondAngle, double wireRadius) {
    ++wireCounter_;
    ArcWire wire(structure_, fieldStore_.get(), wireCounter_, tag, segments, arcRadius, firstAngle,
                 secondAngle, wireRadius);
    if (wire.Generate(card_)) wire.Print(OutputFile());
}

void Interface::GenerateHelix(int tag, int segments, double spacing, double totalLength, double a1,
                              double b1, double a2, double b2, double wireRadius) {
    ++wireCounter_;
    HelixWire wire(structure_, fieldStore_.get(), wireCounter_, tag, segments, spacing, totalLength,
                   a1, b1, a2, b2, wireRadius);
    if (wire.Generate(card_)) wire.Print(OutputFile());
}

void Interface::ReflectStructure(int x, int y, int z, int tagIncrement) {
    if (!structure_->CheckReflect(x, y, z, tagIncrement, card_)) return;
    // Each reflection doubles the objects and the increment of the next.
    const std::int64_t cells = std::int64_t{1} << ((x != 0) + (y != 0) + (z != 0));
    if (!CheckObjectCopies(cells, cells - 1, cells / 2, tagIncrement)) return;
    structure_->Reflect(x, y, z, tagIncrement);
    utd_->Reflect(x, y, z, tagIncrement);
}

void Interface::RotateStructure(int copies, int tagIncrement) {
    if (!structure_->CheckRotate(copies, tagIncrement, card_)) return;
    if (copies > 1 && !CheckObjectCopies(copies, copies - 1, 1, tagIncrement)) return;
    structure_->Rotate(copies, tagIncrement);
    utd_->Rotate(copies, tagIncrement);
}

bool Interface::CheckObjectCopies(std::int64_t copies, std::int64_t generations,
                                  std::int64_t largestStep, int tagIncrement) const {
    const std::int64_t objects =
        std::max({utd_->PlateCount(), utd_->CylinderCount(), utd_->DiskCount()});
    // Joining plates takes every pair of them: more would take hours.
    constexpr std::int64_t kMaxObjects = 5000;
    if (objects * copies > kMaxObjects) {
        ReportCardValue("The copies would hold more than 5000 plates, cylinders or disks");
        return false;
    }
    const std::int64_t step = largestStep * tagIncrement;
    const std::int64_t raise = generations * tagIncrement;
    auto fits = [](std::int64_t value) { return value >= INT_MIN && value <= INT_MAX; };
    // Only copies of objects apply the increment.
    bool inRange = objects == 0 || fits(step);
    for (int i = 1; i <= utd_->PlateCount(); ++i) {
        inRange = inRange && fits(utd_->GetPlate(i)->Number() + raise);
    }
    for (int i = 1; i <= utd_->CylinderCount(); ++i) {
        inRange = inRange && fits(utd_->GetCylinder(i)->Number() + raise);
    }
    for (int i = 1; i <= utd_->DiskCount(); ++i) {
        inRange = inRange && fits(utd_->GetDisk(i)->Number() + raise);
    }
    if (!inRange) {
        ReportCardValue(
            "The increment would raise a plate, cylinder or disk number beyond the int range");
    }
    return inRange;
}

void Interface::ScaleStructure(double factor) {
    // A zero or non-finite factor leaves no geometry to compute with.
    if (factor == 0.0 || !std::isfinite(factor)) {
        ReportCardValue("The scale factor must be finite and not 0");
        return;
    }
    // A negative factor would turn every wire radius negative.
    if (factor < 0.0) {
        ReportCardValue("The scale factor must not be negative");
        return;
    }
    pathFinder_->Scale(factor);
}

void Interface::MoveWires(double rotationX, double rotationY, double rotationZ, double x, double y,
                          double z, int copies, int tagIncrement, int firstTag) {
    structure_->Move(rotationX, rotationY, rotationZ, Vector3(x, y, z), copies, tagIncrement,
                     firstTag, card_);
    if (pathFinder_->HasUTDObjects() != 0) structure_->DropSymmetry();
}

void Interface::MoveAll(double rotationX, double rotationY, double rotationZ, double x, double y,
                        double z) {
    const Vector3 translation(x, y, z);
    structure_->Move(rotationX, rotationY, rotationZ, translation, 0, 0, 0, card_);
    utd_->MoveAll(RotationMatrix(rotationX, rotationY, rotationZ), translation);
}

void Interface::MovePlates(double rotationX, double rotationY, double rotationZ, double x, double y,
                           double z, int first, int last) {
    utd_->MovePlates(RotationMatrix(rotationX, rotationY, rotationZ), Vector3(x, y, z), first,
                     last);
    structure_->DropSymmetry();
}

void Interface::MoveDisks(double rotationX, double rotationY, double rotationZ, double x, double y,
                          double z, int first, int last) {
    utd_->MoveDisks(RotationMatrix(rotationX, rotationY, rotationZ), Vector3(x, y, z), first, last);
    structure_->DropSymmetry();
}

void Interface::MoveCylinders(double rotationX, double rotationY, double rotationZ, double x,
                              double y, double z, int first, int last) {
    utd_->MoveCylinders(RotationMatrix(rotationX, rotationY, rotationZ), Vector3(x, y, z), first,
                        last);
    structure_->DropSymmetry();
}

void Interface::EndGeometry() {
    structure_->NumberSegments();
    std::fputs("\n\n", OutputFile());
}

void Interface::AddPlate(int number, int transparent, const std::vector<PlateLayer>& layers,
                         const std::vector<PlateCorner>& corners) {
    // Fewer than three corners span no plane.
    if (corners.size() < 3) {
        ReportCardValue("Plate must have more than 2 sides");
        return;
    }
    std::vector<Vector3> cardCorners;
    for (const PlateCorner& corner : corners) {
        cardCorners.emplace_back(corner.x, corner.y, corner.z);
    }
    if (!CheckDistinctCorners(cardCorners)) return;
    const PlanarSurface card(cardCorners);
    if (!CheckPlateShape(card)) return;
    // The card accepts corners a little out of one plane (up to 2 degrees):
    // the plate is solved in the plane that fits them best, from which every
    // later use (its edges, the ray searches, the contains tests, the
    // print-outs) takes it. Left as they are, an edge slightly out of the
    // plane of the others would sway the searches at every rounding.
    double largestMove = 0.0;
    const std::vector<Vector3> solved = CornersInOnePlane(cardCorners, largestMove);
    const int cornerCount = static_cast<int>(solved.size());
    PVector<Edge> edges(solved.size() + 1);
    for (int i = 1; i <= cornerCount; ++i) {
        edges[i] = new Edge(solved[static_cast<std::size_t>(i - 1)],
                            solved[static_cast<std::size_t>(i % cornerCount)]);
        if (corners[static_cast<std::size_t>(i - 1)].edgeFlag == 0) edges[i]->SetActive(false);
    }
    const int layerCount = static_cast<int>(layers.size());
    PVector<DielectricLayer> plateLayers(layers.size() + 1);
    for (int i = 1; i <= layerCount; ++i) {
        const PlateLayer& layer = layers[static_cast<std::size_t>(i - 1)];
        plateLayers[i] = new DielectricLayer(layer.thickness, layer.conductivity,
                                             layer.permittivity, layer.permeability);
    }
    auto plate =
        std::make_unique<Plate>(number, cornerCount, edges, layerCount, plateLayers, transparent);
    plate->SetCardFlatness(card.EdgeTilts(), largestMove);
    plate->PrintGeometry(OutputFile());
    utd_->AddPlate(plate.release());
    structure_->DropSymmetry();
    pathFinder_->SetHasUTDObjects();
}

void Interface::WarnOfCornerMoves(double frequency) const {
    for (int i = 1; i <= utd_->PlateCount(); ++i) utd_->GetPlate(i)->WarnOfCornerMove(frequency);
}

bool Interface::CheckDistinctCorners(const std::vector<Vector3>& corners) const {
    const std::size_t count = corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // An edge without length has no direction to diffract along.
        if (corners[i] == corners[(i + 1) % count]) {
            char message[96];
            std::snprintf(message, sizeof message,
                          "Corners %zu and %zu of a plate are the same point", i + 1,
                          (i + 1) % count + 1);
            ReportCardValue(message);
            return false;
        }
    }
    return true;
}

bool Interface::CheckPlateShape(const PlanarSurface& plate) const {
    // Corners on one line span no plane either: the plate has no normal.
    if (plate.CornersOnOneLine()) {
        ReportCardValue("The corners of a plate must not all lie on one line");
        return false;
    }
    // A plate bent a little (1 to 2 degrees) is warned of when the plates
    // are joined; beyond that no moves can make it flat.
    char message[128];
    if (const int edge = plate.BentEdge()) {
        std::snprintf(message, sizeof message,
                      "The corners of a plate do not lie in one plane: edge %i leaves it by more "
                      "than 2 degrees",
                      edge);
        ReportCardValue(message);
        return false;
    }
    int first = 0;
    int second = 0;
    if (plate.CrossingEdges(first, second)) {
        std::snprintf(message, sizeof message,
                      "Edges %i and %i of a plate cross or touch each other", first, second);
        ReportCardValue(message);
        return false;
    }
    // A simple flat polygon whose edges' turns cancel exactly.
    if (plate.Normal().Length() == 0.0) {
        ReportCardValue("The corners of a plate give it no normal");
        return false;
    }
    return true;
}

void Interface::AddCylinder(int number, double x, double y, double z, double length, double radiusX,
                            double radiusY, double capAngle1, double capAngle2, int rimFlag1,
                            int rimFlag2) {
    // The cross-section is divided by both semi-axes and the caps' planes by
    // the tangent of their tilt: a value that makes any of them zero or
    // non-finite leaves no cylinder to compute with.
    if (!(length > 0.0) || !(radiusX > 0.0) || !(radiusY > 0.0) || !std::isfinite(length) ||
        !std::isfinite(radiusX) || !std::isfinite(radiusY)) {
        ReportCardValue("The length and both radii of a cylinder must be greater than 0");
        return;
    }
    // The curvature of the cross-section varies around it by the cube of the
    // radii's ratio: 1e12 at the largest ratio leaves the ray searches four
    // of the doubles' digits to find points on it with.
    if (std::max(radiusX, radiusY) > kLargestRadiusRatio * std::min(radiusX, radiusY)) {
        char message[128];
        std::snprintf(message, sizeof message,
                      "The radii %g and %g of a cylinder may differ by a factor of at most %g",
                      radiusX, radiusY, kLargestRadiusRatio);
        ReportCardValue(message);
        return;
    }
    if (!(std::fabs(capAngle1) < 90.0) || !(std::fabs(capAngle2) < 90.0)) {
        ReportCardValue(
            "The elevations of a cylinder's end caps must lie between -90 and 90 degrees");
        return;
    }
    auto cylinder = std::make_unique<Cylinder>(number, Vector3(x, y, z), length, radiusX, radiusY,
                                               capAngle1, capAngle2, rimFlag1, rimFlag2);
    cylinder->PrintGeometry(OutputFile());
    utd_->AddCylinder(cylinder.release());
    structure_->DropSymmetry();
    pathFinder_->SetHasUTDObjects();
}

void Interface::SetFieldComponents(const UTDFieldComponents::Words& words) {
    utd_->SetFieldComponents(words);
    pathFinder_->SetComponents(words[0], words[1]);
}

void Interface::CheckSegments(double frequency, int extendedKernel) {
    // The checks work with the wavelength 299.7925 / frequency.
    if (!(frequency > 0.0) || !std::isfinite(frequency)) {
        ReportCardValue("The frequency of the segment checks must be greater than 0 MHz");
        return;
    }
    structure_->CheckSegments(frequency, extendedKernel);
}

}  // namespace orvo
