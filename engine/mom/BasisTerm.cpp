#include "BasisTerm.h"

#include <cmath>

#include "Constants.h"

namespace orvo {

namespace {
// The wave number in wavelengths.
constexpr double kTwoPi = 2.0 * PI;
}  // namespace

void BasisTermCSC::Print(std::FILE* file) const {
    std::fprintf(file, "A = %f\n", a);
    std::fprintf(file, "B = %f\n", b);
    std::fprintf(file, "C = %f\n\n", c);
}

double BasisTermCSC::Value(double s) const {
    const double phase = kTwoPi * s;
    return a + b * std::sin(phase) + c * std::cos(phase);
}

}  // namespace orvo
