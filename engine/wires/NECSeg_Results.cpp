// NECSeg: the solved current of the segment in amperes, its charge density,
// the power its loads take and its rows of the result blocks.
#include <cstdio>

#include "ColumnPrint.h"
#include "Current.h"
#include "GeometryFunctions.h"
#include "Load.h"
#include "NECSeg.h"

namespace orvo {

Complex NECSeg::CurrentAtCentre() const {
    if (current_ == nullptr) return Complex();
    return current_->CentreValue() * (299.7925 / frequency_);
}

Complex NECSeg::ChargeDensity() const {
    if (current_ == nullptr) return Complex();
    return current_->Charge(frequency_);
}

double NECSeg::PowerLoss() const {
    // The load impedance is per wavelength of segment: times the length in
    // wavelengths it is the impedance in series with the segment. A segment
    // without resistance loses nothing, however large its current: the
    // squared current may overflow, and infinity times 0 is not a number.
    const double resistance = LoadImpedance().re;
    double loss = 0.0;
    if (resistance != 0.0) {
        const Complex current = CurrentAtCentre();
        loss = 0.5 * (current.re * current.re + current.im * current.im) * resistance * GetLength();
    }
    const auto* coating = dynamic_cast<const CoatedWireLoad*>(coating_);
    if (coating != nullptr && current_ != nullptr) {
        loss += coating->PowerLoss(frequency_, GetLength(), GetRadius(), *current_);
    }
    return loss;
}

void NECSeg::PrintCurrent(std::FILE* out) const {
    const Vector3& centre = GetCentre();
    const Complex current = CurrentAtCentre();
    PrintInColumns(out, "%5d%5d%9.4f%9.4f%9.4f%9.5f %12.3E%12.3E%12.3E %9.3f \n", GetNumber(),
                   GetTag(), centre.x, centre.y, centre.z, GetLength(), current.re, current.im,
                   Abs(current), PhaseDegrees(current));
}

void NECSeg::PrintCharge(std::FILE* out) const {
    const Vector3& centre = GetCentre();
    const Complex charge = ChargeDensity();
    PrintInColumns(out, "  %3d %4d %8.4f %8.4f %8.4f %8.5f  %11.3E %11.3E %11.3E %8.3f \n",
                   GetNumber(), GetTag(), centre.x, centre.y, centre.z, GetLength(), charge.re,
                   charge.im, Abs(charge), PhaseDegrees(charge));
}

}  // namespace orvo
