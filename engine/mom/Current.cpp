/*
 * Holds the three complex coefficients of a segment's current and evaluates them. Clear zeroes
 * them and AddTerm or AddRealTerm accumulate weighted basis terms on top of what is there, so a
 * fresh sum starts with Clear; SetUnitParts gives the bare basis instead. The evaluators read the
 * coefficients without changing them and take positions in wavelengths, turned into a phase by
 * kTwoPi.
 */
#include "Current.h"

#include <cmath>

#include "ArrayComplex.h"
#include "ArrayDouble.h"
#include "BasisTerm.h"
#include "Constants.h"
#include "ReportError.h"

namespace orvo {

namespace {
constexpr double kTwoPi = 2.0 * PI;
}  // namespace

void Current::Error(const char* message) const {
    ReportError("Current", "Current Error - %s ", message);
}

Complex CurrentCSC::CentreValue() const { return a_ + c_; }

Complex CurrentCSC::Charge(double frequency) const {
    // j x (1e-6 / f) x B.
    const double scale = 1e-6 / frequency;
    // Multiplying by j swaps the parts and negates the new real one: B = (2, 1) at f = 100 gives
    // (-1e-8, 2e-8). The frequency must not be 0.
    return Complex(-b_.im * scale, b_.re * scale);
}

Complex CurrentCSC::Value(double s) const {
    const double phase = kTwoPi * s;
    return a_ + b_ * std::sin(phase) + c_ * std::cos(phase);
}

void CurrentCSC::AddRealTerm(const BasisTermCSC& term, double x) {
    a_.re += x * term.a;
    b_.re += x * term.b;
    c_.re += x * term.c;
}

void CurrentCSC::AddTerm(const BasisTermCSC& term, const Complex& factor) {
    a_ += factor * term.a;
    b_ += factor * term.b;
    c_ += factor * term.c;
}

void CurrentCSC::Print(std::FILE* file) const {
    std::fprintf(file, "A = (%f, %f)\n", a_.re, a_.im);
    std::fprintf(file, "B = (%f, %f)\n", b_.re, b_.im);
    std::fprintf(file, "C = (%f, %f)\n\n", c_.re, c_.im);
}

Complex CurrentCSC::PartValue(int part, double s) const {
    switch (part) {
        case 1:
            return a_;
        case 2:
            return b_ * std::sin(kTwoPi * s);
        case 3:
            return c_ * std::cos(kTwoPi * s);
        default:
            Error("Evaluating invalid current value");
            return Complex();
    }
}

double CurrentCSC::PartMoment(int part, double x) const {
    switch (part) {
        case 1:
            return 1.0;
        case 2:
            return 0.0;
        case 3:
            // Mean of cos(2 pi s) over s from -x/2 to x/2; x = 0.5 gives about 0.637. The sine
            // averages to 0 by symmetry. x must not be 0.
            return std::sin(PI * x) / (PI * x);
        default:
            Error("Current moment requested for illegal basis function\n");
            return 0.0;
    }
}

void CurrentCSC::PartValues(double s, ArrayComplex& values) const {
    const double phase = kTwoPi * s;
    values[1] = a_;
    values[2] = b_ * std::sin(phase);
    values[3] = c_ * std::cos(phase);
}

void CurrentCSC::BasisValues(double s, ArrayDouble& values) const {
    const double phase = kTwoPi * s;
    values[1] = 1.0;
    values[2] = std::sin(phase);
    values[3] = std::cos(phase);
}

double CurrentCSC::Slope(const BasisTermCSC& term, double s) const {
    const double phase = kTwoPi * s;
    // The derivative with respect to phase, so the factor 2 pi of d/ds is not included.
    return term.b * std::cos(phase) - term.c * std::sin(phase);
}

void CurrentCSC::Clear() { a_ = b_ = c_ = Complex(); }

void CurrentCSC::SetUnitParts() { a_ = b_ = c_ = Complex(1.0, 0.0); }

std::unique_ptr<Current> CurrentCSC::Clone() const { return std::make_unique<CurrentCSC>(*this); }

}  // namespace orvo
