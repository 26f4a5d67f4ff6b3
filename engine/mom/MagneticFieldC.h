#pragma once
// The magnetic field of the constant basis: one part, the field of a unit
// constant current on the radiator, with its factor. Lent by the
// constant-basis pool (FieldStoreC). Lengths in wavelengths.

#include "MagneticField.h"

namespace orvo {

class MagneticFieldC : public MagneticFieldParts<1> {
public:
    // Factor and part 0.
    MagneticFieldC() : MagneticFieldParts("MagneticFieldC") {}

    // Part and factor times the value of a one-part (constant) current; a
    // current of more parts is a fatal error and the field stays.
    void MultiplyByCurrent(const Current& current) override;

    // The azimuthal strength per unit coefficient.
    void SetFactor(const Complex& constant) { factors_[0] = constant; }
    const Complex& ConstantFactor() const { return factors_[0]; }
};

}  // namespace orvo
