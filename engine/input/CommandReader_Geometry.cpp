// CommandReader: the cards of the geometry section. They read 2 integers and
// 7 reals (I1, I2, R1..R7) and are not echoed.
#include <cmath>
#include <vector>

#include "CommandReader.h"
#include "Cylinder.h"
#include "Interface.h"
#include "ORVInputFile.h"
#include "ReportError.h"
#include "TransformStructure.h"

namespace orvo {

namespace {

// Digit `place` (1 units, 10 tens, 100 hundreds) of a code such as GX's 110.
int Digit(int code, int place) { return (code / place) % 10; }

// Counts of segments and copies: no card may make more than a structure holds.
constexpr double kMaxItems = static_cast<double>(TransformStructure::kMaxItems);

}  // namespace

void CommandReader::ReadWire() {
    input_->ReadFields(2, 7);
    if (!CheckIntField(2, "Number of segments", 0, kMaxItems)) return;
    if (!CheckField("Wire radius", input_->GetReal(7), "R7", 0.0, kNoLimit)) return;
    const int tag = input_->GetInt(1);
    const int segments = input_->GetInt(2);
    double end[6];
    for (int i = 0; i < 6; ++i) end[i] = input_->GetReal(i + 1);
    const double radius = input_->GetReal(7);
    if (radius != 0.0) {
        interface_->GenerateWire(tag, segments, end[0], end[1], end[2], end[3], end[4], end[5],
                                 radius, 1.0, 1.0, radius, radius);
        return;
    }
    if (!ReadContinuation("GC")) {
        ReportError("Interface", "WIRE RADIUS ZERO EXPECTED A GC CARD");
        return;
    }
    input_->ReadFields(2, 7);
    const double lengthRatio = input_->GetReal(1);
    const double firstRadius = input_->GetReal(2);
    const double lastRadius = input_->GetReal(3);
    if (firstRadius == 0.0 || lastRadius == 0.0) {
        ReportCardError("Interface", "ERROR IN GC CARD - RADIUS CANNOT BE ZERO");
        return;
    }
    if (!CheckPositiveField("Segment length ratio", lengthRatio, "R1") ||
        !CheckField("First segment radius", firstRadius, "R2", 0.0, kNoLimit) ||
        !CheckField("Last segment radius", lastRadius, "R3", 0.0, kNoLimit)) {
        return;
    }
    // The radius ratio of consecutive segments spreads the taper over
    // segments - 1 steps, so one segment has no ratio.
    if (segments == 1) {
        ReportCardError("CommandReader", "A tapered wire needs more than one segment");
        return;
    }
    const double radiusRatio =
        std::pow(lastRadius / firstRadius, 1.0 / static_cast<double>(segments - 1));
    interface_->GenerateWire(tag, segments, end[0], end[1], end[2], end[3], end[4], end[5],
                             firstRadius, radiusRatio, lengthRatio, firstRadius, lastRadius);
}

void CommandReader::ReadTaperAlone() {
    ReportError("CommandReader", "THE GC CARD IS ONLY USED IF ZERO RADIUS IN GW CARD");
}

void CommandReader::ReadArc() {
    input_->ReadFields(2, 7);
    if (!CheckIntField(2, "Number of segments", 0, kMaxItems)) return;
    // The kernels divide by the radius: an arc or helix has no taper card.
    if (!CheckPositiveField("Wire radius", input_->GetReal(4), "R4")) return;
    interface_->GenerateArc(input_->GetInt(1), input_->GetInt(2), input_->GetReal(1),
                            input_->GetReal(2), input_->GetReal(3), input_->GetReal(4));
}

void CommandReader::ReadHelix() {
    input_->ReadFields(2, 7);
    if (!CheckIntField(2, "Number of segments", 0, kMaxItems)) return;
    if (!CheckPositiveField("Wire radius", input_->GetReal(7), "R7")) return;
    interface_->GenerateHelix(input_->GetInt(1), input_->GetInt(2), input_->GetReal(1),
                              input_->GetReal(2), input_->GetReal(3), input_->GetReal(4),
                              input_->GetReal(5), input_->GetReal(6), input_->GetReal(7));
}

void CommandReader::ReadReflection() {
    input_->ReadFields(2, 7);
    // One digit per axis: X hundreds, Y tens, Z units.
    if (!CheckIntField(2, "Reflection code", 0, 999)) return;
    const int code = input_->GetInt(2);
    interface_->ReflectStructure(Digit(code, 100) != 0 ? 1 : 0, Digit(code, 10) != 0 ? 1 : 0,
                                 Digit(code, 1) != 0 ? 1 : 0, input_->GetInt(1));
}

void CommandReader::ReadRotation() {
    input_->ReadFields(2, 7);
    if (!CheckIntField(2, "Number of copies", 0, kMaxItems)) return;
    interface_->RotateStructure(input_->GetInt(2), input_->GetInt(1));
}

void CommandReader::ReadScale() {
    input_->ReadFields(2, 7);
    interface_->ScaleStructure(input_->GetReal(1));
}

void CommandReader::ReadMoveWires() {
    input_->ReadFields(2, 7);
    if (!CheckIntField(2, "Number of copies", 0, kMaxItems)) return;
    int firstTag = 0;
    if (!TruncateField(7, "First tag", firstTag)) return;
    interface_->MoveWires(input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                          input_->GetReal(4), input_->GetReal(5), input_->GetReal(6),
                          input_->GetInt(2), input_->GetInt(1), firstTag);
}

void CommandReader::ReadMoveAll() {
    input_->ReadFields(2, 7);
    interface_->MoveAll(input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                        input_->GetReal(4), input_->GetReal(5), input_->GetReal(6));
}

void CommandReader::ReadPlate() {
    input_->ReadFields(2, 7);
    // The continuation cards' errors name the PL card they belong to.
    const int plateCard = input_->GetCardCount();
    const int number = input_->GetInt(1);
    const int transparent = input_->GetInt(2);
    int cornerCount = 0;
    int layerCount = 0;
    if (!TruncateField(1, "Number of corners", cornerCount) ||
        !TruncateField(2, "Number of layers", layerCount) ||
        !CheckField("Number of layers", layerCount, "R2", 0, kNoLimit)) {
        return;
    }
    if (transparent != 0 && layerCount <= 0) {
        ReportCardError("CommandReader", "Transparent plate with no dielectric layers specified");
        return;
    }
    std::vector<PlateLayer> layers;
    for (int i = 0; i < layerCount; ++i) {
        if (!ReadContinuation("DL")) {
            ReportError("CommandReader", "Expected DL after PL and got %s on card NO. %i PL",
                        NameOrEnd(), plateCard);
            return;
        }
        input_->ReadFields(2, 7);
        PlateLayer layer{input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                         input_->GetReal(4)};
        if (!CheckLayer(layer)) return;
        layers.push_back(layer);
    }
    std::vector<PlateCorner> corners;
    for (int i = 0; i < cornerCount; ++i) {
        if (!ReadContinuation("CR")) {
            ReportError("CommandReader", "Expected CR after PL and got %s on card NO. %i PL",
                        NameOrEnd(), plateCard);
            return;
        }
        input_->ReadFields(2, 7);
        corners.push_back(PlateCorner{input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                                      input_->GetInt(2)});
    }
    interface_->AddPlate(number, transparent, layers, corners);
}

bool CommandReader::CheckLayer(PlateLayer& layer) const {
    // 0 reads as the value of free space (a conductivity of 1e-6 S/m).
    if (layer.permeability == 0.0) layer.permeability = 1.0;
    if (layer.permeability < 0.0) {
        ReportCardError("Interface", "Layer permeability less than 0");
        return false;
    }
    if (layer.permittivity == 0.0) layer.permittivity = 1.0;
    if (layer.permittivity < 0.0) {
        ReportCardError("Interface", "Layer permittivity less than 0");
        return false;
    }
    if (layer.conductivity == 0.0) layer.conductivity = 1e-6;
    if (layer.conductivity < 0.0) {
        ReportCardError("Interface", "Layer conductivity less than 0");
        return false;
    }
    // A layer of negative thickness has no phase to compute.
    if (layer.thickness < 0.0) {
        ReportCardError("Interface", "Layer thickness less than 0");
        return false;
    }
    return true;
}

void CommandReader::ReadCylinder() {
    input_->ReadFields(2, 7);
    const int number = input_->GetInt(1);
    double values[6];
    for (int i = 0; i < 6; ++i) values[i] = input_->GetReal(i + 1);
    if (!ReadContinuation("CB")) {
        ReportError("CommandReader", "Expected CB command after CY, got %s", NameOrEnd());
        return;
    }
    input_->ReadFields(2, 7);
    if (Cylinder::CapsMeet(values[3], values[4], input_->GetReal(1), input_->GetReal(2))) {
        ReportCardError("CommandReader",
                        "The end caps of a cylinder meet within its cross-section");
        return;
    }
    interface_->AddCylinder(number, values[0], values[1], values[2], values[3], values[4],
                            values[5], input_->GetReal(1), input_->GetReal(2), input_->GetInt(1),
                            input_->GetInt(2));
}

void CommandReader::ReadMovePlates() {
    input_->ReadFields(2, 7);
    interface_->MovePlates(input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                           input_->GetReal(4), input_->GetReal(5), input_->GetReal(6),
                           input_->GetInt(1), input_->GetInt(2));
}

void CommandReader::ReadMoveCylinders() {
    input_->ReadFields(2, 7);
    interface_->MoveCylinders(input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                              input_->GetReal(4), input_->GetReal(5), input_->GetReal(6),
                              input_->GetInt(1), input_->GetInt(2));
}

void CommandReader::ReadEndGeometry() {
    input_->ReadFields(2, 7);
    // -1, 0 or 1 as NEC decks write it; the ground itself comes from GN.
    if (!CheckIntField(1, "Ground flag", -1, 1)) return;
    sectionEnd_ = 1;
    interface_->EndGeometry();
}

}  // namespace orvo
