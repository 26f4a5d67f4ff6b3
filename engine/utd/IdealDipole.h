#pragma once
// The elementary current source of the EX card of type 4: an infinitesimal
// current element at a point with an orientation and a current moment. It
// radiates its exact near field, drives the wires through the path finder
// (its own field, the ground's reflection and every ray) and illuminates
// plates and cylinders.
//
// The position is held in wavelengths and the moment divided by the square
// of the wavelength in metres: both are given in metres at 299.7925 MHz,
// where one wavelength is one metre, and follow every frequency change.

#include "IlluminatingSource.h"

namespace orvo {

class IdealDipole : public IlluminatingSource {
public:
    // position in metres, axis a unit vector, moment in ampere-metres.
    // pathFinder, environment and store are borrowed.
    IdealDipole(PathFinder* pathFinder, Environment* environment, FieldStore* store,
                const Vector3& position, const Vector3& axis, double moment);

    // Source side.
    // Rescales the position and the moment to the new wavelength.
    void SetFrequency(double frequency) override;
    // Subtracts the dipole's total field at every segment from rhs.
    void FillExcitationVector(ArrayComplex& rhs) override;
    // The factors that turn |far field|^2 into gain: 2 pi L^2 / (P 376.73),
    // P the power the element radiates in free space, 40 pi^2 (I l / L)^2;
    // with the directive flag the power factor refers to P less the losses.
    // wavelength L in metres.
    void GetPower(int directive, double wavelength, double inputPower, double powerLoss,
                  double& patternFactor, double& powerFactor) const override;
    // The CURRENT SOURCE lines of the EXCITATION block (metres, degrees).
    void Print(std::FILE* out) const override;

    // Radiator side.
    ElecField* Field(const Vector3& point, double radius) override;
    // The far-zone field of a uniform current over the element's length,
    // projected on the plane of e1 and e2 (the last argument is not read).
    ElecField* FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                          double extra) override;
    // The exact field of the element at point (zero at the element itself),
    // described as a spherical wave from it; the radius is not read.
    ElecField* ThinWireField(const Vector3& point, double radius) override;
    MagneticField* HField(const Vector3& point, double radius) override;
    // The field 1000 wavelengths away times 1000: the far field with its
    // phase referred to the origin.
    FieldVector* FarField(double theta, double phi) override;
    Vector3 Location() const override { return position_; }
    Vector3 UnitVector() const override { return axis_; }
    double Length() const override { return kElementLength; }
    void ReflectIn(const Surface& surface) override;
    // A copy with the same frequency, direction and placement.
    std::unique_ptr<EMSource> ThreadCopy() const override;
    void RestoreCopy() override;
    // The element has no surface-wave term: a fatal error.
    Complex EvaluateG(Complex& result, double rho, double phi, double z) override;

    // The moment in ampere-metres (as printed).
    double MomentMetres() const;
    // The power the element radiates in free space, watts.
    double RadiatedPower() const;

private:
    // The source a ThreadCopy was made of (not owned; it outlives its
    // copies); null in the original.
    const IdealDipole* original_ = nullptr;
    static constexpr double kElementLength = 0.001;

    // The complex field of the element at point (wavelengths).
    ComplexVector NearField(const Vector3& point) const;

    Vector3 position_;
    // The position and the moment as given (metres, ampere metres): every
    // frequency scales them afresh.
    Vector3 positionMetres_;
    double momentMetres_;
    Vector3 axis_;
    double moment_;
};

}  // namespace orvo
