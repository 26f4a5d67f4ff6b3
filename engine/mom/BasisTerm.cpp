#include "BasisTerm.h"

#include <cmath>

namespace orvo {

namespace {
// 2 pi in single precision, as every basis evaluation uses it.
constexpr float kTwoPi = 6.2831855f;
}  // namespace

void BasisTermCSC::Print(std::FILE* file) const {
    std::fprintf(file, "A = %f\n", a);
    std::fprintf(file, "B = %f\n", b);
    std::fprintf(file, "C = %f\n\n", c);
}

float BasisTermCSC::Value(float s) const {
    const float phase = kTwoPi * s;
    return a + b * std::sin(phase) + c * std::cos(phase);
}

}  // namespace orvo
