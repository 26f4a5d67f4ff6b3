#include "CarriedBackField.h"

#include <cmath>

#include "Complex.h"
#include "Constants.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "Vector3.h"

namespace orvo {

ElecField* CarriedBackField(EMSource& source, const Vector3& origin, const Vector3& point,
                            double onward, double radius) {
    const Vector3 along = (point - origin).Normalized();
    LentField<ElecField> field(source.ThinWireField(point + along * onward, radius));
    const double rho1 = field->GetRadius1();
    const double rho2 = field->GetRadius2();
    const double spreading = std::sqrt(rho1 * rho2 / ((rho1 - onward) * (rho2 - onward)));
    const double phase = 2.0 * PI * onward;
    field->Multiply(Complex(std::cos(phase), std::sin(phase)) * spreading);
    field->ApplyReflectionCoefficients(along, along, Complex(0.0, 0.0), Complex(1.0, 0.0));
    const Vector3 axis = field->GetSourceAxis();
    const Vector3 across = field->GetSourcePoint();
    field->SetSource(field->GetSourceKind(), axis, across, rho1 - onward, rho2 - onward);
    field->SetPoint(point);
    return field.Take();
}

}  // namespace orvo
