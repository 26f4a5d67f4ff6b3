#pragma once
// A rectangular plate on a deck, as a UTD plate and as the independent model
// of the same plate: a wire grid that the engine solves by its own method of
// moments. Coordinates in metres, which are wavelengths at 299.7925 MHz.

#include <string>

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
// The same grid without the wires of its side from corner along side2: for a
// plate joined along that side to one whose grid has them already, so that
// the two grids share that side's nodes (a corner reflector's fold).
std::string WireGridCardsJoinedAlongSide2(const RectangularPlate& plate, double spacing, int tag);

}  // namespace test
}  // namespace orvo
