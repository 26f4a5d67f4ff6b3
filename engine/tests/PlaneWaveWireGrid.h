#pragma once
// Decks of a square plate lit by plane waves, as a UTD plate and as the same
// plate made of wires for the method of moments: the independent model of
// the plate's scattering. Lengths in metres; one metre is one wavelength at
// the engine's default 299.7925 MHz.

#include <cmath>
#include <cstdio>
#include <string>

namespace orvo {
namespace test {

// The PL card of a square of side side centred on the origin in z = 0, its
// edges diffracting.
inline std::string SquarePlateCards(double side) {
    const double h = 0.5 * side;
    char cards[256];
    std::snprintf(cards, sizeof cards,
                  "PL 1 0 4 0\nCR 0 1 %g %g 0\nCR 0 1 %g %g 0\nCR 0 1 %g %g 0\nCR 0 1 %g %g 0\n",
                  -h, -h, h, -h, h, h, -h, h);
    return cards;
}

// The same square as a grid of wires along x and y, spacing apart (side a
// whole number of spacings), one segment per spacing, of radius spacing /
// (2 pi): the wire of equal surface area per unit length.
inline std::string SquareWireGridCards(double side, double spacing) {
    const int cells = static_cast<int>(std::lround(side / spacing));
    const double h = 0.5 * side;
    const double radius = spacing / (2.0 * 3.14159265358979323846);
    std::string cards;
    char card[160];
    for (int i = 0; i <= cells; ++i) {
        const double c = -h + i * spacing;
        std::snprintf(card, sizeof card, "GW %d %d %.9g %.9g 0 %.9g %.9g 0 %.9g\n", 2 * i + 1,
                      cells, -h, c, h, c, radius);
        cards += card;
        std::snprintf(card, sizeof card, "GW %d %d %.9g %.9g 0 %.9g %.9g 0 %.9g\n", 2 * i + 2,
                      cells, c, -h, c, h, radius);
        cards += card;
    }
    return cards;
}

// A deck of the geometry cards and the control cards.
inline std::string PlaneWaveDeck(const std::string& geometry, const std::string& control) {
    return "CM plate under a plane wave\nCE\n" + geometry + "GE\n" + control + "EN\n";
}

}  // namespace test
}  // namespace orvo
