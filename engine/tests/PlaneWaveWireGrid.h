#pragma once
// Decks of a square plate lit by plane waves, as a UTD plate and as the same
// plate made of wires for the method of moments: the independent model of
// the plate's scattering. Lengths in metres; one metre is one wavelength at
// the engine's default 299.7925 MHz.

#include <string>

#include "PlateWireGrid.h"

namespace orvo {
namespace test {

// The square of side side centred on the origin in z = 0.
inline RectangularPlate CentredSquare(double side) {
    const double h = 0.5 * side;
    return RectangularPlate{Vector3(-h, -h, 0.0), Vector3(side, 0.0, 0.0), Vector3(0.0, side, 0.0)};
}

// The square's PL card, its edges diffracting.
inline std::string SquarePlateCards(double side) { return PlateCards(CentredSquare(side), 1); }

// The same square as a grid of wires along x and y, spacing apart (side a
// whole number of spacings), of radius spacing / (2 pi) (PlateWireGrid.h).
inline std::string SquareWireGridCards(double side, double spacing) {
    return WireGridCards(CentredSquare(side), spacing, 1);
}

// A deck of the geometry cards and the control cards.
inline std::string PlaneWaveDeck(const std::string& geometry, const std::string& control) {
    return "CM plate under a plane wave\nCE\n" + geometry + "GE\n" + control + "EN\n";
}

}  // namespace test
}  // namespace orvo
