// Moving, turning and mirroring an assembly's subtree, with its "location"
// (metres) and "orientation" (degrees about x, y, z) properties kept in
// step, so that a rebuild from its m-file lands where the user moved it.
#include "Assembly.h"
#include "GeometryFunctions.h"
#include "ReportError.h"

namespace geomod {

namespace {

// The first three values of a property's first row, as a point or as three
// angles; the property reports a value it does not hold.
Vector3 Triple(const Property& property) {
    return Vector3(property.GetFloatValue(1, 1), property.GetFloatValue(1, 2),
                   property.GetFloatValue(1, 3));
}

void SetTriple(Property& property, const Vector3& value) {
    property.SetFloatValue(1, 1, static_cast<float>(value.x));
    property.SetFloatValue(1, 2, static_cast<float>(value.y));
    property.SetFloatValue(1, 3, static_cast<float>(value.z));
}

// The orientation's angles (degrees) after turning it by change.
template <typename Change>
Vector3 TurnedAngles(const Vector3& angles, Change change) {
    RotationMatrix orientation(angles.x, angles.y, angles.z);
    change(orientation);
    return Vector3(RadToDeg(orientation.AngleX()), RadToDeg(orientation.AngleY()),
                   RadToDeg(orientation.AngleZ()));
}

}  // namespace

void Assembly::Translate(const Vector3& offset, bool warn) {
    if (Property* location = FindProperty("location")) {
        SetTriple(*location, Triple(*location) + offset);
    } else if (warn) {
        ReportWarning("Assembly", "Could not find location property in %s", name_.Text());
    }
    ForEachOwnElement([&offset](Primitive& element) { element.Translate(offset); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Translate(offset, warn);
}

void Assembly::Rotate(const RotationMatrix& rotation, bool warn) {
    if (Property* location = FindProperty("location")) {
        Vector3 point = Triple(*location);
        rotation.Rotate(point);
        SetTriple(*location, point);
    } else if (warn) {
        ReportWarning("Assembly", "Could not find location property in %s", name_.Text());
    }
    if (Property* orientation = FindProperty("orientation")) {
        SetTriple(*orientation, TurnedAngles(Triple(*orientation), [&rotation](RotationMatrix& m) {
            rotation.MultiplyInto(m);
        }));
    }
    ForEachOwnElement([&rotation](Primitive& element) { element.Rotate(rotation); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Rotate(rotation, warn);
}

void Assembly::WriteGeometry(ORVOFile& deck) {
    ForEachElement([&deck](Primitive& element) { element.WriteGeometry(deck); });
}

void Assembly::Reflect(const Vector3& axis) {
    if (Property* location = FindProperty("location")) {
        Vector3 point = Triple(*location);
        if (axis.x != 0.0) point.x = -point.x;
        if (axis.y != 0.0) point.y = -point.y;
        if (axis.z != 0.0) point.z = -point.z;
        SetTriple(*location, point);
    }
    if (Property* orientation = FindProperty("orientation")) {
        SetTriple(*orientation, TurnedAngles(Triple(*orientation), [&axis](RotationMatrix& m) {
            m.ReflectAlongAxis(axis);
        }));
    }
    ForEachOwnElement([&axis](Primitive& element) { element.ReflectAlongAxis(axis); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Reflect(axis);
}

}  // namespace geomod
