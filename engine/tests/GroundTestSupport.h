#pragma once
// Helpers of the ground tests: a radiator that is a short current element
// with the textbook fields of the Hertzian dipole (so that every expected
// value comes from closed forms, not from the engine's kernels), and the
// image-theory reference fields.
//
// Units as in the engine: lengths in wavelengths (k = 2 pi), e^{j w t}.

#include <cmath>
#include <complex>

#include "Current.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldTestSupport.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "Surface.h"

namespace orvo {
namespace test {

inline Complex ToComplex(const Cd& c) { return Complex(c.real(), c.imag()); }

// A current element of the given length along a unit axis, carrying the
// constant current 1 (parts 2 and 3 zero): its moment is the length. As a
// field source it reports the length 0 and keeps its moment.
class ElementRadiator : public EMSource {
public:
    ElementRadiator(FieldStore* store, const Vector3& position, const Vector3& axis, double length)
        : EMSource(store),
          position_(position),
          axis_(axis.Normalized()),
          length_(length),
          reportedLength_(length),
          current_(Complex(1.0, 0.0), Complex(), Complex()) {}

    ElecField* Field(const Vector3& point, double radius) override {
        return ThinWireField(point, radius);
    }
    ElecField* FieldAlong(const Vector3& point, const Vector3&, const Vector3&, double) override {
        return ThinWireField(point, 0.0);
    }
    // The element's field at point; the observation radius is not used.
    ElecField* ThinWireField(const Vector3& point, double /*radius*/) override {
        ElecField* field = GetElecField();
        const CVec e = DipoleElectricField(ToVec(axis_), Cd(length_, 0.0),
                                           Minus(ToVec(point), ToVec(position_)));
        field->E1Component(1) = ToComplex(e[0]);
        field->E2Component(1) = ToComplex(e[1]);
        field->E3Component(1) = ToComplex(e[2]);
        field->SetPoint(point);
        return field;
    }
    MagneticField* HField(const Vector3& point, double /*radius*/) override {
        MagneticField* field = GetMagneticField();
        const CVec h = DipoleMagneticField(ToVec(axis_), Cd(length_, 0.0),
                                           Minus(ToVec(point), ToVec(position_)));
        field->Component1(1) = ToComplex(h[0]);
        field->Component2(1) = ToComplex(h[1]);
        field->Component3(1) = ToComplex(h[2]);
        return field;
    }
    // The range-normalised far field j eta k p (r^(r^ . u) - u) e^{jk r^ . r0}
    // / (4 pi).
    FieldVector* FarField(double theta, double phi) override {
        FieldVector* field = GetFieldVector();
        const CVec e = FarElectricField(theta, phi);
        field->Set(ToComplex(e[0]), ToComplex(e[1]), ToComplex(e[2]));
        return field;
    }
    CVec FarElectricField(double theta, double phi) const {
        const Vec r{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                    std::cos(theta)};
        const Vec u = ToVec(axis_);
        const double along = DotD(r, u);
        const Cd factor = Cd(0.0, 1.0) * kEta0 * kWaveNumberD * length_ / (4.0 * kPiD) *
                          std::exp(Cd(0.0, kWaveNumberD * DotD(r, ToVec(position_))));
        return CVec{factor * (r[0] * along - u[0]), factor * (r[1] * along - u[1]),
                    factor * (r[2] * along - u[2])};
    }

    Vector3 Location() const override { return position_; }
    Vector3 UnitVector() const override { return axis_; }
    double Length() const override { return reportedLength_; }
    void AsFieldSource() { reportedLength_ = 0.0; }
    void ReflectIn(const Surface& surface) override {
        position_ = surface.MirrorPoint(position_);
        axis_ = surface.MirrorDirection(axis_);
    }
    Current* GetCurrent() override { return &current_; }
    // The element value p e^{j 2 pi d . C} / (2 pi), d the unit direction from
    // the element to the point.
    Complex EvaluateG(Complex& result, double rho, double phi, double z) override {
        const Vector3 point(rho * std::cos(phi), rho * std::sin(phi), z);
        const Vec d = ToVec((point - position_).Normalized());
        const Cd value =
            length_ * std::exp(Cd(0.0, kWaveNumberD * DotD(d, ToVec(position_)))) / kWaveNumberD;
        result = ToComplex(value);
        return result;
    }

private:
    Vector3 position_;
    Vector3 axis_;
    double length_;
    double reportedLength_;
    CurrentCSC current_;
};

// The field at point of the image of an element (position, axis, moment p)
// in a perfectly conducting plane z = 0: the mirrored element with its
// horizontal moment reversed.
inline CVec PerfectImageField(const Vector3& position, const Vector3& axis, double p,
                              const Vector3& point, bool magnetic) {
    const Vec imagePosition{position.x, position.y, -position.z};
    const Vec imageAxis{-axis.x, -axis.y, axis.z};
    const Vec r = Minus(ToVec(point), imagePosition);
    return magnetic ? DipoleMagneticField(imageAxis, Cd(p, 0.0), r)
                    : DipoleElectricField(imageAxis, Cd(p, 0.0), r);
}

// Part 1 of a lent field, handed back to the pool.
inline CVec TakePart1(ElecField* field) {
    const CVec e{ToCd(field->E1Component(1)), ToCd(field->E2Component(1)),
                 ToCd(field->E3Component(1))};
    field->Release();
    return e;
}
inline CVec TakePart1(MagneticField* field) {
    const CVec h{ToCd(field->Component1(1)), ToCd(field->Component2(1)),
                 ToCd(field->Component3(1))};
    field->Release();
    return h;
}
inline CVec Take(FieldVector* field) {
    const CVec e{ToCd(field->Ex()), ToCd(field->Ey()), ToCd(field->Ez())};
    field->Release();
    return e;
}

inline double Norm(const CVec& v) {
    return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]));
}
inline double DistanceBetween(const CVec& a, const CVec& b) {
    return Norm(CVec{a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}
inline CVec Sum(const CVec& a, const CVec& b) {
    return CVec{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

}  // namespace test
}  // namespace orvo
