#pragma once
// An elliptic cylinder of the model (a UTD scatterer of the engine): the
// ellipse x^2/xRadius^2 + y^2/yRadius^2 = 1 swept along its own z axis from
// bottom to top, each end closed by a cap plane tilted about the local y
// axis by its elevation (degrees), placed in the model by a location and an
// orientation (a point p of the local frame lies at orientation p +
// location). Metres; drawn as one MATLAB patch of its side surface.

#include <array>
#include <cstdio>
#include <vector>

#include "MatlabValue.h"
#include "Primitive.h"

namespace geomod {

class Cylinder : public Primitive {
public:
    // top = length / 2, bottom = -length / 2, unit orientation.
    Cylinder(const Vector3& location, double length, double xRadius, double yRadius,
             double topElevation, double bottomElevation, int topActive, int bottomActive);
    // From the cylinder struct; zero location and unit orientation first.
    explicit Cylinder(const plugin::MatlabValue& cylinderStruct);
    // From its structure-file record.
    explicit Cylinder(std::FILE* file);
    // The same cylinder without a drawing.
    Cylinder(const Cylinder& other);
    ~Cylinder() override;

    // "FaceColor" of the patch.
    void SetColour(int colourIndex) override;
    // Mirrors the cylinder in the plane normal to the axis (1, 0, 0),
    // (0, 1, 0) or (0, 0, 1): the location coordinate of the axis and the
    // orientation, which stays a rotation (its local y axis turned round).
    // Any other axis is an error and leaves the location.
    void ReflectAlongAxis(const Vector3& axis) override;
    // A rotation about the model origin: orientation = rotation orientation,
    // location = rotation location.
    void Rotate(const RotationMatrix& rotation) override;
    void Translate(const Vector3& offset) override;
    // The cylinder editor (orvcyl) on the cylinder's struct; 1 when changed.
    int EditCallback() override;
    // CY, CB and MC; nothing for an image.
    void WriteGeometry(ORVOFile& deck) override;
    // The side surface as 40 facets; the caps are not drawn.
    void Display() override;
    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

    // Reads the fields present; a missing or miscounted one is warned about
    // and keeps its value.
    void SetFromMatlab(const plugin::MatlabValue& cylinderStruct);
    void ExtractLocation(const plugin::MatlabValue& value);
    void ExtractOrientation(const plugin::MatlabValue& value);
    void ExtractTop(const plugin::MatlabValue& value);
    void ExtractBottom(const plugin::MatlabValue& value);
    // The cylinder's struct as the cylinder editor takes it.
    plugin::MatlabValue GetMatlabValues() const;
    // Widens the box by the corners of the side surface sampled with 8
    // facets per half.
    void GrowExtents(double& xMax, double& yMax, double& zMax, double& xMin, double& yMin,
                     double& zMin) const;
    // Scales the ends, the radii and the location; elevations and flags stay.
    void Scale(double factor);

    // The four corners of each facet of the side surface in the model frame:
    // n upper facets, then n lower ones (y < 0); the corners at x_k top,
    // x_k bottom, x_k+1 bottom, x_k+1 top.
    std::vector<std::array<Vector3, 4>> Facets(int n) const;

    double GetBottom() const { return bottom_; }
    double GetTop() const { return top_; }
    double GetXRadius() const { return xRadius_; }
    double GetYRadius() const { return yRadius_; }
    double GetTopElevation() const { return topElevation_; }
    double GetBottomElevation() const { return bottomElevation_; }
    const Vector3& GetLocation() const { return location_; }
    const RotationMatrix& GetOrientation() const { return orientation_; }
    int IsTopActive() const { return topActive_; }
    int IsBottomActive() const { return bottomActive_; }

    // The reflection check in the plane normal to axis (one component 1):
    // SymmetrySectors' verdict, 0 when the mirror image is admissible.
    // tolerance in metres.
    int CheckReflection(SymmetrySectors& sectors, const Vector3& axis, double tolerance) const;

private:
    // Reads a cap struct's active flag and elevation (degrees).
    void ExtractCap(const plugin::MatlabValue& value, const char* which, int& active,
                    double& elevation);

    double bottom_ = 0.0;
    double top_ = 0.0;
    double xRadius_ = 0.0;
    double yRadius_ = 0.0;
    double topElevation_ = 0.0;
    double bottomElevation_ = 0.0;
    Vector3 location_;
    RotationMatrix orientation_;
    int topActive_ = 0;
    int bottomActive_ = 0;
};

}  // namespace geomod
