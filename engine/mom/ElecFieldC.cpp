/*
 * Scales and copies a field of a single part, the one of a constant current. Scaling by a current
 * first reduces that current to one complex factor and multiplies by it, while the entries that
 * take a three-part basis term go straight to the shared refusal.
 */
#include "ElecFieldC.h"

#include "Current.h"
#include "ReportError.h"

namespace orvo {

namespace {

void RefuseTerm(const char* className) {
    ReportError(className, "A term of the constant + sine + cosine basis needs three field parts");
}

}  // namespace

bool ConstantCurrentCoefficient(const Current& current, const char* className,
                                Complex& coefficient) {
    // The kind serves as the number of parts, so the message prints it as a count.
    if (current.GetKind() != 1) {
        ReportError(className, "A current of %i parts needs as many field parts",
                    current.GetKind());
        return false;
    }
    coefficient = current.CentreValue();
    return true;
}

void ElecFieldC::MultiplyByTerm(const BasisTermCSC& /*term*/) { RefuseTerm(ClassName()); }

void ElecFieldC::MultiplyByCurrent(const Current& current) {
    Complex coefficient;
    if (ConstantCurrentCoefficient(current, ClassName(), coefficient)) Multiply(coefficient);
}

Complex ElecFieldC::TestBasisTerm(const BasisTermCSC& /*term*/) const {
    RefuseTerm(ClassName());
    return Complex();
}

std::unique_ptr<ElecField> ElecFieldC::Clone() const {
    auto copy = std::make_unique<ElecFieldC>();
    copy->CopyFrom(*this);
    return copy;
}

}  // namespace orvo
