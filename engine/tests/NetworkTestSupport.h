#pragma once
// Helpers of the network and coupling tests: a structure's deck run through
// the engine, and complex values compared with a relative tolerance.

#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {

// Runs the deck of one structure (the geometry cards, GE, the control cards,
// EN) and expects it to complete.
inline SolvedDeck SolveStructure(const std::string& geometry, const std::string& control) {
    const SolvedDeck run =
        SolveDeck("CM network test\nCE\n" + geometry + "GE\n" + control + "EN\n");
    EXPECT_EQ(run.exitCode, 0) << run.console;
    return run;
}

// Success when actual lies within relative times |expected| of expected.
inline testing::AssertionResult Close(const std::complex<double>& actual,
                                      const std::complex<double>& expected, double relative) {
    if (std::abs(actual - expected) <= relative * std::abs(expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << actual << " is not within " << relative * 100 << " % of " << expected;
}

}  // namespace test
}  // namespace orvo
