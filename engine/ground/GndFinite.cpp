#include "GndFinite.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ColumnPrint.h"
#include "Constants.h"
#include "EMSource.h"
#include "ElecField.h"
#include "RunOutput.h"

namespace orvo {

GndPerfect::GndPerfect(int circular, double innerBound, double outerBound)
    : Ground(circular, innerBound, outerBound) {
    SetImpedanceRatio(Complex(1.0, 0.0));
    MarkPerfectConductor();
}

int GndPerfect::IsType(const char* word) const { return std::strcmp(word, "perfect") == 0; }

void GndPerfect::Display() const {
    std::fprintf(OutputFile(), "                                         PERFECT GROUND \n\n\n");
}

ElecField* GndPerfect::FindEField(EMSource& radiator, Vector3 point, double radius) {
    radiator.ReflectIn(*this);
    ElecField* field = radiator.ThinWireField(point, radius);
    radiator.ReflectIn(*this);
    field->Multiply(Complex(-1.0, 0.0));
    return field;
}

GndFinite::GndFinite(double sigma, double epsr, int circular, double innerBound, double outerBound)
    : Ground(circular, innerBound, outerBound, epsr, sigma) {}

int GndFinite::IsType(const char* word) const { return std::strcmp(word, "finite") == 0; }

void GndFinite::SetFrequency(double frequency) {
    Ground::SetFrequency(frequency);
    SetGroundConstants(frequency);
}

void GndFinite::Display() const {
    std::fprintf(OutputFile(), "%sFINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION \n",
                 Indent());
    PrintMediumLines();
}

GndRadialScreen::GndRadialScreen(double sigma, double epsr, int wires, double wireLength,
                                 double wireRadius, int circular, double innerBound,
                                 double outerBound)
    : GndFinite(sigma, epsr, circular, innerBound, outerBound),
      wireLength_(wireLength),
      wireRadius_(wireRadius),
      wires_(wires) {}

void GndRadialScreen::SetFrequency(double frequency) {
    GndFinite::SetFrequency(frequency);
    const double wavelength = SPEED_OF_LIGHT / frequency;
    wireLengthWl_ = wireLength_ / wavelength;
    wireRadiusWl_ = wireRadius_ / wavelength;
    screenFactor_ = Complex(0.0, TWO_PI_ETA0 / static_cast<double>(wires_));
    screenParameter_ = static_cast<double>(wires_) * wireRadiusWl_;
}

Complex GndRadialScreen::GetImpedanceRatioAt(const Vector3& groundPoint) const {
    const Complex z = GetImpedanceRatio();
    const double rho = std::sqrt(groundPoint.x * groundPoint.x + groundPoint.y * groundPoint.y +
                                 screenParameter_ * screenParameter_);
    if (rho > wireLengthWl_) return z;
    // The screen's own surface impedance, in parallel with the ground's.
    const Complex zs = screenFactor_ * (rho * std::log(rho / screenParameter_));
    return zs * z / (ETA0 * z + zs);
}

void GndRadialScreen::Display() const {
    std::FILE* out = OutputFile();
    std::fprintf(out, "%sRADIAL WIRE GROUND SCREEN \n", Indent());
    std::fprintf(out, "%s%5d WIRES \n", Indent(), wires_);
    PrintInColumns(out, "%sWIRE LENGTH= %7.2f METERS \n", Indent(), wireLength_);
    std::fprintf(out, "%sWIRE RADIUS= %10.3E METERS \n", Indent(), wireRadius_);
    std::fprintf(out, "%sMEDIUM UNDER SCREEN - \n", Indent());
    GndFinite::Display();
}

Complex GndRadialScreen::NearFieldImpedanceRatio(EMSource& radiator,
                                                 const Vector3& groundPoint) const {
    if (radiator.Length() == 0.0) return GetImpedanceRatio();
    return GetImpedanceRatioAt(groundPoint);
}

}  // namespace orvo
