#include "Vector3.h"

#include <cmath>

#include "ComplexVector.h"

namespace {

// Coordinates closer than this compare equal.
constexpr float kEqualTolerance = 1e-6f;

}  // namespace

void Vector3::Set(float xValue, float yValue, float zValue) {
    x = xValue;
    y = yValue;
    z = zValue;
}

void Vector3::Set(const float* xyz) { Set(xyz[0], xyz[1], xyz[2]); }

float Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

float Vector3::Distance(const Vector3& other) const { return (*this - other).Length(); }

float Vector3::Dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }

Vector3 Vector3::Cross(const Vector3& other) const {
    return Vector3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
}

void Vector3::Normalize() {
    const float length = Length();
    if (length > 0.0f) *this /= length;
    if (z > 1.0f) z = 1.0f;
    if (z < -1.0f) z = -1.0f;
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

Vector3 Vector3::operator*(float factor) const {
    return Vector3(x * factor, y * factor, z * factor);
}

Vector3 Vector3::operator/(float divisor) const {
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

Vector3& Vector3::operator*=(float factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Vector3& Vector3::operator/=(float divisor) {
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

Vector3 operator*(float factor, const Vector3& vector) { return vector * factor; }

Complex Dot(const ComplexVector& v, const Vector3& r) { return v.x * r.x + v.y * r.y + v.z * r.z; }

ComplexVector operator*(const Vector3& r, const Complex& c) {
    return ComplexVector(c * r.x, c * r.y, c * r.z);
}

ComplexVector operator*(const Complex& c, const Vector3& r) { return r * c; }
