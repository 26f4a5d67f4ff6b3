#pragma once
// One dielectric layer of a plate: thickness (metres at creation, then
// wavelengths at the current frequency; 1e9 stands for a half space),
// relative permittivity and permeability, conductivity (S/m).

#include <cstdio>

#include "Complex.h"

namespace orvo {

class DielectricLayer {
public:
    DielectricLayer(double thickness, double conductivity, double relativePermittivity,
                    double relativePermeability);

    // Rescales the thickness to wavelengths at mhz; a layer thicker than half
    // a wavelength becomes a half space (1e9) from then on.
    void SetFrequency(double mhz);

    // Relative permittivity - j 59.96 lambda(m) |conductivity|.
    Complex Permittivity() const;
    // The relative permeability, real.
    Complex Permeability() const;
    double Thickness() const { return thickness_; }

    // The four layer lines of the plate print-outs.
    void Print(std::FILE* out) const;
    // The layer line of a "PG:" record; a relative permeability of 0 is set
    // to 1 in the layer first.
    void WriteBSC(std::FILE* bsc);

private:
    double thickness_;
    double relativePermittivity_;
    double relativePermeability_;
    double conductivity_;
    double frequencyMHz_;
};

}  // namespace orvo
