#pragma once
// A rectangular plate on a deck, as a UTD plate and as the independent model
// of the same plate: a wire grid that the engine solves by its own method of
// moments. Coordinates in metres, which are wavelengths at 299.7925 MHz.

#include <string>
#include <vector>

#include "Vector3.h"

namespace orvo {
namespace test {

// The plate corner + u side1 + v side2 for u and v in [0, 1].
struct RectangularPlate {
    Vector3 corner;
    Vector3 side1;
    Vector3 side2;
};

// The PL card (perfectly conducting, four corners) with its CR cards, the
// corners in the order corner, + side1, + side1 + side2, + side2.
std::string PlateCards(const RectangularPlate& plate, int number);

// The plate as a wire grid: wires along both sides, each side divided into
// the whole number of cells nearest its length over spacing, every cell
// side a GW card of one segment with tag, so that the wires join at every
// node. The wire radius is spacing / (2 pi): each wire's surface equals
// that of the strip of plate it stands for (its circumference is the
// spacing).
std::string WireGridCards(const RectangularPlate& plate, double spacing, int tag);

// Plates that meet along their sides (a dihedral, a trihedral) as one wire
// grid: each plate's grid as above, a wire shared by two plates (along a
// fold, where both grids put their nodes alike) made once.
std::string WireGridCards(const std::vector<RectangularPlate>& plates, double spacing, int tag);

// The plate as a wire grid over a ground in the plane z = 0, on which it
// stands or a little above it: as WireGridCards, but a wire lying in the
// ground is left out (its image cancels it; the wires that end on the ground
// join it), and a wire along the ground lower than 2.5 radii is made
// thinner, to 1/2.5 of its height, so that it stays five radii from its
// image, as the thin-wire kernel wants.
std::string WireGridOverGroundCards(const RectangularPlate& plate, double spacing, int tag);

}  // namespace test
}  // namespace orvo
