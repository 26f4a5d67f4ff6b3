// Moving, turning and mirroring an assembly's subtree, with its "location"
// (metres) and "orientation" (degrees about x, y, z) properties kept in
// step, so that a rebuild from its m-file lands where the user moved it.
#include "Assembly.h"
#include "GeometryFunctions.h"
#include "MatlabArrays.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

// The first three values of the property called name, or null when the
// assembly has no such property with three real values.
double* PropertyTriple(MatlabValue& properties, const char* name) {
    if (properties.GetKind() != MatlabValue::Kind::kStruct || !properties.HasField("name") ||
        !properties.HasField("value")) {
        return nullptr;
    }
    for (std::size_t k = 0; k < properties.Count(); ++k) {
        const MatlabValue& label = properties.Field(k, "name");
        if (label.GetKind() != MatlabValue::Kind::kChar || label.Characters() != name) continue;
        MatlabValue& value = properties.Field(k, "value");
        if (value.GetKind() != MatlabValue::Kind::kDouble || value.IsComplex() ||
            value.Count() < 3) {
            return nullptr;
        }
        return &value.Real(0);
    }
    return nullptr;
}

}  // namespace

void Assembly::Translate(const Vector3& offset) {
    if (double* location = PropertyTriple(properties_, "location")) {
        location[0] += offset.x;
        location[1] += offset.y;
        location[2] += offset.z;
    } else {
        ReportWarning("Assembly", "Could not find location property in %s", name_.Text());
    }
    ForEachOwnElement([&offset](Primitive& element) { element.Translate(offset); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Translate(offset);
}

void Assembly::Rotate(const RotationMatrix& rotation) {
    if (double* location = PropertyTriple(properties_, "location")) {
        Vector3 point(location[0], location[1], location[2]);
        rotation.Rotate(point);
        location[0] = point.x;
        location[1] = point.y;
        location[2] = point.z;
    } else {
        ReportWarning("Assembly", "Could not find location property in %s", name_.Text());
    }
    if (double* angles = PropertyTriple(properties_, "orientation")) {
        RotationMatrix orientation(angles[0], angles[1], angles[2]);
        rotation.MultiplyInto(orientation);
        angles[0] = RadToDeg(orientation.AngleX());
        angles[1] = RadToDeg(orientation.AngleY());
        angles[2] = RadToDeg(orientation.AngleZ());
    }
    ForEachOwnElement([&rotation](Primitive& element) { element.Rotate(rotation); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Rotate(rotation);
}

void Assembly::Reflect(const Vector3& axis) {
    if (double* location = PropertyTriple(properties_, "location")) {
        if (axis.x != 0.0) location[0] = -location[0];
        if (axis.y != 0.0) location[1] = -location[1];
        if (axis.z != 0.0) location[2] = -location[2];
    }
    if (double* angles = PropertyTriple(properties_, "orientation")) {
        RotationMatrix orientation(angles[0], angles[1], angles[2]);
        orientation.ReflectAlongAxis(axis);
        angles[0] = RadToDeg(orientation.AngleX());
        angles[1] = RadToDeg(orientation.AngleY());
        angles[2] = RadToDeg(orientation.AngleZ());
    }
    ForEachOwnElement([&axis](Primitive& element) { element.ReflectAlongAxis(axis); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Reflect(axis);
}

}  // namespace geomod
