#include "MeasuredSource.h"

#include <cmath>

#include "ArrayComplex.h"
#include "Constants.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "RotationMatrix.h"
#include "RunOutput.h"
#include "Surface.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// The phase centre lies this far (metres) in front of the given location.
constexpr double kPhaseCentreOffset = 0.05;

}  // namespace

MeasuredSource::MeasuredSource(PathFinder* pathFinder, Environment* environment, FieldStore* store,
                               const String& fileName, int fileType, int patternNumber,
                               double inputPower, double gainOffset, const Vector3& location,
                               double rotationX, double rotationY, double rotationZ)
    : IlluminatingSource(pathFinder, environment, store),
      fileName_(fileName),
      fileType_(fileType),
      patternNumber_(patternNumber),
      rotations_{rotationX, rotationY, rotationZ} {
    Vector3 axis(0.0, 0.0, 1.0);
    RotationMatrix(rotationX, rotationY, rotationZ).Rotate(axis);
    // Every source starts at 299.7925 MHz, where a metre is a wavelength.
    location_ = location + axis * kPhaseCentreOffset;
    locationMetres_ = location_;
    pattern_ = std::make_unique<RPData>(fileName, fileType, patternNumber, gainOffset, rotationX,
                                        rotationY, rotationZ);
    if (!pattern_->IsValid()) return;
    if (inputPower < 0.0 || !std::isfinite(inputPower)) {
        ReportError("MeasuredSource", "The input power %g W on the EF card must not be negative",
                    inputPower);
        return;
    }
    inputPower_ = inputPower != 0.0 ? inputPower : pattern_->InputPower();
    if (!(inputPower_ > 0.0) || !std::isfinite(inputPower_)) {
        ReportError("MeasuredSource", "The input power %g W of the pattern in <%s> is not above 0",
                    inputPower_, fileName.Text());
        inputPower_ = 0.0;
        return;
    }
    SetFrequency(GetFrequency());
}

// From the metres each time (see IdealDipole::SetFrequency).
void MeasuredSource::SetFrequency(double frequency) {
    location_ = locationMetres_ * (frequency / SPEED_OF_LIGHT);
    StoreFrequency(frequency);
    const double wavelength = SPEED_OF_LIGHT / frequency;
    if (inputPower_ > 0.0) gainFactor_ = wavelength * wavelength * 2.0 * PI / (inputPower_ * ETA0);
}

Vector3 MeasuredSource::PatternField(const Vector3& direction) const {
    double thetaGain = 0.0;
    double phiGain = 0.0;
    Vector3 thetaHat;
    Vector3 phiHat;
    pattern_->Lookup(direction, thetaGain, phiGain, thetaHat, phiHat);
    if (!(gainFactor_ > 0.0)) return Vector3();
    // |r E|^2 gainFactor is the gain, as a ratio.
    const double a1 = std::sqrt(std::pow(10.0, 0.1 * thetaGain) / gainFactor_);
    const double a2 = std::sqrt(std::pow(10.0, 0.1 * phiGain) / gainFactor_);
    return thetaHat * a1 + phiHat * a2;
}

ElecField* MeasuredSource::ThinWireField(const Vector3& point, double) {
    ElecField* field = GetElecField();
    const Vector3 offset = point - location_;
    const double r = offset.Length();
    if (r == 0.0) return field;
    const Vector3 e = PatternField(offset / r);
    const Complex spreading = Exp(Complex(0.0, -kWaveNumber * r)) / r;
    SetSourcePart(*field, ComplexVector(e, Vector3()) * spreading);
    DescribeWave(*field, point, location_, 2);
    return field;
}

ElecField* MeasuredSource::Field(const Vector3& point, double radius) {
    return ThinWireField(point, radius);
}

ElecField* MeasuredSource::FieldAlong(const Vector3&, const Vector3&, const Vector3&, double) {
    return GetElecField();
}

MagneticField* MeasuredSource::HField(const Vector3& point, double radius) {
    return TravellingHField(point, radius, (point - location_).Normalized());
}

FieldVector* MeasuredSource::FarField(double theta, double phi) {
    const Vector3 direction(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                            std::cos(theta));
    // The source stands at its location, not at the origin the rays' far
    // fields refer to.
    const Complex phase = Exp(Complex(0.0, kWaveNumber * direction.Dot(location_)));
    FieldVector* far = GetFieldVector();
    far->SetFromComplexVector(ComplexVector(PatternField(direction), Vector3()) * phase);
    if (Verbose() != 0) {
        std::fprintf(OutputFile(), "DF      (%i, %i, %i)  ", 0, 0, 0);
        far->PrintCartesian();
    }
    return far;
}

Vector3 MeasuredSource::UnitVector() const {
    ReportError("MeasuredSource", "Getting unit vector");
    return Vector3();
}

void MeasuredSource::ReflectIn(const Surface& surface) {
    location_ = surface.MirrorPoint(location_);
    pattern_->ReflectIn(surface);
}

Complex MeasuredSource::EvaluateG(Complex& result, double, double, double) {
    ReportError("MeasuredSource", "Calling EvaluateG method");
    result = Complex();
    return result;
}

void MeasuredSource::FillExcitationVector(ArrayComplex&) {
    ReportError("MeasuredSource", "Calling FillExcitationVector");
}

void MeasuredSource::GetPower(int, double, double, double, double& patternFactor,
                              double& powerFactor) const {
    patternFactor = gainFactor_;
    powerFactor = gainFactor_;
}

void MeasuredSource::Print(std::FILE* out) const {
    if (fileType_ == 1) {
        std::fprintf(out, "   SIMULATED SOURCE : File %s\n", fileName_.Text());
        std::fprintf(out, "                      Pattern number %i\n", patternNumber_);
    } else {
        std::fprintf(out, "   MEASURED SOURCE :  File %s\n", fileName_.Text());
    }
    const double wavelength = SPEED_OF_LIGHT / GetFrequency();
    std::fprintf(out, "                      Location (%5.2f, %5.2f, %5.2f) \n",
                 location_.x * wavelength, location_.y * wavelength, location_.z * wavelength);
    std::fprintf(out, "                      Orientation : x-axis (%5.2f deg.) \n", rotations_[0]);
    std::fprintf(out, "                                    y-axis (%5.2f deg.) \n", rotations_[1]);
    std::fprintf(out, "                                    z-axis (%5.2f deg.) \n", rotations_[2]);
    std::fprintf(out, "                      Gain offset = %f \n", pattern_->GainOffset());
    std::fprintf(out, "                      Input power = %e \n", inputPower_);
}

MeasuredSource::MeasuredSource(const MeasuredSource& other)
    : IlluminatingSource(other),
      fileName_(other.fileName_),
      fileType_(other.fileType_),
      patternNumber_(other.patternNumber_),
      rotations_{other.rotations_[0], other.rotations_[1], other.rotations_[2]},
      inputPower_(other.inputPower_),
      gainFactor_(other.gainFactor_),
      location_(other.location_),
      locationMetres_(other.locationMetres_),
      pattern_(std::make_unique<RPData>(*other.pattern_)) {}

std::unique_ptr<EMSource> MeasuredSource::ThreadCopy() const {
    std::unique_ptr<MeasuredSource> copy(new MeasuredSource(*this));
    copy->original_ = this;
    return copy;
}

// Everything that ReflectIn changes; the pattern's rows stay as they are.
void MeasuredSource::RestoreCopy() {
    if (original_ == nullptr) return;
    const MeasuredSource& source = *original_;
    location_ = source.location_;
    pattern_->RestoreFrame(*source.pattern_);
}

}  // namespace orvo
