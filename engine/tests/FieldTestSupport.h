#pragma once
// Helpers of the field tests: a field pool, a segment that carries its own
// current, the local frame of a segment as the radiator uses it, one
// tolerance check, and reference physics in double precision (the fields of
// a current element, and segment fields by quadrature over such elements).
//
// Units as in the engine: lengths in wavelengths (k = 2 pi), e^{j w t}.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

#include "Complex.h"
#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "Vector3.h"

namespace orvo {
namespace test {

using Cd = std::complex<double>;
using Vec = std::array<double, 3>;
using CVec = std::array<Cd, 3>;

constexpr double kPiD = 3.14159265358979323846;
constexpr double kWaveNumberD = 2.0 * kPiD;
// The impedance of free space the engine uses, ohms.
constexpr double kEta0 = 376.73;

// The constant + sine + cosine pool, counting what is on loan.
class TestFieldStore : public FieldStore {
public:
    ElecField* GetElecField() override { return Lend(electric_); }
    MagneticField* GetMagneticField() override { return Lend(magnetic_); }
    FieldVector* GetFieldVector() override { return Lend(vectors_); }

    // Objects of all kinds still on loan.
    int OnLoan() const { return Count(electric_) + Count(magnetic_) + Count(vectors_); }
    // Objects ever made.
    std::size_t Made() const { return electric_.size() + magnetic_.size() + vectors_.size(); }

private:
    template <typename T>
    static T* Lend(std::vector<std::unique_ptr<T>>& pool) {
        for (auto& object : pool) {
            if (object->FreeMark() != 0) return Prepare(object.get());
        }
        pool.push_back(MakeObject<T>());
        return Prepare(pool.back().get());
    }
    template <typename T>
    static T* Prepare(T* object) {
        object->Clear();
        object->MarkLent();
        return object;
    }
    template <typename T>
    static std::unique_ptr<T> MakeObject();
    template <typename T>
    static int Count(const std::vector<std::unique_ptr<T>>& pool) {
        int lent = 0;
        for (const auto& object : pool) lent += object->FreeMark() == 0 ? 1 : 0;
        return lent;
    }

    std::vector<std::unique_ptr<ElecField>> electric_;
    std::vector<std::unique_ptr<MagneticField>> magnetic_;
    std::vector<std::unique_ptr<FieldVector>> vectors_;
};

template <>
inline std::unique_ptr<ElecField> TestFieldStore::MakeObject<ElecField>() {
    return std::make_unique<ElecFieldCSC>();
}
template <>
inline std::unique_ptr<MagneticField> TestFieldStore::MakeObject<MagneticField>() {
    return std::make_unique<MagneticFieldCSC>();
}
template <>
inline std::unique_ptr<FieldVector> TestFieldStore::MakeObject<FieldVector>() {
    return std::make_unique<FieldVector>();
}

// A segment (ends in wavelengths: at 299.7925 MHz one metre is one
// wavelength) that holds its own constant + sine + cosine current.
class SegmentWithCurrent : public NECSeg {
public:
    SegmentWithCurrent(FieldStore* store, const Vector3& end1, const Vector3& end2, double radius,
                       int number = 1)
        : NECSeg(store, end1, end2, radius, 1),
          current_(Complex(1.0, 0.0), Complex(0.0, 0.0), Complex(0.0, 0.0)) {
        SetNumber(number);
        ToWavelengths();
    }
    Current* GetCurrent() override { return &current_; }
    CurrentCSC& Coefficients() { return current_; }
    // The current A + B sin(ks) + C cos(ks).
    void SetCurrent(const Complex& a, const Complex& b, const Complex& c) {
        current_ = CurrentCSC(a, b, c);
    }

private:
    CurrentCSC current_;
};

// The local coordinates of point about the segment as its radiator uses them:
// rho = sqrt(distance from the axis^2 + observation radius^2), z along the
// direction, and the radial vector: the offset from the axis over rho (0 when
// rho is 0), which turns the radial field at the distance rho into the
// gradient of the reduced kernel at the point.
struct LocalPoint {
    double rho;
    double z;
    Vector3 radial;
};
inline LocalPoint LocalCoordinates(const NECSeg& segment, const Vector3& point,
                                   double observationRadius) {
    const Vector3 d = point - segment.GetCentre();
    const double z = d.Dot(segment.GetDirection());
    const Vector3 offAxis = d - segment.GetDirection() * z;
    const double distance = offAxis.Length();
    const double rho = std::sqrt(distance * distance + observationRadius * observationRadius);
    const Vector3 radial = rho > 1e-10 ? offAxis / rho : Vector3();
    return LocalPoint{rho, z, radial};
}

// Expects |actual - expected| <= absolute + relative |expected|.
inline void ExpectNear(const Cd& expected, const Complex& actual, double absolute, double relative,
                       const char* what = "") {
    const Cd value(actual.re, actual.im);
    const double tolerance = absolute + relative * std::abs(expected);
    EXPECT_LE(std::abs(value - expected), tolerance)
        << what << ": expected (" << expected.real() << ", " << expected.imag() << ") got ("
        << value.real() << ", " << value.imag() << ")";
}

inline Cd ToCd(const Complex& c) { return Cd(c.re, c.im); }
inline Vec ToVec(const Vector3& v) { return Vec{v.x, v.y, v.z}; }
inline double DotD(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec Scaled(const Vec& a, double s) { return Vec{a[0] * s, a[1] * s, a[2] * s}; }
inline Vec Plus(const Vec& a, const Vec& b) { return Vec{a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Minus(const Vec& a, const Vec& b) { return Vec{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The electric field at offset r of a current element of moment p (amperes
// times wavelengths) along the unit vector u: the textbook near and far field
// of the Hertzian dipole, E_r = eta p cos(t) (1 - j/(kr)) e^{-jkr} / (2 pi r^2)
// and E_t = j eta k p sin(t) (1 - j/(kr) - 1/(kr)^2) e^{-jkr} / (4 pi r).
inline CVec DipoleElectricField(const Vec& u, Cd p, const Vec& r) {
    const double distance = std::sqrt(DotD(r, r));
    const Vec rHat = Scaled(r, 1.0 / distance);
    const double cosTheta = DotD(rHat, u);
    const double kr = kWaveNumberD * distance;
    const Cd wave = std::exp(Cd(0.0, -kr));
    const Cd a = kEta0 * p / (2.0 * kPiD * distance * distance) * Cd(1.0, -1.0 / kr) * wave;
    const Cd b = Cd(0.0, 1.0) * kEta0 * kWaveNumberD * p / (4.0 * kPiD * distance) *
                 Cd(1.0 - 1.0 / (kr * kr), -1.0 / kr) * wave;
    // E = A cos(t) r^ + B (r^ cos(t) - u): E_r r^ + E_t t^ with t^ sin(t) = r^ cos(t) - u.
    CVec e;
    for (int i = 0; i < 3; ++i) e[i] = a * cosTheta * rHat[i] + b * (rHat[i] * cosTheta - u[i]);
    return e;
}

// The magnetic field at offset r of the same element: H = p u x r^ (1 + jkr)
// e^{-jkr} / (4 pi r^2).
inline CVec DipoleMagneticField(const Vec& u, Cd p, const Vec& r) {
    const double distance = std::sqrt(DotD(r, r));
    const double kr = kWaveNumberD * distance;
    const Cd factor =
        p * Cd(1.0, kr) * std::exp(Cd(0.0, -kr)) / (4.0 * kPiD * distance * distance * distance);
    return CVec{factor * (u[1] * r[2] - u[2] * r[1]), factor * (u[2] * r[0] - u[0] * r[2]),
                factor * (u[0] * r[1] - u[1] * r[0])};
}

// A current distribution along a segment, s in wavelengths from its centre.
using CurrentShape = std::function<Cd(double s)>;

// The field at point of a segment (centre c, unit direction u, length L)
// carrying current(s), by composite Simpson quadrature over current elements.
inline CVec SegmentFieldByQuadrature(const Vec& c, const Vec& u, double length,
                                     const CurrentShape& current, const Vec& point, bool magnetic,
                                     int intervals = 4000) {
    CVec sum{};
    const double h = length / intervals;
    for (int i = 0; i <= intervals; ++i) {
        const double s = -0.5 * length + i * h;
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const Vec r = Minus(point, Plus(c, Scaled(u, s)));
        const Cd moment = current(s) * (weight * h / 3.0);
        const CVec e =
            magnetic ? DipoleMagneticField(u, moment, r) : DipoleElectricField(u, moment, r);
        for (int k = 0; k < 3; ++k) sum[k] += e[k];
    }
    return sum;
}

// The bare current parts: 1 constant, 2 sine, 3 cosine.
inline CurrentShape PartShape(int part) {
    switch (part) {
        case 2:
            return [](double s) { return Cd(std::sin(kWaveNumberD * s), 0.0); };
        case 3:
            return [](double s) { return Cd(std::cos(kWaveNumberD * s), 0.0); };
        default:
            return [](double) { return Cd(1.0, 0.0); };
    }
}

// Runs action, which must end in the engine's fatal error, and gives its
// "context : message" ("no error" otherwise); the console line is swallowed.
template <typename Action>
std::string FatalText(Action action) {
    testing::internal::CaptureStdout();
    std::string text = "no error";
    try {
        action();
    } catch (const FatalError& error) {
        text = error.Context() + " : " + error.Message();
    }
    testing::internal::GetCapturedStdout();
    return text;
}

}  // namespace test
}  // namespace orvo
