#pragma once
// A point or direction in 3-D space: three doubles, in metres or wavelengths as
// the owner's context says (the engine rescales geometry with the frequency).

class Complex;
class ComplexVector;

class Vector3 {
public:
    // The zero vector.
    Vector3() : x(0.0), y(0.0), z(0.0) {}
    Vector3(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    void Set(double xValue, double yValue, double zValue);
    // Takes the coordinates from xyz[0], xyz[1] and xyz[2].
    void Set(const double* xyz);

    // Euclidean length.
    double Length() const;
    // Euclidean distance between this point and another.
    double Distance(const Vector3& other) const;
    double Dot(const Vector3& other) const;
    // this x other.
    Vector3 Cross(const Vector3& other) const;

    // Scales to unit length in place. A zero vector stays zero; z is then
    // clamped to [-1, 1] so that rounding cannot push it outside acos's domain.
    void Normalize();
    // A unit copy, as Normalize makes it.
    Vector3 Normalized() const;

    Vector3 operator+(const Vector3& other) const;
    Vector3 operator-(const Vector3& other) const;
    Vector3 operator-() const;
    Vector3 operator*(double factor) const;
    // Callers never divide by 0.
    Vector3 operator/(double divisor) const;
    Vector3& operator+=(const Vector3& other);
    Vector3& operator-=(const Vector3& other);
    Vector3& operator*=(double factor);
    Vector3& operator/=(double divisor);

    // Equal when every coordinate differs by less than 1e-6.
    bool operator==(const Vector3& other) const;
    bool operator!=(const Vector3& other) const;

    double x;
    double y;
    double z;
};

Vector3 operator*(double factor, const Vector3& vector);

// The dot product v . r of a complex vector with a real one, without
// conjugation: v.x r.x + v.y r.y + v.z r.z.
Complex Dot(const ComplexVector& v, const Vector3& r);
// The complex vector (r.x c, r.y c, r.z c).
ComplexVector operator*(const Vector3& r, const Complex& c);
ComplexVector operator*(const Complex& c, const Vector3& r);
