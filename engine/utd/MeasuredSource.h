#pragma once
// The field source of the EX card of type 6 with its EF card: an antenna
// known only by its radiation pattern (a measured table or the print-out of
// an earlier run), placed 0.05 m in front of the given location along its
// turned z axis. At any point it radiates the far field its pattern gives
// for the direction of that point, spreading as from a point source. It
// lights plates and cylinders of a structure without wires; it cannot drive
// wires.
//
// The location is held in wavelengths and follows every frequency change;
// the pattern's gains refer to the input power given on the EF card (or, for
// 0, the pattern's own).

#include <memory>

#include "IlluminatingSource.h"
#include "RPData.h"

namespace orvo {

class MeasuredSource : public IlluminatingSource {
public:
    // fileType 1 a print-out (patternNumber picks its RADIATION PATTERNS
    // block, 1-based), 2 a table; inputPower in watts (0: the pattern's);
    // gainOffset in dB; location in metres; rotations about x, y, z in
    // degrees. A pattern that cannot be read, or an input power that is not
    // above 0, is a fatal error naming the file or the value.
    MeasuredSource(PathFinder* pathFinder, Environment* environment, FieldStore* store,
                   const String& fileName, int fileType, int patternNumber, double inputPower,
                   double gainOffset, const Vector3& location, double rotationX, double rotationY,
                   double rotationZ);

    // Source side.
    // Rescales the location and the gain normalisation to the new wavelength.
    void SetFrequency(double frequency) override;
    // A pattern cannot drive wires: a fatal error.
    void FillExcitationVector(ArrayComplex& rhs) override;
    // Both factors lambda^2 2 pi / (inputPower eta0), which turn the
    // pattern's own far field back into its gains.
    void GetPower(int directive, double wavelength, double inputPower, double powerLoss,
                  double& patternFactor, double& powerFactor) const override;
    // The SIMULATED SOURCE or MEASURED SOURCE lines of the EXCITATION block.
    void Print(std::FILE* out) const override;

    // Radiator side.
    ElecField* Field(const Vector3& point, double radius) override;
    // Cleared: the pattern has no near field to project.
    ElecField* FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                          double extra) override;
    // The pattern's field in the direction of point with the spreading
    // e^{-jkr}/r of a point source (zero at the source itself); the radius is
    // not read.
    ElecField* ThinWireField(const Vector3& point, double radius) override;
    MagneticField* HField(const Vector3& point, double radius) override;
    // The pattern's far field, its phase referred to the origin.
    FieldVector* FarField(double theta, double phi) override;
    Vector3 Location() const override { return location_; }
    // A pattern has no axis: a fatal error.
    Vector3 UnitVector() const override;
    double Length() const override { return 0.0; }
    void ReflectIn(const Surface& surface) override;
    // A copy with the same frequency, direction and placement.
    std::unique_ptr<EMSource> ThreadCopy() const override;
    void RestoreCopy() override;
    // A pattern has no element term: a fatal error.
    Complex EvaluateG(Complex& result, double rho, double phi, double z) override;

    bool IsValid() const { return pattern_->IsValid() && inputPower_ > 0.0; }
    double InputPower() const { return inputPower_; }

private:
    // The source a ThreadCopy was made of (not owned; it outlives its
    // copies); null in the original.
    const MeasuredSource* original_ = nullptr;
    // ThreadCopy's copy, with a copy of the pattern of its own (mirrored in
    // place with the source).
    MeasuredSource(const MeasuredSource& other);

    // The real field vector of the pattern in the unit direction, for the
    // far field r E with r in wavelengths.
    Vector3 PatternField(const Vector3& direction) const;

    String fileName_;
    int fileType_;
    int patternNumber_;
    double rotations_[3];
    double inputPower_ = 0.0;
    // lambda^2 2 pi / (inputPower eta0), lambda in metres.
    double gainFactor_ = 0.0;
    Vector3 location_;
    // The location in metres: every frequency scales it afresh.
    Vector3 locationMetres_;
    std::unique_ptr<RPData> pattern_;
};

}  // namespace orvo
