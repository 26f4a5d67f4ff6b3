#include "Ground.h"

#include <cmath>
#include <vector>

#include "Colour.h"
#include "DisplayToggles.h"
#include "FrontEnd.h"
#include "MatlabArrays.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Ground";
constexpr int kRecordVersion = 1;
constexpr int kColourGround = 116;  // saddlebrown

// The one value of field name of structure, when present; a count other
// than 1 warns with message. False when nothing was read.
bool ReadOne(const MatlabValue& structure, const char* name, const char* message, double& value) {
    if (structure.GetKind() != MatlabValue::Kind::kStruct || structure.Count() == 0 ||
        !structure.HasField(name)) {
        return false;
    }
    const std::vector<double> values = plugin::ExtractArray(structure.Field(0, name));
    if (values.size() != 1) {
        ReportWarning("Groundt", message, static_cast<int>(values.size()));
        return false;
    }
    value = values[0];
    return true;
}

void ReadFloat(const MatlabValue& structure, const char* name, float& value) {
    double read = 0.0;
    if (ReadOne(structure, name, "Incorrect number of values in ExtractFloat (%i)", read))
        value = static_cast<float>(read);
}

// Whole numbers are truncated towards zero.
void ReadInteger(const MatlabValue& structure, const char* name, int& value) {
    double read = 0.0;
    if (ReadOne(structure, name, "Incorrect number of values in ExtractInteger (%i)", read))
        value = static_cast<int>(std::trunc(read));
}

// A 1 x 1 struct of the named scalars, in order.
MatlabValue Scalars(const std::vector<std::pair<const char*, double>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    MatlabValue value = MatlabValue::Structs({1, 1}, names);
    for (const auto& field : fields)
        value.Field(0, field.first) = plugin::CreateMatlabScalar(field.second);
    return value;
}

}  // namespace

void Ground::SetDefaults() {
    type_ = 0;
    conductivity_ = 0.04f;
    permittivity_ = 4.0f;
    interpolate_ = 1;
    sizeX_ = 1.0f;
    sizeY_ = 1.0f;
    secondaryUsed_ = 0;
    shape_ = 0;
    joinDist_ = 10.0f;
    depth_ = 0.0f;
    secondaryConductivity_ = 0.04f;
    secondaryPermittivity_ = 4.0f;
    screenUsed_ = 0;
    noOfWires_ = 8;
    screenRadius_ = 2.0f;
    wireRadius_ = 0.005f;
    Display();
}

void Ground::SetDisplaySize(double halfX, double halfY) {
    sizeX_ = static_cast<float>(halfX < 1.0 ? 1.0 : halfX);
    sizeY_ = static_cast<float>(halfY < 1.0 ? 1.0 : halfY);
}

void Ground::SetFromMatlab(const MatlabValue& groundStruct) {
    plugin::WarnOfUnknownFields(
        groundStruct,
        {"type", "conductivity", "permittivity", "interpolate", "secondaryGnd", "groundScreen"},
        kContext);
    ReadInteger(groundStruct, "type", type_);
    ReadFloat(groundStruct, "conductivity", conductivity_);
    ReadFloat(groundStruct, "permittivity", permittivity_);
    ReadInteger(groundStruct, "interpolate", interpolate_);
    const bool holdsFields =
        groundStruct.GetKind() == MatlabValue::Kind::kStruct && groundStruct.Count() > 0;
    if (holdsFields && groundStruct.HasField("secondaryGnd")) {
        const MatlabValue& secondary = groundStruct.Field(0, "secondaryGnd");
        plugin::WarnOfUnknownFields(
            secondary, {"used", "shape", "joinDist", "depth", "conductivity", "permittivity"},
            kContext);
        ReadInteger(secondary, "used", secondaryUsed_);
        ReadInteger(secondary, "shape", shape_);
        ReadFloat(secondary, "joinDist", joinDist_);
        ReadFloat(secondary, "depth", depth_);
        ReadFloat(secondary, "conductivity", secondaryConductivity_);
        ReadFloat(secondary, "permittivity", secondaryPermittivity_);
    }
    if (holdsFields && groundStruct.HasField("groundScreen")) {
        const MatlabValue& screen = groundStruct.Field(0, "groundScreen");
        plugin::WarnOfUnknownFields(screen, {"used", "noOfWires", "screenRadius", "wireRadius"},
                                    kContext);
        ReadInteger(screen, "used", screenUsed_);
        ReadInteger(screen, "noOfWires", noOfWires_);
        ReadFloat(screen, "screenRadius", screenRadius_);
        ReadFloat(screen, "wireRadius", wireRadius_);
    }
}

MatlabValue Ground::GetMatlabValues() const {
    MatlabValue ground = MatlabValue::Structs(
        {1, 1},
        {"type", "conductivity", "permittivity", "interpolate", "secondaryGnd", "groundScreen"});
    ground.Field(0, "type") = plugin::CreateMatlabScalar(type_);
    ground.Field(0, "conductivity") = plugin::CreateMatlabScalar(conductivity_);
    ground.Field(0, "permittivity") = plugin::CreateMatlabScalar(permittivity_);
    ground.Field(0, "interpolate") = plugin::CreateMatlabScalar(interpolate_);
    ground.Field(0, "secondaryGnd") = Scalars({{"used", secondaryUsed_},
                                               {"shape", shape_},
                                               {"joinDist", joinDist_},
                                               {"depth", depth_},
                                               {"conductivity", secondaryConductivity_},
                                               {"permittivity", secondaryPermittivity_}});
    ground.Field(0, "groundScreen") = Scalars({{"used", screenUsed_},
                                               {"noOfWires", noOfWires_},
                                               {"screenRadius", screenRadius_},
                                               {"wireRadius", wireRadius_}});
    return ground;
}

void Ground::UpdateColour() { SetColour(kColourGround); }

void Ground::SetColour(int colourIndex) {
    Handles().SetColour("FaceColor", GetHandleCount(), colourIndex);
}

int Ground::EditCallback() {
    SetColour(kColourEditing);
    const MatlabValue answer = RunEditor("orvgnd", GetMatlabValues());
    int changed = 0;
    if (!IsEmptyAnswer(answer)) {
        SetFromMatlab(answer);
        Display();
        changed = 1;
    }
    UpdateColour();
    return changed;
}

void Ground::Display() {
    DeleteGraphics();
    ForgetHandles();
    if (type_ != 0 && displayToggles != nullptr && displayToggles->showGround != 0) {
        const double x = sizeX_;
        const double y = sizeY_;
        // The rectangle at z = 0 as two triangles, no line across it.
        AddHandles(DrawTriangles({{x, y, 0}, {x, -y, 0}, {-x, -y, 0}, {-x, y, 0}},
                                 {{0, 1, 2}, {0, 2, 3}}, kColourPlain, false));
    }
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

void Ground::WriteGeometry(ORVOFile& deck) const {
    if (type_ == 0) return;
    deck.WriteGround(type_, conductivity_, permittivity_, interpolate_, secondaryUsed_, shape_,
                     joinDist_, depth_, secondaryConductivity_, secondaryPermittivity_, screenUsed_,
                     noOfWires_, screenRadius_, wireRadius_);
}

void Ground::Write(std::FILE* file) const {
    Primitive::Write(file);
    std::fprintf(file, "%i \n", kRecordVersion);
    const float sizes[2] = {sizeX_, sizeY_};
    WriteRecordFloats(file, sizes, 2);
    std::fprintf(file, "%i %i ", type_, interpolate_);
    const float primary[2] = {conductivity_, permittivity_};
    WriteRecordFloats(file, primary, 2);
    std::fprintf(file, "%i %i ", secondaryUsed_, shape_);
    const float secondary[4] = {joinDist_, depth_, secondaryConductivity_, secondaryPermittivity_};
    WriteRecordFloats(file, secondary, 4);
    std::fprintf(file, "%i %i ", screenUsed_, noOfWires_);
    const float screen[2] = {screenRadius_, wireRadius_};
    WriteRecordFloats(file, screen, 2);
}

void Ground::Read(std::FILE* file) {
    Primitive::Read(file);
    int version = 0;
    float sizes[2] = {};
    int primaryInts[2] = {};
    float primary[2] = {};
    int secondaryInts[2] = {};
    float secondary[4] = {};
    int screenInts[2] = {};
    float screen[2] = {};
    if (!ReadRecordInt(file, version) || !ReadRecordFloats(file, sizes, 2) ||
        !ReadRecordInts(file, primaryInts, 2) || !ReadRecordFloats(file, primary, 2) ||
        !ReadRecordInts(file, secondaryInts, 2) || !ReadRecordFloats(file, secondary, 4) ||
        !ReadRecordInts(file, screenInts, 2) || !ReadRecordFloats(file, screen, 2)) {
        ReportError("Ground", "Could not read the ground record");
        return;
    }
    sizeX_ = sizes[0];
    sizeY_ = sizes[1];
    type_ = primaryInts[0];
    interpolate_ = primaryInts[1];
    conductivity_ = primary[0];
    permittivity_ = primary[1];
    secondaryUsed_ = secondaryInts[0];
    shape_ = secondaryInts[1];
    joinDist_ = secondary[0];
    depth_ = secondary[1];
    secondaryConductivity_ = secondary[2];
    secondaryPermittivity_ = secondary[3];
    screenUsed_ = screenInts[0];
    noOfWires_ = screenInts[1];
    screenRadius_ = screen[0];
    wireRadius_ = screen[1];
    Display();
}

}  // namespace geomod
