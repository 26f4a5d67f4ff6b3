// Moving, turning and mirroring an assembly's subtree, with its "location"
// (metres) and "orientation" (degrees about x, y, z) properties kept in
// step, so that a rebuild from its m-file lands where the user moved it; a
// mirror, which no angles hold, is noted and made again after a rebuild.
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

const Vector3 kLocalY(0.0, 1.0, 0.0);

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
        // The mirrored frame, with its local y turned round, is a rotation
        // again; the turn is what the mirror flag then stands for, so a
        // second mirror cancels it.
        SetTriple(*orientation, TurnedAngles(Triple(*orientation), [&axis](RotationMatrix& m) {
            m.ReflectAlongAxis(axis);
            m.NegateColumn(1);
        }));
        mirrored_ = !mirrored_;
    }
    ForEachOwnElement([&axis](Primitive& element) { element.ReflectAlongAxis(axis); });
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->Reflect(axis);
}

void Assembly::MirrorRebuilt() {
    const Property* orientation = FindProperty("orientation");
    if (orientation == nullptr) {
        mirrored_ = false;
        return;
    }
    const Property* location = FindProperty("location");
    const Vector3 origin = location != nullptr ? Triple(*location) : Vector3();
    const Vector3 angles = Triple(*orientation);
    const RotationMatrix frame(angles.x, angles.y, angles.z);
    const RotationMatrix back = frame.Transposed();
    // Into the frame, mirrored in its y = 0, and back out: the elements by
    // their own transforms, the sub-assemblies with their properties.
    ForEachOwnElement([&](Primitive& element) {
        element.Translate(-origin);
        element.Rotate(back);
        element.ReflectAlongAxis(kLocalY);
        element.Rotate(frame);
        element.Translate(origin);
    });
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        Assembly& sub = *subAssemblies_[i];
        sub.Translate(-origin, false);
        sub.Rotate(back, false);
        sub.Reflect(kLocalY);
        sub.Rotate(frame, false);
        sub.Translate(origin, false);
    }
    UpdateNetworkPorts();
    Display();
}

}  // namespace geomod
