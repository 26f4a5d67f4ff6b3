/*
 * Scales the one-part field by the current's coefficient, or leaves it when none is obtained.
 */
#include "MagneticFieldC.h"

#include "ElecFieldC.h"

namespace orvo {

void MagneticFieldC::MultiplyByCurrent(const Current& current) {
    Complex coefficient;
    if (ConstantCurrentCoefficient(current, ClassName(), coefficient)) Multiply(coefficient);
}

}  // namespace orvo
