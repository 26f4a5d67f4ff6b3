#include "Vector3.h"

#include <cmath>

#include "ComplexVector.h"

namespace {

// Coordinates closer than this compare equal.
constexpr double kEqualTolerance = 1e-6;

}  // namespace

void Vector3::Set(double xValue, double yValue, double zValue) {
    x = xValue;
    y = yValue;
    z = zValue;
}

void Vector3::Set(const double* xyz) { Set(xyz[0], xyz[1], xyz[2]); }

double Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

double Vector3::Distance(const Vector3& other) const { return (*this - other).Length(); }

double Vector3::Dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }

Vector3 Vector3::Cross(const Vector3& other) const {
    return Vector3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
}

void Vector3::Normalize() {
    const double length = Length();
    if (length > 0.0) *this /= length;
    if (z > 1.0) z = 1.0;
    if (z < -1.0) z = -1.0;
}

Vector3 Vector3::Normalized() const {
    Vector3 unit(*this);
    unit.Normalize();
    return unit;
}

Vector3 Vector3::operator+(const Vector3& other) const {
    return Vector3(x + other.x, y + other.y, z + other.z);
}

Vector3 Vector3::operator-(const Vector3& other) const {
    return Vector3(x - other.x, y - other.y, z - other.z);
}

Vector3 Vector3::operator-() const { return Vector3(-x, -y, -z); }

Vector3 Vector3::operator*(double factor) const {
    return Vector3(x * factor, y * factor, z * factor);
}

Vector3 Vector3::operator/(double divisor) const {
    return Vector3(x / divisor, y / divisor, z / divisor);
}

Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector3& Vector3::operator*=(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Vector3& Vector3::operator/=(double divisor) {
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

bool Vector3::operator==(const Vector3& other) const {
    return std::fabs(x - other.x) < kEqualTolerance && std::fabs(y - other.y) < kEqualTolerance &&
           std::fabs(z - other.z) < kEqualTolerance;
}

bool Vector3::operator!=(const Vector3& other) const { return !(*this == other); }

Vector3 operator*(double factor, const Vector3& vector) { return vector * factor; }

Complex Dot(const ComplexVector& v, const Vector3& r) { return v.x * r.x + v.y * r.y + v.z * r.z; }

ComplexVector operator*(const Vector3& r, const Complex& c) {
    return ComplexVector(c * r.x, c * r.y, c * r.z);
}

ComplexVector operator*(const Complex& c, const Vector3& r) { return r * c; }
