#include "Ground.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Colour.h"
#include "DisplayToggles.h"
#include "FrontEnd.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Ground";
constexpr int kRecordVersion = 1;
constexpr int kColourGround = 116;  // saddlebrown

// The values of one struct of the ground, each read when present, to be
// set only once every struct is read: a field that holds anything but one
// finite number (a whole one where the ground holds an integer) ends the
// call, named, with the ground as it was.
class FieldReader {
public:
    // use: what the struct describes, for the error ("ground"); sets
    // collects the settings of the values read.
    FieldReader(const MatlabValue& structure, std::string use,
                std::vector<std::function<void()>>& sets)
        : structure_(structure), use_(std::move(use)), sets_(sets) {}

    void Float(const char* name, float& target) {
        if (Present(name)) Set(target, plugin::ExtractFloat(structure_, name, use_));
    }
    void Integer(const char* name, int& target) {
        if (Present(name)) Set(target, plugin::ExtractInteger(structure_, name, use_));
    }

private:
    bool Present(const char* name) const {
        return structure_.GetKind() == MatlabValue::Kind::kStruct && structure_.Count() > 0 &&
               structure_.HasField(name);
    }
    template <typename T>
    void Set(T& target, T value) {
        sets_.emplace_back([&target, value] { target = value; });
    }

    const MatlabValue& structure_;
    std::string use_;
    std::vector<std::function<void()>>& sets_;
};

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
    std::vector<std::function<void()>> sets;
    FieldReader ground(groundStruct, "ground", sets);
    ground.Integer("type", type_);
    ground.Float("conductivity", conductivity_);
    ground.Float("permittivity", permittivity_);
    ground.Integer("interpolate", interpolate_);
    const bool holdsFields =
        groundStruct.GetKind() == MatlabValue::Kind::kStruct && groundStruct.Count() > 0;
    if (holdsFields && groundStruct.HasField("secondaryGnd")) {
        const MatlabValue& secondaryStruct = groundStruct.Field(0, "secondaryGnd");
        plugin::WarnOfUnknownFields(
            secondaryStruct, {"used", "shape", "joinDist", "depth", "conductivity", "permittivity"},
            kContext);
        FieldReader secondary(secondaryStruct, "ground's secondaryGnd", sets);
        secondary.Integer("used", secondaryUsed_);
        secondary.Integer("shape", shape_);
        secondary.Float("joinDist", joinDist_);
        secondary.Float("depth", depth_);
        secondary.Float("conductivity", secondaryConductivity_);
        secondary.Float("permittivity", secondaryPermittivity_);
    }
    if (holdsFields && groundStruct.HasField("groundScreen")) {
        const MatlabValue& screenStruct = groundStruct.Field(0, "groundScreen");
        plugin::WarnOfUnknownFields(screenStruct,
                                    {"used", "noOfWires", "screenRadius", "wireRadius"}, kContext);
        FieldReader screen(screenStruct, "ground's groundScreen", sets);
        screen.Integer("used", screenUsed_);
        screen.Integer("noOfWires", noOfWires_);
        screen.Float("screenRadius", screenRadius_);
        screen.Float("wireRadius", wireRadius_);
    }
    for (const auto& set : sets) set();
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
