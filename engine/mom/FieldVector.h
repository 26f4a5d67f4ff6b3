#pragma once
// The total complex electric field at one observation point or in one
// far-field direction: cartesian components, their spherical components for a
// direction, the polarisation ellipse, and the gains and power density that
// the pattern request derives with factors of its own. Lent by the model's
// pool; the borrower hands one back with Release.

#include <cstdio>

#include "Complex.h"
#include "ComplexVector.h"
#include "Vector3.h"

namespace orvo {

class FieldVector {
public:
    // All components 0, cartesian state.
    FieldVector() = default;

    // Cartesian state; the six complex components 0.
    void Clear();
    // Cartesian state with the given components.
    void Set(const Complex& ex, const Complex& ey, const Complex& ez);
    void SetFromComplexVector(const ComplexVector& v);
    void SetPoint(double x, double y, double z) { point_ = Vector3(x, y, z); }
    const Vector3& GetPoint() const { return point_; }
    // Adds the other vector's cartesian components (the state stays).
    void Add(const FieldVector& other);
    // Cartesian state; adds to the cartesian components.
    void AddComponents(const Complex& cx, const Complex& cy, const Complex& cz);
    // E-theta, E-phi and (when r > 0) E-r for the direction (theta, phi),
    // radians; spherical state.
    void ToSpherical(double theta, double phi, double r);
    // All six complex components times c.
    void Multiply(const Complex& c);
    // The factors with which the gains and the power density are formed.
    void SetPowerFactors(double gainFactor, double powerFactor);

    double ThetaMagnitude() const { return Abs(eTheta_); }
    double PhiMagnitude() const { return Abs(ePhi_); }
    double RadialMagnitude() const { return Abs(eRadial_); }
    // Phases in degrees.
    double ThetaPhase() const;
    double PhiPhase() const;
    double RadialPhase() const;
    // Gains in dB: the squared magnitude times the gain factor.
    double MajorAxisGain() const;
    double MinorAxisGain() const;
    double VerticalGain() const;
    double HorizontalGain() const;
    double TotalGain() const;
    // (|E-theta|^2 + |E-phi|^2) times the power factor.
    double PowerDensity() const;
    // True when every component and both power factors are finite numbers,
    // so that every value formed from them is one.
    bool IsFinite() const;

    // Axial ratio, tilt, sense and axes of the ellipse from E-theta and E-phi.
    void ComputePolarisation();
    // "LINEAR", "RIGHT ", "LEFT  " or "N/A   "; empty before the first
    // ComputePolarisation.
    const char* GetSense() const { return sense_; }
    // Degrees.
    double GetTiltAngle() const { return tilt_; }
    double GetAxialRatio() const { return axialRatio_; }

    // E becomes cRest E + (cU - cRest)(E . u) u; v is not used; the spherical
    // components stay.
    void ApplyReflectionCoefficients(const Vector3& u, const Vector3& v, const Complex& cU,
                                     const Complex& cRest);
    // The cartesian components in magnitude and phase into the run's output
    // file.
    void PrintCartesian() const;

    const Complex& Ex() const { return ex_; }
    const Complex& Ey() const { return ey_; }
    const Complex& Ez() const { return ez_; }
    const Complex& ETheta() const { return eTheta_; }
    const Complex& EPhi() const { return ePhi_; }
    const Complex& ERadial() const { return eRadial_; }
    // 0 cartesian only, 2 after ToSpherical.
    int GetState() const { return state_; }

    // The pool's mark: 1 free, 0 lent.
    int FreeMark() const { return freeMark_; }
    void MarkLent() { freeMark_ = 0; }
    // Hands the vector back to its pool.
    void Release() { freeMark_ = 1; }

private:
    static constexpr int kCartesian = 0;
    static constexpr int kSpherical = 2;

    Complex ex_;
    Complex ey_;
    Complex ez_;
    Complex eTheta_;
    Complex ePhi_;
    Complex eRadial_;
    double majorAxis_ = 0.0;
    double minorAxis_ = 0.0;
    double gainFactor_ = 0.0;
    double powerFactor_ = 0.0;
    const char* sense_ = "";
    double tilt_ = 0.0;
    double axialRatio_ = 0.0;
    int state_ = kCartesian;
    Vector3 point_;
    int freeMark_ = 1;
};

}  // namespace orvo
