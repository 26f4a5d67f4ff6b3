#include "ComplexVector.h"

#include "Vector3.h"

ComplexVector::ComplexVector(const Vector3& real, const Vector3& imaginary)
    : x(real.x, imaginary.x), y(real.y, imaginary.y), z(real.z, imaginary.z) {}
