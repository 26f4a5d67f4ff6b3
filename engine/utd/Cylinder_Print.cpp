// The cylinder's print-outs and its Basic Scattering Code record. The results
// plug-in parses the CYLINDER DATA lines back, so their spacing is fixed.

#include <cmath>

#include "Constants.h"
#include "Cylinder.h"
#include "EndCap.h"
#include "GeometryFunctions.h"

namespace orvo {

namespace {

// Formats the cylinder's held state as text on a stream the caller has already opened; nothing
// here changes the cylinder or checks a write. PrintGeometry and PrintMoved show lengths as they
// are held, so their metre labels fit only until a frequency is set, whereas Print converts from
// wavelengths first. WriteBSC writes bare numbers, also unconverted, whose order alone gives them
// meaning. Except in PrintMoved, both end caps must exist, since they are dereferenced without a
// test.
const char* const kClosingLine =
    "\t ------------------------------------------------------------------------ \n\n";

// Elevation of a cap in degrees: 90 minus its tilt.
double Elevation(const EndCap& cap) { return 90.0 - RadToDeg(cap.Tilt()); }

// Expects metres: any conversion is the caller's. The width 5 is a minimum, so 123.456 prints as
// 123.46 and pushes the rest of the line along.
void PrintSizeLines(std::FILE* out, double length, double a, double b) {
    std::fprintf(out, "\t\tLength             : %5.2f m \n", length);
    std::fprintf(out, "\t\tRadius (X)         : %5.2f m \n", a);
    std::fprintf(out, "\t\tRadius (Y)         : %5.2f m \n", b);
}

void PrintElevationLines(std::FILE* out, const EndCap& cap1, const EndCap& cap2) {
    std::fprintf(out, "\t\tElevation of end 1 : %5.2f degrees \n", Elevation(cap1));
    std::fprintf(out, "\t\tElevation of end 2 : %5.2f degrees \n", Elevation(cap2));
}

// Polar and azimuth angles of a global axis in degrees.
void WriteAxisAngles(std::FILE* bsc, const Vector3& axis) {
    // atan2 of a non-negative first argument: the polar angle is in [0, pi].
    const double polar = std::atan2(std::sqrt(axis.x * axis.x + axis.y * axis.y), axis.z);
    // No separator or newline follows, so that WriteBSC can join two pairs on one line. The axis
    // (1, 0, 0) gives polar 90 and azimuth 0.
    std::fprintf(bsc, "%f %f", RadToDeg(polar), RadToDeg(SafeAtan2(axis.y, axis.x)));
}

}  // namespace

void Cylinder::PrintGeometry(std::FILE* out) const {
    std::fprintf(out, "\n");
    std::fprintf(
        out, "\t ------------------------ UTD CYLINDER GEOMETRY ------------------------- \n\n");
    std::fprintf(out, "\t\tLocation           : (%5.2f, %5.2f, %5.2f) \n", centre_.x, centre_.y,
                 centre_.z);
    // Twice z1_ is the full length only while the ends lie at equal heights either side of the
    // centre.
    PrintSizeLines(out, 2.0 * z1_, a_, b_);
    PrintElevationLines(out, *endCap1_, *endCap2_);
    std::fprintf(out, "\n");
    std::fprintf(out, "%s", kClosingLine);
}

void Cylinder::PrintMoved(std::FILE* out) const {
    std::fprintf(out, "\n");
    std::fprintf(out,
                 "\t --------------------- CYLINDER %i HAS BEEN MOVED ----------------------- \n\n",
                 number_);
    std::fprintf(out, "\t\tNew Location    : (%5.2f, %5.2f, %5.2f) meters \n", centre_.x, centre_.y,
                 centre_.z);
    std::fprintf(out, "\t\tNew Orientation : (%5.2f, %5.2f, %5.2f)  degrees \n",
                 RadToDeg(orientation_.AngleX()), RadToDeg(orientation_.AngleY()),
                 RadToDeg(orientation_.AngleZ()));
    std::fprintf(out, "\n");
    std::fprintf(out, "%s", kClosingLine);
}

void Cylinder::Print(std::FILE* out) const {
    // The lengths are held in wavelengths once a frequency is set; the block
    // shows metres.
    const double metresPerUnit = SPEED_OF_LIGHT / wave_.frequencyMHz;
    // Scaled into a copy, so the member stays in wavelengths. At 600 MHz a unit is about 0.5 m,
    // and a held radius of 0.2 prints as 0.10.
    const Vector3 centre = centre_ * metresPerUnit;
    std::fprintf(out, "\t\tCylinder %i \n", number_);
    std::fprintf(out, "\t\tLocation           : %5.2f  %5.2f  %5.2f  \n", centre.x, centre.y,
                 centre.z);
    PrintSizeLines(out, 2.0 * z1_ * metresPerUnit, a_ * metresPerUnit, b_ * metresPerUnit);
    std::fprintf(out, endCap1_->RimDiffraction() ? "\t\tTop diffraction    : TRUE \n"
                                                 : "\t\tTop diffraction    : FALSE \n");
    std::fprintf(out, endCap2_->RimDiffraction() ? "\t\tBottom diffraction : TRUE \n"
                                                 : "\t\tBottom diffraction : FALSE \n");
    PrintElevationLines(out, *endCap1_, *endCap2_);
    std::fprintf(out, "\t\tOrientation (deg)  : %5.2f  %5.2f  %5.2f  degrees \n",
                 RadToDeg(orientation_.AngleX()), RadToDeg(orientation_.AngleY()),
                 RadToDeg(orientation_.AngleZ()));
    std::fprintf(out, "\n");
}

void Cylinder::WriteBSC(std::FILE* bsc) const {
    std::fprintf(bsc, "CG:\n");
    std::fprintf(bsc, "%f %f %f\n", centre_.x, centre_.y, centre_.z);
    // The flag 0 turns a direction without adding the centre. The local z and x axes together fix
    // the orientation.
    WriteAxisAngles(bsc, ToGlobal(Vector3(0.0, 0.0, 1.0), 0));
    std::fprintf(bsc, " ");
    WriteAxisAngles(bsc, ToGlobal(Vector3(1.0, 0.0, 0.0), 0));
    std::fprintf(bsc, "\n");
    std::fprintf(bsc, "%f %f\n", a_, b_);
    // End 2 comes before end 1, and the tilt goes out as it is: an untilted cap gives 0 here but
    // 90.00 in the print-outs.
    std::fprintf(bsc, "%f %f %f %f\n", z2_, RadToDeg(endCap2_->Tilt()), z1_,
                 RadToDeg(endCap1_->Tilt()));
}

}  // namespace orvo
