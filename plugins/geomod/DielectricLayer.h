#pragma once
// One material layer of a plate: thickness in metres, relative permittivity
// and permeability, conductivity in siemens per metre. A plain value; the
// plate owns its layers.

#include <cstdio>

#include "MatlabValue.h"

namespace geomod {

class DielectricLayer {
public:
    // The arguments in the order of the struct and the DL card.
    DielectricLayer(double thickness, double conductivity, double permittivity,
                    double permeability);
    // From the layer struct (fields thickness, conductivity, permittivity,
    // permeability, one value each); a missing or miscounted field is warned
    // about and keeps its default (0, 0, 1, 1).
    explicit DielectricLayer(const plugin::MatlabValue& layerStruct);
    DielectricLayer(const DielectricLayer& other) = default;

    // The 1 x 1 layer struct with the four fields, in the struct's order.
    plugin::MatlabValue GetMatlabValues() const;
    // The record: a version line, then thickness, permittivity, permeability
    // and conductivity; Read is false, after the error, for a record that is
    // not whole.
    bool Read(std::FILE* file);
    void Write(std::FILE* file) const;

    double GetThickness() const { return thickness_; }
    double GetPermittivity() const { return permittivity_; }
    double GetPermeability() const { return permeability_; }
    double GetConductivity() const { return conductivity_; }

private:
    double thickness_ = 0.0;
    double permittivity_ = 1.0;
    double permeability_ = 1.0;
    double conductivity_ = 0.0;
};

}  // namespace geomod
