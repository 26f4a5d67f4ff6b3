#include "DielectricLayer.h"

#include <cmath>

#include "Constants.h"

namespace orvo {

namespace {

constexpr double HALF_SPACE = 1e9;

}  // namespace

DielectricLayer::DielectricLayer(double thickness, double conductivity, double relativePermittivity,
                                 double relativePermeability)
    : thickness_(thickness),
      relativePermittivity_(relativePermittivity),
      relativePermeability_(relativePermeability),
      conductivity_(conductivity),
      frequencyMHz_(SPEED_OF_LIGHT),
      electricalThickness_(thickness) {}

void DielectricLayer::SetFrequency(double mhz) {
    frequencyMHz_ = mhz;
    if (thickness_ >= HALF_SPACE) {
        electricalThickness_ = HALF_SPACE;
        return;
    }
    // Metres over the wavelength 299.7925 / mhz, however many wavelengths
    // that is: the layer stack carries its waves through any thickness, and
    // where the loss hides the back face it fades out of the result by itself.
    electricalThickness_ = thickness_ * mhz / SPEED_OF_LIGHT;
}

Complex DielectricLayer::Permittivity() const {
    const double wavelengthMetres = SPEED_OF_LIGHT / frequencyMHz_;
    return Complex(relativePermittivity_, -59.96 * wavelengthMetres * std::fabs(conductivity_));
}

Complex DielectricLayer::Permeability() const { return Complex(relativePermeability_, 0.0); }

void DielectricLayer::Print(std::FILE* out) const {
    std::fprintf(out, "\t\t\tThickness                      = %f \n", thickness_);
    std::fprintf(out, "\t\t\tConductivity                   = %f \n", conductivity_);
    std::fprintf(out, "\t\t\tRelative permittivity          = %f \n", relativePermittivity_);
    std::fprintf(out, "\t\t\tRelative permeability          = %f \n", relativePermeability_);
}

void DielectricLayer::WriteBSC(std::FILE* bsc) {
    if (relativePermeability_ == 0.0) relativePermeability_ = 1.0;
    std::fprintf(bsc, "%f   %f   %f   %f   %f\n", electricalThickness_, relativePermittivity_,
                 -conductivity_, relativePermeability_, 0.0);
}

}  // namespace orvo
