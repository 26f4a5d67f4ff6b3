#pragma once
// The incident plane wave of the EX cards of types 1 to 3: a wave of unit
// amplitude (volts per metre) coming from the direction (theta, phi), with
// the polarisation angle eta and, for an elliptic wave, its axial ratio. A
// sweep steps theta fastest, then phi: each right-hand side of the MoM takes
// the next direction, and after the last one it starts again.
//
// A plane wave fills all space and carries nothing out to a far-field
// direction of its own: its far field is zero, so a pattern shows only what
// the structure scatters. Positions in wavelengths, angles in radians.

#include "IlluminatingSource.h"

namespace orvo {

class PlaneWave : public IlluminatingSource {
public:
    // Polarisation: linear, or elliptic turning right- or left-handed.
    enum Type { kLinear = 0, kRightHanded = 1, kLeftHanded = 2 };

    // The sweep of thetaCount x phiCount directions from (theta0, phi0) by
    // the two steps, the polarisation angle eta (all five in degrees), the
    // axial ratio (0 for a linear wave, whatever is given) and the type.
    // pathFinder, environment and store are borrowed.
    PlaneWave(PathFinder* pathFinder, Environment* environment, FieldStore* store, int thetaCount,
              int phiCount, double theta0, double phi0, double eta, double thetaStep,
              double phiStep, double axialRatio, int type);

    // Takes the next direction of the sweep (the first one at the first
    // call) and advances to the one after it.
    void NextDirection() override;
    int DirectionCount() const override { return directionCount_; }
    int NextDirectionIndex() const override { return nextDirection_; }
    // An index outside 0..count-1 leaves the sweep where it is.
    void SetNextDirection(int index) override;

    // Source side.
    void SetFrequency(double frequency) override { StoreFrequency(frequency); }
    // Takes the next direction and subtracts the total incident field (with
    // the ground's reflection and every ray) at every segment from rhs.
    void FillExcitationVector(ArrayComplex& rhs) override;
    // Both factors 4 pi / (1 + axialRatio^2): the pattern prints the
    // scattering cross-section over the square of the wavelength, in dB.
    void GetPower(int directive, double wavelength, double inputPower, double powerLoss,
                  double& patternFactor, double& powerFactor) const override;
    // The PLANE WAVE line of the EXCITATION block.
    void Print(std::FILE* out) const override;

    // Radiator side.
    ElecField* Field(const Vector3& point, double radius) override;
    // Cleared: a plane wave has no pattern to project.
    ElecField* FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                          double extra) override;
    // The incident field at point, described as a wave from 1000 wavelengths
    // away in the direction of incidence; the radius is not read.
    ElecField* ThinWireField(const Vector3& point, double radius) override;
    MagneticField* HField(const Vector3& point, double radius) override;
    // Zero: see the class comment.
    FieldVector* FarField(double theta, double phi) override;
    // The point 10000 wavelengths away that the wave comes from.
    Vector3 Location() const override { return sourcePoint_; }
    // A plane wave has no axis: a fatal error (the zero vector).
    Vector3 UnitVector() const override;
    double Length() const override { return 0.0; }
    // The mirrored wave in a horizontal plane (a ground's): the sense of an
    // elliptic wave changes, the direction of propagation and the source
    // point are mirrored, theta becomes pi - theta and eta pi - eta, and phi
    // stays, also on the axis. Mirroring twice restores the wave.
    void ReflectIn(const Surface& surface) override;
    // A copy with the same frequency, direction and placement.
    std::unique_ptr<EMSource> ThreadCopy() const override;
    void RestoreCopy() override;
    // A plane wave has no element term: a fatal error.
    Complex EvaluateG(Complex& result, double rho, double phi, double z) override;

    // The current direction of incidence and polarisation (radians), the type.
    double Theta() const { return theta_; }
    double Phi() const { return phi_; }
    double Eta() const { return eta_; }
    int GetType() const { return type_; }
    double AxialRatio() const { return axialRatio_; }
    // The unit direction in which the wave travels.
    const Vector3& Propagation() const { return propagation_; }
    // The complex incident field at point (wavelengths).
    ComplexVector IncidentField(const Vector3& point) const;

private:
    // The source a ThreadCopy was made of (not owned; it outlives its
    // copies); null in the original.
    const PlaneWave* original_ = nullptr;
    // sourcePoint and propagation from theta and phi.
    void SetDirection(double theta, double phi);

    int type_;
    int thetaCount_;
    int phiCount_;
    int directionCount_;
    int nextDirection_ = 0;
    double theta_ = 0.0;
    double phi_ = 0.0;
    double eta_;
    double theta0_;
    double phi0_;
    double thetaStep_;
    double phiStep_;
    double axialRatio_;
    Vector3 sourcePoint_;
    Vector3 propagation_;
};

}  // namespace orvo
