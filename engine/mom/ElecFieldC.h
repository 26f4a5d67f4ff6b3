#pragma once
// The electric field of the constant basis: one part, the field of a unit
// constant current on the radiator, and its tangential value. Lent by the
// constant-basis pool (FieldStoreC). Lengths in wavelengths.

#include <memory>

#include "ElecField.h"

namespace orvo {

class ElecFieldC : public ElecFieldParts<1> {
public:
    // One part, zero.
    ElecFieldC() : ElecFieldParts("ElecFieldC") {}

    // A term of the constant + sine + cosine basis needs the sine and cosine
    // fields that this field does not hold: a fatal error; the field stays.
    void MultiplyByTerm(const BasisTermCSC& term) override;
    // The part and its tangential value times the value of a one-part
    // (constant) current; a current of more parts is a fatal error and the
    // field stays.
    void MultiplyByCurrent(const Current& current) override;
    std::unique_ptr<ElecField> Clone() const override;
    // A fatal error, as MultiplyByTerm; gives 0.
    Complex TestBasisTerm(const BasisTermCSC& term) const override;

    // The constant part.
    void SetPart(const ComplexVector& constant) { parts_[0] = constant; }
    // The tangential value of the constant part.
    const Complex& EtanConst() const { return tangential_[0]; }
};

// The coefficient of a one-part current, its value anywhere on the segment.
// A current of more parts is a fatal error with context className: gives
// false and leaves coefficient.
bool ConstantCurrentCoefficient(const Current& current, const char* className,
                                Complex& coefficient);

}  // namespace orvo
