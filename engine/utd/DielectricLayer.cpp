#include "DielectricLayer.h"

#include <cmath>

#include "Constants.h"

namespace orvo {

namespace {

constexpr float HALF_SPACE = 1e9f;

}  // namespace

DielectricLayer::DielectricLayer(float thickness, float conductivity, float relativePermittivity,
                                 float relativePermeability)
    : thickness_(thickness),
      relativePermittivity_(relativePermittivity),
      relativePermeability_(relativePermeability),
      conductivity_(conductivity),
      frequencyMHz_(SPEED_OF_LIGHT) {}

void DielectricLayer::SetFrequency(float mhz) {
    if (thickness_ < HALF_SPACE) thickness_ *= mhz / frequencyMHz_;
    if (thickness_ > 0.5f) thickness_ = HALF_SPACE;
    frequencyMHz_ = mhz;
}

Complex DielectricLayer::Permittivity() const {
    const float wavelengthMetres = SPEED_OF_LIGHT / frequencyMHz_;
    return Complex(relativePermittivity_, -59.96f * wavelengthMetres * std::fabs(conductivity_));
}

Complex DielectricLayer::Permeability() const { return Complex(relativePermeability_, 0.0f); }

void DielectricLayer::Print(std::FILE* out) const {
    std::fprintf(out, "\t\t\tThickness                      = %f \n", thickness_);
    std::fprintf(out, "\t\t\tConductivity                   = %f \n", conductivity_);
    std::fprintf(out, "\t\t\tRelative permittivity          = %f \n", relativePermittivity_);
    std::fprintf(out, "\t\t\tRelative permeability          = %f \n", relativePermeability_);
}

void DielectricLayer::WriteBSC(std::FILE* bsc) {
    if (relativePermeability_ == 0.0f) relativePermeability_ = 1.0f;
    std::fprintf(bsc, "%f   %f   %f   %f   %f\n", thickness_, relativePermittivity_, -conductivity_,
                 relativePermeability_, 0.0f);
}

}  // namespace orvo
