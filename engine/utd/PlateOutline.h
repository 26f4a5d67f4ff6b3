#pragma once
// A plate's outline as polygons: its corners, whether it is convex, and convex
// pieces that make it up. Coordinates are the plate's (wavelengths once a
// frequency is set).

#include <vector>

#include "Vector3.h"

namespace orvo {

class Plate;

// The corners in order: the start points of the edges.
std::vector<Vector3> Corners(const Plate& plate);

// True when every corner turns the same way about the plate's normal.
bool IsConvex(const Plate& plate);

// Convex polygons that make up the plate without overlapping: the plate
// itself when it is convex, else triangles cut off corner by corner (ear
// clipping), each corner cut being one where the outline turns the plate's
// way and no other corner lies inside the triangle.
std::vector<std::vector<Vector3>> ConvexPieces(const Plate& plate);

}  // namespace orvo
