#pragma once
// The ground of the edited model: the kind of primary ground with its
// constants, an optional second medium beyond a join (a cliff) and an
// optional radial wire screen. The Model owns one. Drawn as a flat square
// patch in z = 0, written as a GN card and, with a second medium, a GD card.
// Conductivities in siemens per metre, lengths in metres.

#include <cstdio>

#include "MatlabValue.h"
#include "Primitive.h"

namespace geomod {

class ORVOFile;

class Ground : public Primitive {
public:
    // The defaults: no ground.
    Ground() { SetDefaults(); }

    // Every value to its default, then Display.
    void SetDefaults();
    // The patch's half widths, each at least 1.
    void SetDisplaySize(double halfX, double halfY);
    // The fields present in the ground struct and its secondaryGnd and
    // groundScreen structs. A field that holds anything but one finite
    // number, or a whole number where the ground holds an integer (type,
    // interpolate, used, shape, noOfWires), ends the call naming the struct
    // and the field, the ground as it was.
    void SetFromMatlab(const plugin::MatlabValue& groundStruct);
    plugin::MatlabValue GetMatlabValues() const;

    // Always saddle brown.
    void UpdateColour() override;
    // "FaceColor" of the patch.
    void SetColour(int colourIndex) override;
    // The ground editor (orvgnd) on the ground struct; 1 when changed.
    int EditCallback() override;
    // The patch, while there is a ground and the ground switch is on.
    void Display() override;
    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;
    // GN (and GD) cards; nothing without a ground.
    void WriteGeometry(ORVOFile& deck) const;

    // 0 none, 1 perfect, 2 finite by reflection coefficients, 3 finite by
    // the Sommerfeld solution.
    int GetType() const { return type_; }

private:
    int type_;
    float conductivity_;
    float permittivity_;
    int interpolate_;
    float sizeX_;
    float sizeY_;
    int secondaryUsed_;
    int shape_;
    float joinDist_;
    float depth_;
    float secondaryConductivity_;
    float secondaryPermittivity_;
    int screenUsed_;
    int noOfWires_;
    float screenRadius_;
    float wireRadius_;
};

}  // namespace geomod
