#pragma once
// A dipole behind a screen (the plane y = 0 below z = 0) and a second,
// wider screen beyond it (the plane y = spacing below z = rim), wavelengths:
// the deck of the double diffraction over the two rims, where the second
// rim cuts off the first rim's diffracted ray.

#include <cstdio>
#include <string>

namespace orvo {
namespace test {

// The two screens' deck with the field-component cards components (empty:
// the defaults) and a pattern cut at phi 90 of count directions from theta
// first in steps of step (degrees).
inline std::string TwoScreenDeck(double spacing, double rim, const std::string& components,
                                 int count, double first, double step) {
    char cards[800];
    std::snprintf(cards, sizeof cards,
                  "CE\nGW 1 5 0 -0.5 -0.75 0 -0.5 -0.25 0.001\n"
                  "PL 1 0 4 0\nCR 0 1 -1.5 0 -2\nCR 0 1 1.5 0 -2\nCR 0 1 1.5 0 0\n"
                  "CR 0 1 -1.5 0 0\n"
                  "PL 2 0 4 0\nCR 0 1 -2.5 %g -2\nCR 0 1 2.5 %g -2\nCR 0 1 2.5 %g %g\n"
                  "CR 0 1 -2.5 %g %g\n"
                  "GE 0\n%sFR 0 1 0 0 299.792458\nEX 0 1 3 0 1 0\n"
                  "RP 0 %d 1 1000 %.6f 90 %g 0\nEN\n",
                  spacing, spacing, spacing, rim, spacing, rim, components.c_str(), count, first,
                  step);
    return cards;
}

}  // namespace test
}  // namespace orvo
