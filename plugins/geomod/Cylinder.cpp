#include "Cylinder.h"

#include <cmath>

#include "GeometryFunctions.h"
#include "ORVOFile.h"
#include "ReportError.h"

namespace geomod {

Cylinder::Cylinder(const Vector3& location, double length, double xRadius, double yRadius,
                   double topElevation, double bottomElevation, int topActive, int bottomActive)
    : bottom_(-length / 2.0),
      top_(length / 2.0),
      xRadius_(xRadius),
      yRadius_(yRadius),
      topElevation_(topElevation),
      bottomElevation_(bottomElevation),
      location_(location),
      topActive_(topActive),
      bottomActive_(bottomActive) {}

Cylinder::Cylinder(const plugin::MatlabValue& cylinderStruct) { SetFromMatlab(cylinderStruct); }

Cylinder::Cylinder(std::FILE* file) { Read(file); }

Cylinder::Cylinder(const Cylinder& other)
    : Primitive(),
      bottom_(other.bottom_),
      top_(other.top_),
      xRadius_(other.xRadius_),
      yRadius_(other.yRadius_),
      topElevation_(other.topElevation_),
      bottomElevation_(other.bottomElevation_),
      location_(other.location_),
      orientation_(other.orientation_),
      topActive_(other.topActive_),
      bottomActive_(other.bottomActive_) {}

Cylinder::~Cylinder() = default;

void Cylinder::SetColour(int colourIndex) {
    Handles().SetColour("FaceColor", GetHandleCount(), colourIndex);
}

void Cylinder::ReflectAlongAxis(const Vector3& axis) {
    orientation_.ReflectAlongAxis(axis);
    if (axis == Vector3(1, 0, 0)) {
        location_.x = -location_.x;
    } else if (axis == Vector3(0, 1, 0)) {
        location_.y = -location_.y;
    } else if (axis == Vector3(0, 0, 1)) {
        location_.z = -location_.z;
    } else {
        ReportError("Cylinder", "Illegal axis in ReflectAlongAxis");
        return;
    }
    // The mirrored frame is left-handed, which no rotation angles (the MC
    // card, the structure file) can hold. The cross-section and the caps,
    // tilted about the local y axis, are symmetric in local y: turning that
    // axis round gives the same body in a right-handed frame.
    orientation_.NegateColumn(1);
}

void Cylinder::Rotate(const RotationMatrix& rotation) {
    rotation.MultiplyInto(orientation_);
    rotation.Rotate(location_);
}

void Cylinder::Translate(const Vector3& offset) { location_ += offset; }

void Cylinder::WriteGeometry(ORVOFile& deck) {
    if (IsImage() != 0) return;
    deck.WriteCylinder(bottom_, top_, xRadius_, yRadius_, topElevation_, bottomElevation_,
                       topActive_, bottomActive_, location_, orientation_);
}

void Cylinder::Scale(double factor) {
    bottom_ *= factor;
    top_ *= factor;
    xRadius_ *= factor;
    yRadius_ *= factor;
    location_ *= factor;
}

std::vector<std::array<Vector3, 4>> Cylinder::Facets(int n) const {
    const double a = xRadius_;
    const double b = yRadius_;
    const double step = 2.0 * a / n;
    // The cap planes z = end + x / tan(90 deg - elevation).
    const double topSlope = std::tan(DegToRad(90.0 - topElevation_));
    const double bottomSlope = std::tan(DegToRad(90.0 - bottomElevation_));
    auto halfWidth = [&](double x) {
        const double squared = (1.0 - x * x / (a * a)) * b * b;
        return squared > 0.0 ? std::sqrt(squared) : 0.0;
    };
    auto toModel = [&](double x, double y, double z) {
        Vector3 corner(x, y, z);
        orientation_.Transform(corner, location_);
        return corner;
    };
    std::vector<std::array<Vector3, 4>> facets(static_cast<std::size_t>(2 * n));
    for (int half = 0; half < 2; ++half) {
        const double sign = half == 0 ? 1.0 : -1.0;
        for (int k = 1; k <= n; ++k) {
            const double x1 = (k - 1) * step - a;
            const double x2 = k * step - a;
            const double y1 = sign * halfWidth(x1);
            const double y2 = sign * halfWidth(x2);
            facets[static_cast<std::size_t>(half * n + k - 1)] = {
                toModel(x1, y1, top_ + x1 / topSlope), toModel(x1, y1, bottom_ + x1 / bottomSlope),
                toModel(x2, y2, bottom_ + x2 / bottomSlope), toModel(x2, y2, top_ + x2 / topSlope)};
        }
    }
    return facets;
}

void Cylinder::GrowExtents(double& xMax, double& yMax, double& zMax, double& xMin, double& yMin,
                           double& zMin) const {
    for (const std::array<Vector3, 4>& facet : Facets(8)) {
        for (const Vector3& corner : facet) {
            if (corner.x > xMax) xMax = corner.x;
            if (corner.y > yMax) yMax = corner.y;
            if (corner.z > zMax) zMax = corner.z;
            if (corner.x < xMin) xMin = corner.x;
            if (corner.y < yMin) yMin = corner.y;
            if (corner.z < zMin) zMin = corner.z;
        }
    }
}

void Cylinder::Write(std::FILE* file) const {
    Primitive::Write(file);
    std::fprintf(file, "%i \n", 1);
    std::fprintf(file, "%.9g %.9g %.9g %.9g %.9g %.9g \n", location_.x, location_.y, location_.z,
                 RadToDeg(orientation_.AngleX()), RadToDeg(orientation_.AngleY()),
                 RadToDeg(orientation_.AngleZ()));
    std::fprintf(file, "%i %i %.9g %.9g %.9g %.9g %.9g %.9g \n", topActive_, bottomActive_, bottom_,
                 top_, xRadius_, yRadius_, topElevation_, bottomElevation_);
}

void Cylinder::Read(std::FILE* file) {
    Primitive::Read(file);
    double angles[3] = {0.0, 0.0, 0.0};
    if (complete_ == 0 || !ReadVersion(file) ||
        std::fscanf(file, "%lf %lf %lf %lf %lf %lf", &location_.x, &location_.y, &location_.z,
                    &angles[0], &angles[1], &angles[2]) != 6 ||
        std::fscanf(file, "%i %i %lf %lf %lf %lf %lf %lf", &topActive_, &bottomActive_, &bottom_,
                    &top_, &xRadius_, &yRadius_, &topElevation_, &bottomElevation_) != 8) {
        complete_ = 0;
        ReportError("Cylinder", "Could not read the cylinder record");
    }
    orientation_.Set(angles[0], angles[1], angles[2]);
}

}  // namespace geomod
