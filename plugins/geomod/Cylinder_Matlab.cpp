// The cylinder's struct: read from assembly structs and from the cylinder
// editor, written for the cylinder editor.
#include <string>

#include "Colour.h"
#include "Cylinder.h"
#include "FrontEnd.h"
#include "GeometryFunctions.h"
#include "MatlabArrays.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Cylinder";

bool HasField(const MatlabValue& structure, const char* name) {
    return structure.GetKind() == MatlabValue::Kind::kStruct && structure.Count() > 0 &&
           structure.HasField(name);
}

// The one value of field name into value; a missing field warns with
// missing, another count with countMessage and the count. True when read.
bool ReadOne(const MatlabValue& structure, const char* name, const char* missing,
             const char* countMessage, double& value) {
    if (!HasField(structure, name)) {
        ReportWarning(kContext, "%s", missing);
        return false;
    }
    const std::vector<double> values =
        plugin::ExtractFiniteArray(structure.Field(0, name), std::string("The cylinder's ") + name);
    if (values.size() != 1) {
        ReportWarning(kContext, countMessage, static_cast<int>(values.size()));
        return false;
    }
    value = values[0];
    return true;
}

// Three values of value, or a warning with message and the count.
bool ReadThree(const MatlabValue& value, const char* message, double (&xyz)[3]) {
    const std::vector<double> values =
        plugin::ExtractFiniteArray(value, "The cylinder's placement");
    if (values.size() != 3) {
        ReportWarning(kContext, message, static_cast<int>(values.size()));
        return false;
    }
    for (int i = 0; i < 3; ++i) xyz[i] = values[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace

void Cylinder::SetFromMatlab(const MatlabValue& cylinderStruct) {
    plugin::WarnOfUnknownFields(
        cylinderStruct,
        {"location", "orientation", "length", "xRadius", "yRadius", "top", "bottom"}, kContext);
    if (HasField(cylinderStruct, "location")) {
        ExtractLocation(cylinderStruct.Field(0, "location"));
    } else {
        ReportWarning(kContext, "Could not find location field in Matlab struct");
    }
    if (HasField(cylinderStruct, "orientation")) {
        ExtractOrientation(cylinderStruct.Field(0, "orientation"));
    } else {
        ReportWarning(kContext, "Could not find orientation field in Matlab struct");
    }
    const char* countMessage = "Incorrect number of values in Constructor (%i)";
    double length = 0.0;
    if (ReadOne(cylinderStruct, "length", "Length parameter not specified", countMessage, length)) {
        top_ = length / 2.0;
        bottom_ = -length / 2.0;
    }
    ReadOne(cylinderStruct, "xRadius", "xRadius parameter not specified", countMessage, xRadius_);
    ReadOne(cylinderStruct, "yRadius", "yRadius parameter not specified", countMessage, yRadius_);
    if (HasField(cylinderStruct, "top")) {
        ExtractTop(cylinderStruct.Field(0, "top"));
    } else {
        ReportWarning(kContext, "Could not find top field in Matlab struct");
    }
    if (HasField(cylinderStruct, "bottom")) {
        ExtractBottom(cylinderStruct.Field(0, "bottom"));
    } else {
        ReportWarning(kContext, "Could not find bottom field in Matlab struct");
    }
}

void Cylinder::ExtractLocation(const MatlabValue& value) {
    double xyz[3];
    if (ReadThree(value, "Incorrect number of values in ExtractLocation (%i)", xyz))
        location_.Set(xyz[0], xyz[1], xyz[2]);
}

void Cylinder::ExtractOrientation(const MatlabValue& value) {
    double angles[3];
    if (ReadThree(value, "Incorrect number of values in ExtractOrientation (%i)", angles))
        orientation_.Set(angles[0], angles[1], angles[2]);
}

void Cylinder::ExtractCap(const MatlabValue& value, const char* which, int& active,
                          double& elevation) {
    const std::string name(which);
    const std::string lower(1, static_cast<char>(name[0] - 'A' + 'a'));
    const std::string countMessage = "Incorrect number of values in Extract" + name + " (%i)";
    const std::string cap = lower + name.substr(1);
    plugin::WarnOfUnknownFields(value, {"active", "elevation"}, kContext);
    ReadOne(value, "elevation", ("Elevation for " + cap + " parameter not specified").c_str(),
            countMessage.c_str(), elevation);
    double flag = 0.0;
    if (ReadOne(value, "active", ("Active for " + cap + " parameter not specified").c_str(),
                countMessage.c_str(), flag)) {
        active = static_cast<int>(flag);
    }
}

void Cylinder::ExtractTop(const MatlabValue& value) {
    ExtractCap(value, "Top", topActive_, topElevation_);
}

void Cylinder::ExtractBottom(const MatlabValue& value) {
    ExtractCap(value, "Bottom", bottomActive_, bottomElevation_);
}

MatlabValue Cylinder::GetMatlabValues() const {
    auto capStruct = [](int active, double elevation) {
        MatlabValue cap = MatlabValue::Structs({1, 1}, {"active", "elevation"});
        cap.Field(0, "active") = plugin::CreateMatlabScalar(active);
        cap.Field(0, "elevation") = plugin::CreateMatlabScalar(elevation);
        return cap;
    };
    MatlabValue cylinder = MatlabValue::Structs(
        {1, 1}, {"location", "orientation", "length", "xRadius", "yRadius", "top", "bottom"});
    cylinder.Field(0, "location") =
        plugin::CreateMatlabMatrix({location_.x, location_.y, location_.z}, 1, 3);
    cylinder.Field(0, "orientation") = plugin::CreateMatlabMatrix(
        {RadToDeg(orientation_.AngleX()), RadToDeg(orientation_.AngleY()),
         RadToDeg(orientation_.AngleZ())},
        1, 3);
    cylinder.Field(0, "length") = plugin::CreateMatlabScalar(top_ - bottom_);
    cylinder.Field(0, "xRadius") = plugin::CreateMatlabScalar(xRadius_);
    cylinder.Field(0, "yRadius") = plugin::CreateMatlabScalar(yRadius_);
    cylinder.Field(0, "top") = capStruct(topActive_, topElevation_);
    cylinder.Field(0, "bottom") = capStruct(bottomActive_, bottomElevation_);
    return cylinder;
}

int Cylinder::EditCallback() {
    SetColour(kColourEditing);
    const MatlabValue answer = RunEditor("orvcyl", GetMatlabValues());
    int changed = 0;
    if (!IsEmptyAnswer(answer)) {
        SetFromMatlab(answer);
        Display();
        changed = 1;
    }
    UpdateColour();
    return changed;
}

}  // namespace geomod
