#include "InputImpedanceTable.h"

#include "ColumnPrint.h"
#include "GeometryFunctions.h"

namespace orvo {

namespace {

constexpr std::size_t kInitialPoints = 10;

}  // namespace

InputImpedanceTable::InputImpedanceTable(int segment, double normalisation)
    : frequencies_(kInitialPoints),
      impedances_(kInitialPoints),
      normalisation_(normalisation),
      pointCount_(0),
      segment_(segment),
      followMaximum_(normalisation == 0.0 ? 1 : 0) {}

void InputImpedanceTable::AddPoint(double frequency, const Complex& impedance) {
    ++pointCount_;
    frequencies_[pointCount_] = frequency;
    impedances_[pointCount_] = impedance;
    if (followMaximum_ != 0 && Abs(impedance) > normalisation_) normalisation_ = Abs(impedance);
}

std::vector<InputImpedanceTable::Point> InputImpedanceTable::TakePointsAfter(int count) {
    std::vector<Point> points;
    for (int i = count + 1; i <= pointCount_; ++i) points.push_back({frequencies_[i], impedances_[i]});
    if (count < pointCount_) pointCount_ = count;
    return points;
}

void InputImpedanceTable::Print(std::FILE* out) const {
    if (pointCount_ == 0) return;
    std::fputs("                                   - - - INPUT IMPEDANCE DATA - - -\n", out);
    std::fprintf(out, "                                            SOURCE SEGMENT NO. %3d\n",
                 segment_);
    PrintInColumns(out,
                   "                                            NORMALIZATION FACTOR= %6.4E\n\n",
                   normalisation_);
    std::fputs(
        "      FREQ.             -  -  UNNORMALIZED IMPEDANCE  -  -                     -  -  "
        "NORMALIZED IMPEDANCE  -  -\n"
        "                  RESISTANCE    REACTANCE      MAGNITUDE    PHASE       RESISTANCE    "
        "REACTANCE      MAGNITUDE    PHASE\n"
        "       MHZ           OHMS          OHMS           OHMS     DEGREES                     "
        "                          DEGREES\n\n",
        out);
    for (int i = 1; i <= pointCount_; ++i) {
        const Complex& z = impedances_[i];
        const double magnitude = Abs(z);
        const double phase = PhaseDegrees(z);
        PrintInColumns(
            out, "  %9.3f     %12.5E  %12.5E   %12.5E %7.2f     %12.5E  %12.5E   %12.5E %7.2f\n",
            frequencies_[i], z.re, z.im, magnitude, phase, z.re / normalisation_,
            z.im / normalisation_, magnitude / normalisation_, phase);
    }
    std::fputs("\n\n\n\n", out);
}

}  // namespace orvo
