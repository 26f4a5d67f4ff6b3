/*
 * Measures the error of a complex value by the modulus of its difference, and converts stored
 * Complex elements so they can be compared as DoubleComplex.
 */
#pragma once
// Comparison helpers of the Sommerfeld tests.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Complex.h"
#include "SommerfeldState.h"

namespace orvo {

// Passes when |actual - expected| <= absolute + relative |expected|.
inline testing::AssertionResult Near(const DoubleComplex& actual, const DoubleComplex& expected,
                                     double absolute, double relative) {
    const double difference = std::abs(actual - expected);
    // A NaN difference compares false and so fails; for expected 0 only the absolute part counts.
    if (difference <= absolute + relative * std::abs(expected)) {
        return testing::AssertionSuccess();
    }
    std::ostringstream message;
    // At the default six digits, values 1e-7 apart could print alike.
    message.precision(10);
    message << actual << " differs from " << expected << " by " << difference;
    return testing::AssertionFailure() << message.str();
}

inline DoubleComplex Widen(const Complex& value) { return DoubleComplex(value.re, value.im); }

}  // namespace orvo
