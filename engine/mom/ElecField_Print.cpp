// The print-outs of ElecFieldCSC: debug listings and the near-field row.
#include <cmath>

#include "ElecField.h"
#include "GeometryFunctions.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// "(%9.6e  % 8.3f)" with the magnitude and the phase in degrees, then tail.
void PrintMagnitudePhaseOf(std::FILE* file, double magnitude, double phase, const char* tail) {
    std::fprintf(file, "(%9.6e  % 8.3f)%s", magnitude, phase, tail);
}

void PrintMagnitudePhaseOf(std::FILE* file, const Complex& value, const char* tail) {
    PrintMagnitudePhaseOf(file, Abs(value), PhaseDegrees(value), tail);
}

void PrintPart(std::FILE* file, const char* name, const Complex& value) {
    std::fprintf(file, "%s = (%f, %f) \n", name, value.re, value.im);
}

}  // namespace

void ElecFieldCSC::PrintMagnitudePhase(std::FILE* file) const {
    const ComplexVector& constant = Part(1);
    PrintMagnitudePhaseOf(file, constant.x, "    ");
    PrintMagnitudePhaseOf(file, constant.y, "    ");
    PrintMagnitudePhaseOf(file, constant.z, " \n");
}

void ElecFieldCSC::PrintPartsMagnitudePhase() const {
    std::FILE* out = OutputFile();
    const ComplexVector& constant = Part(1);
    PrintMagnitudePhaseOf(out, constant.x, "    ");
    PrintMagnitudePhaseOf(out, constant.y, "    ");
    PrintMagnitudePhaseOf(out, constant.z, "    ");
    const double x = Abs(constant.x);
    const double y = Abs(constant.y);
    const double z = Abs(constant.z);
    const double phaseSum =
        PhaseDegrees(constant.x) + PhaseDegrees(constant.y) + PhaseDegrees(constant.z);
    PrintMagnitudePhaseOf(out, std::sqrt(x * x + y * y + z * z), phaseSum, " \n");
}

void ElecFieldCSC::PrintNearFieldRow(std::FILE* file) const {
    Complex x;
    Complex y;
    Complex z;
    TotalComponents(x, y, z);
    const Vector3& point = GetPoint();
    std::fprintf(file, "   %9.4f  %9.4f  %9.4f    %11.3E  %7.2f   %11.3E  %7.2f   %11.3E  %7.2f \n",
                 point.x, point.y, point.z, Abs(x), PhaseDegrees(x), Abs(y), PhaseDegrees(y),
                 Abs(z), PhaseDegrees(z));
}

void ElecFieldCSC::Print(int mode) const {
    std::FILE* out = OutputFile();
    if (mode == 1) {
        const ComplexVector& constant = Part(1);
        const ComplexVector& sine = Part(2);
        const ComplexVector& cosine = Part(3);
        PrintPart(out, "E1Const", constant.x);
        PrintPart(out, "E1Sin", sine.x);
        PrintPart(out, "E1Cos", cosine.x);
        std::fprintf(out, "\n");
        PrintPart(out, "E2Const", constant.y);
        PrintPart(out, "E2Sin", sine.y);
        PrintPart(out, "E2Cos", cosine.y);
        std::fprintf(out, "\n");
        PrintPart(out, "E3Const", constant.z);
        PrintPart(out, "E3Sin", sine.z);
        PrintPart(out, "E3Cos", cosine.z);
    } else {
        PrintPart(out, "EtanCos", etanCos_);
        PrintPart(out, "EtanSin", etanSin_);
        PrintPart(out, "EtanConst", etanConst_);
    }
    std::fprintf(out, "\n");
}

}  // namespace orvo
