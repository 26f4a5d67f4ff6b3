#pragma once
// One dielectric layer of a plate: thickness, relative permittivity and
// permeability, conductivity (S/m). The thickness is kept in metres as the
// card gives it (1e9 stands for a half space); the layer stack works with its
// electrical thickness, in wavelengths at the current frequency, which is
// worked out afresh at every frequency so that a run's results do not depend
// on the order of its frequencies.

#include <cstdio>

#include "Complex.h"

namespace orvo {

class DielectricLayer {
public:
    // thickness in metres; the frequency is 299.7925 MHz, where the
    // electrical thickness equals the thickness in metres.
    DielectricLayer(double thickness, double conductivity, double relativePermittivity,
                    double relativePermeability);

    // The electrical thickness at mhz: the thickness in wavelengths, however
    // thick; a half space (1e9) stays one.
    void SetFrequency(double mhz);

    // Relative permittivity - j 59.96 lambda(m) |conductivity|.
    Complex Permittivity() const;
    // The relative permeability, real.
    Complex Permeability() const;
    // The electrical thickness (wavelengths; 1e9 for a half space).
    double Thickness() const { return electricalThickness_; }

    // The four layer lines of the plate print-outs (thickness in metres).
    void Print(std::FILE* out) const;
    // The layer line of a "PG:" record (electrical thickness); a relative
    // permeability of 0 is set to 1 in the layer first.
    void WriteBSC(std::FILE* bsc);

private:
    double thickness_;
    double relativePermittivity_;
    double relativePermeability_;
    double conductivity_;
    double frequencyMHz_;
    double electricalThickness_;
};

}  // namespace orvo
