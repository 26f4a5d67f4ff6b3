// The print-outs of the electric fields: debug listings and the near-field
// row.
#include <cmath>

#include "ColumnPrint.h"
#include "ElecField.h"
#include "GeometryFunctions.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The names of parts 1, 2, 3 in the listings.
const char* const kPartNames[] = {"Const", "Sin", "Cos"};

// "(%9.6e  % 8.3f)" with the magnitude and the phase in degrees, then tail.
void PrintMagnitudePhaseOf(std::FILE* file, double magnitude, double phase, const char* tail) {
    // The blank flag in the phase format reserves a column for the sign, so 45.000 and -45.000
    // line up.
    std::fprintf(file, "(%9.6e  % 8.3f)%s", magnitude, phase, tail);
}

void PrintMagnitudePhaseOf(std::FILE* file, const Complex& value, const char* tail) {
    PrintMagnitudePhaseOf(file, Abs(value), PhaseDegrees(value), tail);
}

// "<prefix><part name> = (re, im) \n".
void PrintPart(std::FILE* file, const char* prefix, int part, const Complex& value) {
    // The part index counts from 0 and must stay below 3, the number of names in the table.
    std::fprintf(file, "%s%s = (%f, %f) \n", prefix, kPartNames[part], value.re, value.im);
}

}  // namespace

void ElecField::PrintConstantMagnitudePhase(std::FILE* file, const ComplexVector& constant) {
    PrintMagnitudePhaseOf(file, constant.x, "    ");
    PrintMagnitudePhaseOf(file, constant.y, "    ");
    PrintMagnitudePhaseOf(file, constant.z, " \n");
}

void ElecField::PrintConstantWithTotal(const ComplexVector& constant) {
    std::FILE* out = OutputFile();
    PrintMagnitudePhaseOf(out, constant.x, "    ");
    PrintMagnitudePhaseOf(out, constant.y, "    ");
    PrintMagnitudePhaseOf(out, constant.z, "    ");
    const double x = Abs(constant.x);
    const double y = Abs(constant.y);
    const double z = Abs(constant.z);
    const double phaseSum =
        PhaseDegrees(constant.x) + PhaseDegrees(constant.y) + PhaseDegrees(constant.z);
    // The total magnitude is the root of the summed squares of the three component magnitudes: 3,
    // 4 and 12 print as 13.
    PrintMagnitudePhaseOf(out, std::sqrt(x * x + y * y + z * z), phaseSum, " \n");
}

// Mode 1 lists the Cartesian components and any other mode the tangential values, so a caller
// needs valid data just in the array its mode reads. Count may be at most 3, as each part index
// also picks a name.
void ElecField::PrintListing(const ComplexVector* parts, const Complex* tangential, int count,
                             int mode) {
    std::FILE* out = OutputFile();
    if (mode == 1) {
        const char* const prefixes[] = {"E1", "E2", "E3"};
        for (int component = 0; component < 3; ++component) {
            // The lines already end in a newline, so this one leaves a blank line between
            // components, with none before the first.
            if (component > 0) std::fprintf(out, "\n");
            for (int part = 0; part < count; ++part) {
                const ComplexVector& p = parts[part];
                // The component is the outer loop, so the parts of x come together: with three
                // parts the order is E1Const, E1Sin, E1Cos, then the E2 and E3 groups.
                const Complex& value = component == 0 ? p.x : (component == 1 ? p.y : p.z);
                PrintPart(out, prefixes[component], part, value);
            }
        }
    } else {
        // The tangential values from the last part down.
        for (int part = count - 1; part >= 0; --part) {
            // With three parts this gives EtanCos, EtanSin, EtanConst.
            PrintPart(out, "Etan", part, tangential[part]);
        }
    }
    std::fprintf(out, "\n");
}

void WriteNearFieldRow(std::FILE* file, const Vector3& point, const Complex& x, const Complex& y,
                       const Complex& z) {
    // No value that is not a number is printed as a result.
    if (!IsFinite(x) || !IsFinite(y) || !IsFinite(z)) {
        // The three components are tested before anything is written, so a row appears whole or
        // not at all. The return keeps the row out even if ReportError comes back.
        ReportError("NearFieldRequest", "The field at (%g, %g, %g) m is not a finite number",
                    point.x, point.y, point.z);
        return;
    }
    PrintInColumns(file,
                   "   %9.4f  %9.4f  %9.4f    %11.3E  %7.2f   %11.3E  %7.2f   %11.3E  %7.2f \n",
                   point.x, point.y, point.z, Abs(x), PhaseDegrees(x), Abs(y), PhaseDegrees(y),
                   Abs(z), PhaseDegrees(z));
}

}  // namespace orvo
