#pragma once
// A closed circular cylinder as a wire grid, for comparing the ray fields of
// a UTD cylinder with the method of moments: the curved surface as axial
// wires and rings, each cap as rings and spokes, every wire ending on a node
// of the grid so that the segments meet in junctions. The cylinder's axis is
// the z axis from -length/2 to +length/2, shifted by the centre. Lengths in
// metres (wavelengths at 299.7925 MHz).

#include <string>

namespace orvo {
namespace test {

struct CylinderWireGrid {
    double centreX = 0.0;
    double centreY = 0.0;
    double centreZ = 0.0;
    double radius = 0.5;
    double length = 1.0;
    // The wanted distance between neighbouring wires; the grid takes the
    // nearest whole counts.
    double spacing = 0.1;
    // The wires' radius; 0 takes spacing / (2 pi), the wires' surface then
    // equal to that of the surface they stand for along one direction.
    double wireRadius = 0.0;
};

// The GW cards of the grid (tags from firstTag on, one segment per card)
// and the number of segments they make.
std::string CylinderWireGridCards(const CylinderWireGrid& grid, int firstTag, int* segmentCount);

}  // namespace test
}  // namespace orvo
